#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"

#include <gmock/gmock.h>

using namespace Velmora;
using namespace Velmora::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TriggerTest : public PhysicsFixture {
protected:
    BoxCollider* zone = nullptr;
    SphereCollider* visitor = nullptr;

    void SetUp() override {
        zone = &Body("zone", {0, 0, 0}, true);
        zone->size = {2, 2, 2};
        visitor = &Body<SphereCollider>("visitor", {-5, 0, 0});
        visitor->gameObject().AddComponent<Rigidbody>().isKinematic = true; // moved by hand
    }
};

TEST_F(TriggerTest, EnterStayExitPerFixedStepOnBothObjectsTriggerFirst) {
    Steps(1);
    EXPECT_THAT(TakeLog(), IsEmpty());
    visitor->transform().SetPosition({0.5f, 0, 0}); // moved by hand: the next step sees it
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("2 zone enter visitor", "2 visitor enter zone"));
    Steps(2);
    EXPECT_THAT(TakeLog(), ElementsAre("3 zone stay visitor", "3 visitor stay zone", "4 zone stay visitor",
                                       "4 visitor stay zone"));
    visitor->transform().SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_THAT(TakeLog(), ElementsAre("5 zone exit visitor", "5 visitor exit zone"));
    EXPECT_EQ(world().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, ShapesDecideNotBoxes) {
    // The sphere's box overlaps the zone's corner, the sphere itself does not.
    visitor->transform().SetPosition({1.4f, 1.4f, 0});
    Steps(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(TriggerTest, ExitWhenEitherSideLeavesTheWorld) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Collider& zone, Collider& visitor)> leave;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // Leaving at once, between frames 2 and 3.
        {"disable visitor collider",
         []([[maybe_unused]] Scene& scene, [[maybe_unused]] Collider& zone,
            [[maybe_unused]] Collider& visitor) { visitor.SetEnabled(false); },
         {"2 zone exit visitor", "2 visitor exit zone"}},
        {"disable zone collider",
         []([[maybe_unused]] Scene& scene, [[maybe_unused]] Collider& zone,
            [[maybe_unused]] Collider& visitor) { zone.SetEnabled(false); },
         {"2 zone exit visitor", "2 visitor exit zone"}},
        {"deactivate visitor",
         []([[maybe_unused]] Scene& scene, [[maybe_unused]] Collider& zone,
            [[maybe_unused]] Collider& visitor) { visitor.gameObject().SetActive(false); },
         {"2 zone exit visitor", "2 visitor exit zone"}},
        {"deactivate zone parent",
         []([[maybe_unused]] Scene& scene, [[maybe_unused]] Collider& zone,
            [[maybe_unused]] Collider& visitor) {
             GameObject& parent = scene.CreateObject("parent");
             zone.transform().SetParent(&parent.transform());
             parent.SetActive(false);
         },
         {"2 zone exit visitor", "2 visitor exit zone"}},
        // Destruction happens at the end of frame 3.
        {"destroy visitor",
         []([[maybe_unused]] Scene& scene, [[maybe_unused]] Collider& zone,
            [[maybe_unused]] Collider& visitor) { scene.Destroy(visitor.gameObject()); },
         {"3 zone stay visitor", "3 visitor stay zone", "3 zone exit visitor", "3 visitor exit zone"}},
        {"destroy zone",
         []([[maybe_unused]] Scene& scene, [[maybe_unused]] Collider& zone,
            [[maybe_unused]] Collider& visitor) { scene.Destroy(zone.gameObject()); },
         {"3 zone stay visitor", "3 visitor stay zone", "3 zone exit visitor", "3 visitor exit zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        log.clear();
        SetUp();
        visitor->transform().SetPosition({0, 0, 0});
        Steps(2);
        log.clear();
        c.leave(scene(), *zone, *visitor);
        Steps(1); // a destroy takes effect at the end of this frame
        Steps(2);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(world().triggerPairCount(), 0u);
    }
}

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
    visitor->transform().SetPosition({0, 0, 0});
    Steps(1);
    visitor->SetEnabled(false);
    visitor->SetEnabled(true);
    Steps(1);
    EXPECT_THAT(TakeLog(),
                ElementsAre("1 zone enter visitor", "1 visitor enter zone", "1 zone exit visitor",
                            "1 visitor exit zone", "2 zone enter visitor", "2 visitor enter zone"));
}

TEST_F(TriggerTest, ObjectDestroyedInsideItsOwnEnterGetsItsExitAtFrameEnd) {
    visitor->GetComponent<CallbackLog>()->onCallback = [&](const std::string& kind, Collider&) {
        if (kind == "enter") scene().Destroy(visitor->gameObject());
    };
    Ref<Collider> alive(visitor);
    visitor->transform().SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_THAT(TakeLog(), ElementsAre("1 zone enter visitor", "1 visitor enter zone", "1 zone exit visitor",
                                       "1 visitor exit zone"));
    EXPECT_FALSE(alive);
}

TEST_F(TriggerTest, DeactivatingTheOtherInsideACallbackSkipsItsPendingEnter) {
    zone->GetComponent<CallbackLog>()->onCallback = [&](const std::string& kind, Collider& other) {
        if (kind == "enter") other.gameObject().SetActive(false);
    };
    // A second pair in the same snapshot.
    Body<SphereCollider>("late", {0, 0.5f, 0}).gameObject().AddComponent<Rigidbody>().isKinematic = true;
    visitor->transform().SetPosition({0, 0, 0});
    Steps(2);
    // Each visitor is switched off before it hears of the zone: no enter, no exit on its side.
    EXPECT_THAT(TakeLog(), ElementsAre("1 zone enter visitor", "1 zone exit visitor", "1 zone enter late",
                                       "1 zone exit late"));
}

TEST_F(TriggerTest, ZonesSeeStaticCollidersOnlyOnceTheyMove) {
    // A floor or a table placed in a zone is never reported; a static collider moved by hand is.
    SphereCollider& table = Body<SphereCollider>("table", {0, 0.5f, 0});
    Steps(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
    table.transform().SetPosition({0, 0.4f, 0});
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("3 zone enter table", "3 table enter zone"));
}

TEST_F(TriggerTest, SwitchingToSolidEndsTheOverlap) {
    visitor->transform().SetPosition({0, 0, 0});
    Steps(1);
    zone->isTrigger = false;
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("1 zone enter visitor", "1 visitor enter zone", "2 zone exit visitor",
                                       "2 visitor exit zone"));
}

} // namespace
