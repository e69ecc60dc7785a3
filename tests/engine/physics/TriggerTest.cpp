/*
 * Checks the enter, stay and exit events that the physics world sends when colliders overlap a
 * trigger. The fixture puts a trigger box and a distant kinematic sphere in a scene; a test
 * changes positions, fields or activity, advances with Steps, then compares the shared log. A log
 * line holds the step number, receiver, kind and other object, so the expected lists pin both
 * timing and order. Taking the log also empties it, so a list covers only what happened since the
 * previous take. Two tests replace the scene for each of their cases, which restarts the step
 * numbers.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsTestSupport.h"
#include "engine/physics/Rigidbody.h"

#include <gmock/gmock.h>
#include <set>
#include <sstream>

using namespace Velmora;
using namespace Velmora::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TriggerTest : public PhysicsFixture {
protected:
    // Spans -1 to 1 on every axis. It lives in the current scene, so it must be set again after
    // NewScene.
    BoxCollider* zone = nullptr;
    // A sphere of radius 0.5 that starts well outside the zone, so tests begin without an overlap.
    SphereCollider* visitor = nullptr;

    void SetUp() override {
        zone = &Body("zone", {0, 0, 0}, true);
        zone->SetSize({2, 2, 2});
        visitor = &Body<SphereCollider>("visitor", {-5, 0, 0});
        visitor->gameObject().AddComponent<Rigidbody>().SetIsKinematic(true); // moved by hand
    }
};

TEST_F(TriggerTest, EnterStayExitPerFixedStepOnBothObjectsTriggerFirst) {
    // Nothing overlaps in step 1, which is why the first events below carry the number 2.
    Steps(1);
    EXPECT_THAT(TakeLog(), IsEmpty());
    visitor->transform().SetPosition({0.5f, 0, 0}); // moved by hand: the next step sees it
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("2 zone enter visitor", "2 visitor enter zone"));
    // Two steps, because stay must repeat in every step the overlap lasts.
    Steps(2);
    EXPECT_THAT(TakeLog(), ElementsAre("3 zone stay visitor", "3 visitor stay zone", "4 zone stay visitor",
                                       "4 visitor stay zone"));
    visitor->transform().SetPosition({5, 0, 0});
    // The exit belongs to step 5 alone; step 6 must add nothing.
    Steps(2);
    EXPECT_THAT(TakeLog(), ElementsAre("5 zone exit visitor", "5 visitor exit zone"));
    EXPECT_EQ(world().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, ShapesDecideNotBoxes) {
    // The sphere's box overlaps the zone's corner, the sphere itself does not.
    visitor->transform().SetPosition({1.4f, 1.4f, 0});
    // The sphere's box starts at 0.9 and so reaches past the corner at 1, but the corner is 0.4
    // away on two axes, about 0.57 in all, more than the radius of 0.5.
    Steps(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
}

// Each case starts from an overlap that has lasted two steps. Disabling or deactivating reports
// the exit at once, still under number 2; a destroy is deferred, so step 3 reports one more stay
// before the exit.
TEST_F(TriggerTest, ExitWhenEitherSideLeavesTheWorld) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Collider& zone, Collider& visitor)> leave;
        // The whole log from the call of leave to the end of the case, so a missing, late or
        // repeated event fails it.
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
             // Only the parent is switched off; the zone must leave because it is inactive through
             // its hierarchy.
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
        // Called by hand because the new scene has no colliders yet and both members still point
        // into the old one.
        SetUp();
        visitor->transform().SetPosition({0, 0, 0});
        Steps(2);
        // Drops the enter and stay of steps 1 and 2, leaving only what the departure causes.
        log.clear();
        c.leave(scene(), *zone, *visitor);
        Steps(1); // a destroy takes effect at the end of this frame
        // Two further steps show that neither a stay nor a second exit follows.
        Steps(2);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(world().triggerPairCount(), 0u);
    }
}

// No step runs between switching off and on, yet the pair must not carry on as a stay: the exit
// comes at once with number 1, and step 2 reports a new enter.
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
    // The hook runs inside the visitor's own event handling, so the destroy is requested while the
    // step is still delivering events.
    visitor->GetComponent<CallbackLog>()->onCallback = [&](const std::string& kind, Collider&) {
        if (kind == "enter") scene().Destroy(visitor->gameObject());
    };
    // Tracks the collider's lifetime; after the steps the raw pointer may no longer be used, while
    // this reference can still be tested.
    Ref<Collider> alive(visitor);
    visitor->transform().SetPosition({0, 0, 0});
    // Steps 2 and 3 must stay silent, as the object is gone at the end of frame 1.
    Steps(3);
    EXPECT_THAT(TakeLog(), ElementsAre("1 zone enter visitor", "1 visitor enter zone", "1 zone exit visitor",
                                       "1 visitor exit zone"));
    EXPECT_FALSE(alive);
}

// The trigger hears of an overlap first, so its callback can switch the visitor off while the
// visitor's own enter is still waiting. The zone gets its exit straight away, and the side that
// heard no enter hears no exit either.
TEST_F(TriggerTest, DeactivatingTheOtherInsideACallbackSkipsItsPendingEnter) {
    zone->GetComponent<CallbackLog>()->onCallback = [&](const std::string& kind, Collider& other) {
        // Acts on whichever object entered, so the same hook serves both pairs.
        if (kind == "enter") other.gameObject().SetActive(false);
    };
    // A second pair in the same snapshot.
    Body<SphereCollider>("late", {0, 0.5f, 0}).gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    visitor->transform().SetPosition({0, 0, 0});
    // Step 2 adds no lines, since both visitors are inactive by then.
    Steps(2);
    // Each visitor is switched off before it hears of the zone: no enter, no exit on its side.
    EXPECT_THAT(TakeLog(), ElementsAre("1 zone enter visitor", "1 zone exit visitor", "1 zone enter late",
                                       "1 zone exit late"));
}

TEST_F(TriggerTest, ZonesSeeStaticCollidersOnlyOnceTheyMove) {
    // A floor or a table placed in a zone is never reported; a static collider moved by hand is.
    SphereCollider& table = Body<SphereCollider>("table", {0, 0.5f, 0});
    // The table has no Rigidbody and has not moved since it was placed, so its overlap with the
    // zone stays unreported.
    Steps(2);
    EXPECT_THAT(TakeLog(), IsEmpty());
    // Both positions are inside the zone; it is the move that brings the enter, not the crossing
    // of a border.
    table.transform().SetPosition({0, 0.4f, 0});
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("3 zone enter table", "3 table enter zone"));
}

// Walkers steered by navigation set their Transform every frame and have no Rigidbody: every entry counts,
// not only the first.
TEST_F(TriggerTest, HandMovedCollidersEnterEveryTimeTheyComeBack) {
    // Step 5 has no lines because the walker goes from one outside position to another, -4 to
    // -4.5. Steps 2, 6 and 9 are the three entries.
    const std::vector<std::string> expected = {
        "2 zone enter walker", "2 walker enter zone", "3 zone stay walker",  "3 walker stay zone",
        "4 zone exit walker",  "4 walker exit zone",  "6 zone enter walker", "6 walker enter zone",
        "7 zone stay walker",  "7 walker stay zone",  "8 zone exit walker",  "8 walker exit zone",
        "9 zone enter walker", "9 walker enter zone",
    };
    // One factory per collider shape, all using the same name and start, so a single expected log
    // fits them all. They run after NewScene and so build into the current scene.
    const std::vector<std::pair<const char*, std::function<Collider&()>>> shapes = {
        {"box",
         [this]() -> Collider& {
             return Body("walker", {-5, 0, 0});
         }},
        {"sphere",
         [this]() -> Collider& {
             return Body<SphereCollider>("walker", {-5, 0, 0});
         }},
        {"capsule",
         [this]() -> Collider& {
             return Body<CapsuleCollider>("walker", {-5, 0, 0});
         }},
    };
    // One position per frame: out, in, in, out, out, in, in, out, in.
    const std::vector<float> xs = {-5, -0.5f, 0.2f, -4, -4.5f, 0.5f, 0, 5, 0.1f};
    for (const auto& [name, make] : shapes) {
        SCOPED_TRACE(name);
        NewScene();
        log.clear();
        // Set up by hand instead of through SetUp, which leaves the sphere visitor out of this
        // scene.
        zone = &Body("zone", {0, 0, 0}, true);
        zone->SetSize({2, 2, 2});
        Transform& walker = make().transform();
        for (float x : xs) {
            walker.SetPosition({x, 0, 0});
            Steps(1);
        }
        EXPECT_EQ(TakeLog(), expected);
        // The last position, 0.1, is inside, so exactly one pair is still open.
        EXPECT_EQ(world().triggerPairCount(), 1u);
    }
}

TEST_F(TriggerTest, HandMovedColliderThatStopsInsideStays) {
    BoxCollider& walker = Body("walker", {-5, 0, 0});
    Steps(1);
    walker.transform().SetPosition({-3, 0, 0}); // has moved, still outside
    Steps(1);
    walker.transform().SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("3 zone enter walker", "3 walker enter zone"));
    // Eight steps with two lines each give 16 lines, numbered 4 to 11: a walker that stops moving
    // must not lose its overlap.
    Steps(8); // standing still
    const std::vector<std::string> log8 = TakeLog();
    ASSERT_EQ(log8.size(), 16u);
    EXPECT_EQ(log8.front(), "4 zone stay walker");
    EXPECT_EQ(log8.back(), "11 walker stay zone");
    // After the long rest one step outside and one back inside must give a full exit and enter.
    walker.transform().SetPosition({-5, 0, 0});
    Steps(1);
    walker.transform().SetPosition({0.3f, 0, 0});
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("12 zone exit walker", "12 walker exit zone", "13 zone enter walker",
                                       "13 walker enter zone"));
}

// A pair whose bodies both stood still is not tested again. A controller's own move must still count,
// made between steps or from inside a trigger callback (after that step's test). It goes to just off the
// zone's corner, where the boxes still overlap: only the shape test can tell that it left.
TEST_F(TriggerTest, ControllerThatStoodStillLeavesByItsOwnMove) {
    GameObject& go = Make("walker", {0, -1, 0});
    auto& walker = go.AddComponent<CharacterController>(); // radius 0.5
    go.AddComponent<CallbackLog>().log = &log;
    // Measured from the zone's centre. The walker's box reaches in to 0.95, inside the zone's edge
    // at 1, but the corner is 0.45 away on two axes, about 0.64, beyond the radius of 0.5.
    const glm::vec3 offCorner{1.45f, 0, 1.45f};
    // One enter and five stays, each heard by both sides, make the 12 lines.
    Steps(6); // standing still
    EXPECT_EQ(TakeLog().size(), 12u);
    walker.Move(offCorner);
    // The exit must come in step 7, the first after the move; step 8 is silent.
    Steps(2);
    EXPECT_THAT(TakeLog(), ElementsAre("7 zone exit walker", "7 walker exit zone"));

    // Undoes the first move, so the walker stands in the zone again. Steps 9 to 11 let it settle
    // into a resting pair and their lines are dropped.
    walker.Move(-offCorner);
    Steps(3);
    TakeLog();
    zone->gameObject().GetComponent<CallbackLog>()->onCallback = [&](const std::string& kind, Collider&) {
        // Step 12 has already found the overlap when this runs, so the walker still hears its stay
        // there; step 13 finds it outside. No stay follows, so the move happens once.
        if (kind == "stay") walker.Move(offCorner);
    };
    Steps(2);
    EXPECT_THAT(TakeLog(), ElementsAre("12 zone stay walker", "12 walker stay zone", "13 zone exit walker",
                                       "13 walker exit zone"));
}

TEST_F(TriggerTest, HandMovedColliderCrossesTwoZones) {
    // Covers 3 to 5 on x, leaving a gap from 1 to 3 between the two zones.
    BoxCollider& east = Body("east", {4, 0, 0}, true);
    east.SetSize({2, 2, 2});
    BoxCollider& walker = Body("walker", {-5, 0, 0});
    // West zone, the gap, east zone, back west, and the overlap of both when the zones are stretched.
    for (float x : {-5.0f, 0.0f, 2.0f, 4.0f, 0.0f}) {
        walker.transform().SetPosition({x, 0, 0});
        Steps(1);
    }
    EXPECT_THAT(TakeLog(), ElementsAre("2 zone enter walker", "2 walker enter zone", "3 zone exit walker",
                                       "3 walker exit zone", "4 east enter walker", "4 walker enter east",
                                       "5 zone enter walker", "5 walker enter zone", "5 east exit walker",
                                       "5 walker exit east"));
    // Stretched to 4.5, the east zone starts at 4 - 2.25 = 1.75 and the west one ends at 2.25, so
    // x = 2 lies in both. The walker was in the west zone in step 5 and stays there, while the
    // east one is entered anew.
    walker.transform().SetPosition({2, 0, 0});
    east.SetSize({4.5f, 2, 2});
    zone->SetSize(east.size()); // both reach x = 2
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("6 zone stay walker", "6 walker stay zone", "6 east enter walker",
                                       "6 walker enter east"));
}

TEST_F(TriggerTest, HandMovedZoneFindsStillColliders) {
    // A zone carried by hand over colliders that sit still: the zone is the side that moves.
    SphereCollider& cup = Body<SphereCollider>("cup", {6, 0, 0});
    cup.SetRadius(0.3f);
    // The cup covers 5.7 to 6.3 on x. The zone reaches 1, then 4, then holds it at 6 and 6.2,
    // starts past it at 8, and comes back, which gives enter, stay, exit and enter in steps 3 to
    // 6.
    for (float x : {0.0f, 3.0f, 6.0f, 6.2f, 9.0f, 6.0f}) {
        zone->transform().SetPosition({x, 0, 0});
        Steps(1);
    }
    EXPECT_THAT(TakeLog(),
                ElementsAre("3 zone enter cup", "3 cup enter zone", "4 zone stay cup", "4 cup stay zone",
                            "5 zone exit cup", "5 cup exit zone", "6 zone enter cup", "6 cup enter zone"));
}

TEST_F(TriggerTest, CrowdOfHandMovedCollidersMatchesTheGeometry) {
    // Walkers that step, stand and jump between a grid of zones among still props; every fixed step the
    // zones hear exactly the walkers whose sphere reaches into them (pairs within a hair of touching are
    // not judged).
    std::vector<BoxCollider*> zones;
    // Four columns and three rows, 4 apart, so zones 2 wide leave gaps of 2. Integer division
    // picks the row: i = 5 gives x = -2 and z = 0.
    for (int i = 0; i < 12; ++i) {
        BoxCollider& z = Body("z" + std::to_string(i), {(i % 4) * 4.0f - 6, 0, (i / 4) * 4.0f - 4}, true);
        z.SetSize({2, 2, 2});
        zones.push_back(&z);
    }
    for (int i = 0; i < 20; ++i)
        Body("prop", {(i % 5) * 3.0f - 6, 0, (i / 5) * 3.0f - 4});
    // All start at the origin, which is in the gap between two columns, 1 away from the nearest
    // grid zones.
    std::vector<SphereCollider*> walkers;
    for (int i = 0; i < 20; ++i) {
        SphereCollider& w = Body<SphereCollider>("w" + std::to_string(i), {0, 0, 0});
        w.SetRadius(0.3f);
        walkers.push_back(&w);
    }
    Random& random = scene().random;
    int wrong = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        for (SphereCollider* w : walkers) {
            glm::vec3 p = w->transform().position();
            const float roll = random.Range(0.0f, 1.0f);
            // About 2% of the rolls jump anywhere in the field, 58% take a step of at most 0.1 per
            // axis and 40% stand still.
            if (roll < 0.02f)
                p = {random.Range(-9.0f, 9.0f), 0, random.Range(-7.0f, 7.0f)};
            else if (roll < 0.6f)
                p += glm::vec3(random.Range(-0.1f, 0.1f), 0, random.Range(-0.1f, 0.1f));
            // Set even when unchanged, so writing the same position again must not disturb a
            // resting pair.
            w->transform().SetPosition(p);
        }
        Steps(1);
        std::set<std::string> heard; // "zone walker" with an enter or a stay this step
        for (const std::string& line : TakeLog()) {
            std::istringstream in(line);
            // Splitting at spaces works because the object names in this test contain none.
            std::string step, receiver, kind, other;
            in >> step >> receiver >> kind >> other;
            // Only the trigger's side counts. The fixture's own zone passes this filter too, but
            // the check below looks up grid zones only.
            if (receiver[0] == 'z' && kind != "exit") heard.insert(receiver + " " + other);
        }
        for (BoxCollider* z : zones)
            for (SphereCollider* w : walkers) {
                // Distance past the zone's face on each axis, where 1 is half its size; negative
                // means within that axis.
                const glm::vec3 d = glm::abs(w->transform().position() - z->transform().position()) - 1.0f;
                // Clamping the negative axes to 0 leaves the distance from the sphere's centre to
                // the box. With d = (0.5, -1, 0.4) it is about 0.64, and a centre inside the box
                // gives 0.
                const float gap = glm::length(glm::max(d, glm::vec3(0.0f)));
                const bool got = heard.count(z->gameObject().name + " " + w->gameObject().name) > 0;
                // The radius is 0.3, so below 0.25 a pair is required and above 0.35 it is
                // forbidden; in between either answer passes.
                if ((gap < 0.25f && !got) || (gap > 0.35f && got)) {
                    ADD_FAILURE() << "step " << frame << ": " << z->gameObject().name << " and "
                                  << w->gameObject().name << " at gap " << gap
                                  << (got ? " paired" : " missed");
                    // Stops at the fifth mismatch so that one broken rule does not flood the
                    // output.
                    if (++wrong == 5) return;
                }
            }
    }
}

TEST_F(TriggerTest, FieldsSetOnStillCollidersCountAtTheNextStep) {
    // Pairs that sit still side by side, a hair apart, until one field of one side is set.
    struct Case {
        const char* name;
        std::function<Collider&(const std::string& name, glm::vec3 at)> zone;
        std::function<void(Collider& zone, Collider& visitor)> set;
    };
    // Reaches 1 from its centre, while the visitor placed 2 away begins at 1.5: a gap of 0.5 that
    // a case's field has to close.
    auto box = [this](const std::string& name, glm::vec3 at) -> Collider& {
        BoxCollider& c = Body(name, at, true);
        c.SetSize({2, 2, 2});
        return c;
    };
    // Returns a factory with the direction and height fixed, so each capsule case can start from a
    // shape that falls short of the visitor.
    auto capsule = [this](int direction, float height) {
        return [this, direction, height](const std::string& name, glm::vec3 at) -> Collider& {
            CapsuleCollider& c = Body<CapsuleCollider>(name, at, true);
            c.SetDirection(direction);
            c.SetHeight(height);
            return c;
        };
    };
    auto nested = [this, box](const std::string& name, glm::vec3 at) -> Collider& {
        Collider& c = box(name, {0, 0, 0});
        // Passing false keeps the local position of zero, so the zone lands on the holder at the
        // wanted spot and a change of the holder's scale reaches it.
        c.transform().SetParent(&Make("holder", at).transform(), false);
        return c;
    };
    world().IgnoreLayerCollision(3, 4);
    const std::vector<Case> cases = {
        {"box size", box,
         [](Collider& z, Collider&) {
             // Half of 4 is 2, past the visitor's near side at 1.5.
             static_cast<BoxCollider&>(z).SetSize({4, 2, 2});
         }},
        {"zone center", box,
         [](Collider& z, Collider&) {
             z.SetCenter({0.8f, 0, 0});
         }},
        {"visitor center", box,
         [](Collider&, Collider& v) {
             // Moves the sphere's centre to x = 1 without touching its Transform, so it covers 0.5
             // to 1.5 and overlaps the box.
             v.SetCenter({-1, 0, 0});
         }},
        {"zone scale", box,
         [](Collider& z, Collider&) {
             z.transform().SetLocalScale({2, 1, 1});
         }},
        {"parent scale", nested,
         [](Collider& z, Collider&) {
             z.transform().parent()->SetLocalScale({2, 1, 1});
         }},
        {"sphere radius", box,
         [](Collider&, Collider& v) { static_cast<SphereCollider&>(v).SetRadius(1.2f); }},
        {"capsule radius", capsule(1, 2),
         [](Collider& z, Collider&) { static_cast<CapsuleCollider&>(z).SetRadius(1.7f); }},
        {"capsule direction", capsule(1, 4),
         [](Collider& z, Collider&) { static_cast<CapsuleCollider&>(z).SetDirection(0); }},
        {"capsule height", capsule(0, 1),
         [](Collider& z, Collider&) { static_cast<CapsuleCollider&>(z).SetHeight(4); }},
        {"layer", box,
         [](Collider& z, Collider& v) {
             // Overlapping on layers that ignore each other, then one of them changes layer.
             z.gameObject().layer = 3;
             v.gameObject().layer = 4;
             // The shapes overlap from here on, so only the ignored layer pair keeps them silent.
             v.SetCenter({-1, 0, 0});
         }},
    };
    std::vector<std::pair<Collider*, Collider*>> pairs;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Cases sit 10 apart along z, starting at 10, so they meet neither each other nor the
        // fixture's zone at the origin.
        const glm::vec3 at(0, 0, 10.0f * static_cast<float>(i + 1));
        const std::string zoneName = std::string("zone ") + cases[i].name;
        Collider& z = cases[i].zone(zoneName, at);
        SphereCollider& v = Body<SphereCollider>(cases[i].name, at + glm::vec3(2, 0, 0)); // reaches x = 1.5
        // With a Rigidbody the visitor is reported without having to move first, unlike a static
        // collider.
        v.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        pairs.emplace_back(&z, &v);
        expected.push_back("3 " + zoneName + " enter " + cases[i].name);
        expected.push_back(std::string("3 ") + cases[i].name + " enter " + zoneName);
    }
    Steps(1);
    // This case must stay last in the list: it is set one step early, and step 2 then shows that
    // the ignored layers give no event.
    cases.back().set(*pairs.back().first, *pairs.back().second); // the layer case starts overlapping
    Steps(1);
    EXPECT_THAT(TakeLog(), IsEmpty());
    for (std::size_t i = 0; i + 1 < cases.size(); ++i)
        cases[i].set(*pairs[i].first, *pairs[i].second);
    // Layer 5 is not ignored by layer 3, so the standing overlap must now be reported.
    pairs.back().second->gameObject().layer = 5;
    Steps(1);
    // All enters fall in step 3 and their order between the cases is not part of this test.
    EXPECT_THAT(TakeLog(), ::testing::UnorderedElementsAreArray(expected));
}

TEST_F(TriggerTest, SwitchingToSolidEndsTheOverlap) {
    visitor->transform().SetPosition({0, 0, 0});
    Steps(1);
    // Unlike disabling, this reports nothing at once: the exit carries number 2, from the next
    // step. The former trigger still hears it first.
    zone->SetIsTrigger(false);
    Steps(1);
    EXPECT_THAT(TakeLog(), ElementsAre("1 zone enter visitor", "1 visitor enter zone", "2 zone exit visitor",
                                       "2 visitor exit zone"));
}

} // namespace
