/*
 * Checks the parts that saving builds on: unique entity identifiers, type names used as keys,
 * typed readers for saved state, and the checker that validates loaded values. Identifiers go
 * through one global lookup, the readers report a mismatch by throwing a StateError, and the
 * checker logs a warning and lets the caller carry on.
 */
#include "SavingTestSupport.h"

using namespace SavingTest;
using Velmora::Saving::SaveableEntity;

namespace {

using SaveableEntityTest = SavingFixture;

TEST_F(SaveableEntityTest, IsUniqueDropsStaleEntriesAndRefusesALiveHolder) {
    auto& lookup = SaveableEntity::globalLookup();
    // The lookup is global, so entries from elsewhere are removed before the test fills it by
    // hand.
    lookup.clear();
    auto* a = Entity<>("a").GetComponent<SaveableEntity>();
    Velmora::GameObject& bObject = Entity<>("b");
    auto* b = bObject.GetComponent<SaveableEntity>();

    EXPECT_TRUE(a->IsUnique("a")); // no entry
    lookup["a"] = a;
    EXPECT_TRUE(a->IsUnique("a")); // its own entry
    EXPECT_FALSE(b->IsUnique("a"));
    // The entry for "a" still points to this entity, which no longer carries that identifier. The
    // entry is therefore stale, and b's query both removes it and succeeds.
    a->uniqueIdentifier = "renamed";
    EXPECT_TRUE(b->IsUnique("a"));
    EXPECT_FALSE(lookup.count("a"));

    lookup["b"] = b;
    scene().Destroy(bObject);
    Frames(1);
    // The holder of "b" is gone, so the query drops its entry too; asking has a side effect on the
    // lookup.
    EXPECT_TRUE(a->IsUnique("b"));
    EXPECT_FALSE(lookup.count("b"));
}

TEST_F(SaveableEntityTest, KeysAreTheFullTypeNames) {
    EXPECT_EQ(Velmora::Saving::FullTypeName(typeid(SaveableEntity)), "Velmora.Saving.SaveableEntity");
    Velmora::GameObject& go = Entity<Counter, Pose, Wardrobe>("a");
    // Dereferencing inside typeid gives the component's actual class, so a key that differs from
    // its class name fails here.
    for (auto* saveable : go.GetComponents<Velmora::Saving::ISaveable>())
        EXPECT_EQ(saveable->SaveKey(), Velmora::Saving::FullTypeName(typeid(*saveable)));
}

TEST_F(SaveableEntityTest, StateReadersNameWhatTheyExpectedAndFound) {
    namespace Sv = Velmora::Saving;
    // The price is stored as a 32-bit integer. Readers do not convert between kinds, so asking for
    // a float is an error.
    const Record rec{"EntityUnlocker+SaveData", {{"discovered", true}, {"remainingPrice", 40}}};
    EXPECT_EQ(Sv::GetField<std::int32_t>(rec, "remainingPrice"), 40);
    EXPECT_TRUE(Sv::GetField<bool>(rec, "discovered"));
    const struct {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { Sv::GetField<float>(rec, "remainingPrice"); },
         "EntityUnlocker+SaveData.remainingPrice: expected float, found int32"},
        {[&] { Sv::GetField<bool>(rec, "locked"); }, "EntityUnlocker+SaveData has no field 'locked'"},
        {[&] { Sv::GetVector3(rec, "discovered"); },
         "expected record Velmora.Utilities.SerializableVector3, found bool"},
        {[&] { Sv::ReadRecord(StateValue{rec}, "OfficeHRUI+OfficeHRData"); },
         "expected a state of kind record OfficeHRUI+OfficeHRData, found record EntityUnlocker+SaveData"},
        {[&] { Sv::ReadStringList(StateValue{3}); }, "expected a state of kind list of strings, found int32"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const Sv::StateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A null field stands for a missing vector and gives an empty result, while a field of another
    // kind, such as the bool above, is an error.
    const Record absent{"PlayerMovement+MovementSaveData", {{"position", nullptr}, {"rotation", nullptr}}};
    EXPECT_FALSE(Sv::GetVector3(absent, "position").has_value());
}

TEST_F(SaveableEntityTest, StateCheckReportsEachFailedCheckOnce) {
    Velmora::Testing::LogCapture log;
    // The text given here is put in front of the warnings, so a log line tells which component it
    // concerns.
    Velmora::Saving::StateCheck check("Counter on 'a'");
    EXPECT_EQ(check.Clamp(5, 0, 10, "count"), 5);
    EXPECT_TRUE(check.InRange(2, 0, 3, "level"));
    EXPECT_TRUE(check.Finite(SerializableVector3(1, 2, 3), "position"));
    EXPECT_TRUE(check.passed());
    EXPECT_TRUE(log.lines.empty());

    // Clamp returns a usable value, -3 becoming 0 and two billion becoming 10, while InRange and
    // Finite just answer false.
    EXPECT_EQ(check.Clamp(-3, 0, 10, "count"), 0);
    EXPECT_EQ(check.Clamp(2000000000, 0, 10, "count"), 10);
    EXPECT_FALSE(check.InRange(4, 0, 3, "level"));
    EXPECT_FALSE(check.Finite(SerializableVector3(0, INFINITY, 0), "position"));
    EXPECT_FALSE(check.Finite(std::nullopt, "rotation"));
    EXPECT_FALSE(check.passed());
    // Two clamps, one range check and two vectors, one infinite and one absent, make five
    // warnings.
    EXPECT_EQ(log.Count(Velmora::LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains("Counter on 'a': saved level 4 is outside 0..3; the scene's value is kept"));
}

} // namespace
