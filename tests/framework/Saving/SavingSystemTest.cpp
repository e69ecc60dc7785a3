/*
 * Exercises saving and loading end to end on a file in the test's data folder. The usual path is
 * to put a file and a stored version in place, call Run, which builds the entities and loads once
 * the deferred Awake calls are released, and then inspect the components. Changed values go back
 * to disk through Pause and are compared with an expected Document; FileBytes, which ReadFile
 * uses, first waits for the background writer. File and version must be in place before Run, and
 * component pointers must be taken again for each new scene, which is why the entity callbacks
 * assign them.
 */
#include "SavingTestSupport.h"
#include "engine/serialization/NrbfEncoder.h"

#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <limits>
#include <unistd.h>

using namespace SavingTest;
using Velmora::GameObject;
using Velmora::LogLevel;
using Velmora::Testing::LogCapture;
namespace S = Velmora::Serialization;

namespace {

using SavingSystemTest = SavingFixture;

// Uses the class and field names Pose::RestoreState asks for, so the record passes its kind check.
// Building it by hand lets a test store vectors a live Pose would not normally hold, such as one
// with a NaN.
Record PoseRecord(SerializableVector3 position, SerializableVector3 angles) {
    return Record{"PlayerMovement+MovementSaveData",
                  {{"position", Velmora::Saving::Vector3Field(position)},
                   {"rotation", Velmora::Saving::Vector3Field(angles)}}};
}

// A state the game has no kind for (a bare string), as a newer version might write.
S::OpaqueValue OpaqueString(const std::string& text) {
    S::OpaqueValue v;
    // The root refers to this string by its object id, so the id here and the one in the Ref must
    // stay equal.
    v.tree.Add(1, S::StringRecord{text});
    v.root = S::Ref{1};
    return v;
}

TEST_F(SavingSystemTest, WithoutAStoredVersionAReadableSaveIsRestoredNeverDeleted) {
    Document old; // the preference store was deleted or lost; the save file stayed
    old["a"]["SavingTest.Counter"] = 99;
    old["gone"]["SavingTest.Counter"] = 98;
    WriteFile(old);
    for (bool wipe : {false, true}) { // forceWipe only starts over from a version that was stored
        SCOPED_TRACE(wipe ? "forceWipe" : "no forceWipe");
        NewScene();
        // The previous pass ended with "1.0" in the store. Without this the second pass would run
        // with a stored version and no longer test a lost one.
        platform().preferences().DeleteAll();
        forceWipe = wipe;
        Counter* counter = nullptr;
        // The callback runs while Awake is still deferred, so the pointer is set before the load;
        // by the time Run returns, the restored value can be read through it.
        Run([&] { counter = Entity<Counter>("a").GetComponent<Counter>(); });
        EXPECT_EQ(counter->value, 99);
        EXPECT_EQ(platform().preferences().GetString("current_version"), "1.0");
        EXPECT_TRUE(platform().notices().shown().empty());

        counter->value = 3;
        Pause();
        // Starting from the old document also demands that "gone" keeps its 98, although no entity
        // in the scene has that id.
        Document expected = old;
        expected["a"]["SavingTest.Counter"] = 3;
        EXPECT_EQ(ReadFile(), expected);
        // Puts 99 back for the next pass, as the save above left 3. ReadFile has already waited
        // for the background writer, so that write cannot land on top of this one.
        WriteFile(old);
    }
    EXPECT_TRUE(FilesStartingWith("save.sav.bad").empty());
}

TEST_F(SavingSystemTest, AMissingOrEmptyFileRestoresNothingAndTheNextSaveWritesAFullFile) {
    for (bool emptyFile : {false, true}) {
        SCOPED_TRACE(emptyFile ? "zero-length file" : "no file");
        NewScene();
        MarkVersionSeen();
        // The first pass ends with a saved file, which must not reach the second. Removing a file
        // that does not exist is no error, so the first pass may run this too.
        std::filesystem::remove(SavePath());
        if (emptyFile) WriteBytes({});
        LogCapture log;
        Counter* counter = nullptr;
        Run([&] { counter = Entity<Counter>("a").GetComponent<Counter>(); });
        // The number of restores is checked rather than the value: a restore that happened to
        // deliver 7 would look just like the scene default.
        EXPECT_EQ(counter->restores, 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(FilesStartingWith("save.sav.bad").empty());
        Pause();
        Document expected;
        expected["a"]["SavingTest.Counter"] = 7;
        EXPECT_EQ(ReadFile(), expected);
    }
}

TEST_F(SavingSystemTest, EveryKindSurvivesARestartIncludingInactiveEntities) {
    Counter* counter = nullptr;
    Pose* pose = nullptr;
    Wardrobe* wardrobe = nullptr;
    // Used for both runs, so that after the restart the three pointers lead to the components of
    // the new scene and not to those of the old one.
    auto entities = [&] {
        GameObject& player = Entity<Counter, Pose>("player");
        counter = player.GetComponent<Counter>();
        pose = player.GetComponent<Pose>();
        wardrobe = Entity<Wardrobe>("closet", /*active=*/false).GetComponent<Wardrobe>();
    };
    Run(entities);
    counter->value = 1;
    pose->position = {1.5f, -2.0f, 0.0f};
    // Values that a lossy format would alter: a negative zero, a fraction, and the smallest normal
    // float.
    pose->angles = {-0.0f, 359.5f, std::numeric_limits<float>::min()};
    wardrobe->items = {"hat", "mug"};
    Pause(true);
    counter->value = 42;
    // Only this save can bring 42 into the file; without it the restart would restore the 1 saved
    // before.
    Pause(false); // coming back saves too

    Restart();
    Run(entities);
    EXPECT_EQ(counter->value, 42);
    EXPECT_EQ(SerializableVector3(pose->position), SerializableVector3(1.5f, -2.0f, 0.0f));
    EXPECT_EQ(SerializableVector3(pose->angles),
              SerializableVector3(-0.0f, 359.5f, std::numeric_limits<float>::min()));
    EXPECT_EQ(wardrobe->items, (std::vector<std::string>{"hat", "mug"}));
    EXPECT_EQ(SerializableVector3(glm::vec3(1.5f, -2.0f, 0.0f)).ToVector(), glm::vec3(1.5f, -2.0f, 0.0f));
}

TEST_F(SavingSystemTest, EntriesNobodyHasNowSurviveEveryLaterSaveUnchanged) {
    MarkVersionSeen();
    Document file;
    file["elsewhere"]["SavingTest.Counter"] = 5;
    // The null in the middle must survive as well. No entity "elsewhere" is built, so the list can
    // reach the next save only by being carried over from the file.
    file["elsewhere"]["Velmora.Store.StoreUI"] = S::StringList{{"hat", std::nullopt, "mug"}};
    file["a"]["SavingTest.Counter"] = 9;
    // Here the entity exists but has no component with this key, so a single entry inside a live
    // entity has to be carried over.
    file["a"]["Retired"] = OpaqueString("from a newer version");
    WriteFile(file);

    LogCapture log;
    Counter* counter = nullptr;
    Run([&] { counter = Entity<Counter>("a").GetComponent<Counter>(); });
    EXPECT_EQ(counter->value, 9);
    EXPECT_TRUE(log.Contains("'elsewhere'"));
    EXPECT_TRUE(log.Contains("Retired"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Document expected = file;
    // Two saves, with 20 and then 21, because the second builds on the result of the first; an
    // entry lost only on the way from one save to the next would show here.
    for (int i = 0; i < 2; ++i) {
        counter->value = 20 + i;
        Pause();
        expected["a"]["SavingTest.Counter"] = 20 + i;
        EXPECT_EQ(ReadFile(), expected);
    }
    Restart(); // a scene without any entity of the file
    Run();
    Pause();
    // The 21 of entity "a" is now carried over as well, since this scene has no component that
    // could write it.
    EXPECT_EQ(ReadFile(), expected);
}

// A record of a type a later version registers and this one does not, as that version writes it:
// "NewThing+NewData" {int level; string label}, a class of the game's library with its member types.
S::OpaqueValue NewerRecord(std::int32_t level) {
    S::OpaqueValue v;
    // Member names and member types are matched by position: "level" is the inline Int32, "label"
    // the string.
    auto info = std::make_shared<const S::ClassInfo>(
        S::ClassInfo{"NewThing+NewData",
                     S::TypeNames::kGameLibrary,
                     {"level", "label"},
                     {{S::BinaryType::Primitive, S::PrimitiveType::Int32, {}, {}},
                      {S::BinaryType::String, S::PrimitiveType::Int32, {}, {}}}});
    // The values follow the same order as the names. The level sits in the record itself, while
    // the label is a reference to object 2, added next.
    v.tree.Add(1, S::ClassRecord{info, {S::Primitive::Int32(level), S::Ref{2}}});
    v.tree.Add(2, S::StringRecord{"from a newer version"});
    v.root = S::Ref{1};
    return v;
}

TEST_F(SavingSystemTest, ANewerVersionsUnknownRecordsAreSkippedWithAReportAndKeptThroughEverySave) {
    MarkVersionSeen();
    Document file;
    file["a"]["SavingTest.Counter"] = 9;
    file["a"]["SavingTest.Pose"] = NewerRecord(1); // a known key whose state kind changed
    file["a"]["NewThing"] = NewerRecord(2);        // a component this version does not have
    file["b"]["SavingTest.Counter"] = 11;
    // The exact bytes are kept so that the check after Run can tell that loading alone does not
    // rewrite the file, not even with equal content.
    const auto bytes = *S::WriteSave(file);
    WriteBytes(bytes);

    LogCapture log;
    std::map<std::string, GameObject*> e;
    Run([&] {
        for (const char* id : {"a", "b"})
            e[id] = &Entity<Counter, Pose>(id);
    });
    EXPECT_EQ(e["a"]->GetComponent<Counter>()->value, 9);
    EXPECT_EQ(e["b"]->GetComponent<Counter>()->value, 11);
    EXPECT_EQ(e["a"]->GetComponent<Pose>()->position, glm::vec3(10, 0, 10)); // scene default
    EXPECT_TRUE(FilesStartingWith("save.sav.bad").empty());
    EXPECT_EQ(FileBytes(), bytes);
    // The one error is the changed Pose state of "a". The entry for NewThing is mentioned in the
    // log too, but not as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("entity 'a', component SavingTest.Pose: expected a state of kind record "
                             "PlayerMovement+MovementSaveData, found record NewThing+NewData (not known"));
    EXPECT_TRUE(log.Contains("entity 'a' has no component for NewThing; kept in the file"));

    // The unknown record under SavingTest.Pose gives way to the live component's state, and "b"
    // gains a Pose entry it did not have. The one under NewThing has no component to replace it
    // and stays.
    Document expected = file;
    for (const char* id : {"a", "b"}) // every Pose saves its own state now
        expected[id]["SavingTest.Pose"] = e[id]->GetComponent<Pose>()->CaptureState();
    for (int i = 0; i < 2; ++i) {
        e["a"]->GetComponent<Counter>()->value = 30 + i;
        Pause();
        expected["a"]["SavingTest.Counter"] = 30 + i;
        const Document now = ReadFile();
        EXPECT_EQ(now, expected);
        // Compared with a record built anew, which has a ClassInfo object of its own, so the
        // contents have to match and not just a shared pointer.
        EXPECT_EQ(now.at("a").at("NewThing"), S::StateValue{NewerRecord(2)});
    }
}

TEST_F(SavingSystemTest, AStateMissingOfTheWrongKindOrOutOfRangeKeepsDefaultsAndTheRestIsRestored) {
    MarkVersionSeen();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Document file;
    // ReadInt32 must refuse the list before Counter assigns its value, so 7 stays.
    file["a"]["SavingTest.Counter"] = S::StringList{{"not a count"}};
    file["a"]["SavingTest.Pose"] = PoseRecord({1, 2, 3}, {0, 90, 0});
    file["b"]["SavingTest.Counter"] = 12; // no Pose entry
    file["c"]["SavingTest.Counter"] = -5;
    // Position and rotation are checked separately in Pose::RestoreState: the NaN leaves the
    // position at (10, 0, 10), while the angles still become (0, 180, 0).
    file["c"]["SavingTest.Pose"] = PoseRecord({nan, 0, 0}, {0, 180, 0});
    file["d"]["SavingTest.Counter"] =
        Record{"EntityUnlocker+SaveData", {{"discovered", true}, {"remainingPrice", 3}}};
    // The text looks like a number but must not be converted; the counter stays at 7, not 12.
    file["e"]["SavingTest.Counter"] = OpaqueString("12");
    WriteFile(file);

    LogCapture log;
    std::map<std::string, GameObject*> e;
    Run([&] {
        for (const char* id : {"a", "b", "c", "d", "e"})
            e[id] = &Entity<Counter, Pose>(id);
    });
    auto counter = [&](const char* id) { return e[id]->GetComponent<Counter>()->value; };
    auto pose = [&](const char* id) { return e[id]->GetComponent<Pose>(); };
    EXPECT_EQ(counter("a"), 7);
    // The failed Counter on the same entity does not stop its Pose from being restored.
    EXPECT_EQ(pose("a")->position, glm::vec3(1, 2, 3));
    EXPECT_EQ(counter("b"), 12);
    EXPECT_EQ(pose("b")->position, glm::vec3(10, 0, 10));
    EXPECT_EQ(counter("c"), 0); // clamped
    EXPECT_EQ(pose("c")->position, glm::vec3(10, 0, 10));
    EXPECT_EQ(pose("c")->angles, glm::vec3(0, 180, 0));
    EXPECT_EQ(counter("d"), 7);
    EXPECT_EQ(counter("e"), 7);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);   // a, d and e: one report each
    EXPECT_EQ(log.Count(LogLevel::Warning), 2); // c's count and position
    EXPECT_TRUE(log.Contains("entity 'a', component SavingTest.Counter: expected a state of kind int32"));
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(SavingSystemTest, SharedKeysOneEntryTheLaterWinsAndEveryHolderReceivesIt) {
    std::vector<Counter*> twins, dups;
    auto entities = [&] {
        // Two ways to share one entry: two components with the same key on one object, and two
        // objects with the same identifier.
        twins = Entity<Counter, Counter>("twins").GetComponents<Counter>();
        // Elements of a braced list are evaluated left to right, so dups[0] is the object created
        // first and dups[1] the later one, whose 4 must win over 3.
        dups = {Entity<Counter>("dup").GetComponent<Counter>(),
                Entity<Counter>("dup").GetComponent<Counter>()};
    };
    Run(entities);
    twins[0]->value = 1;
    twins[1]->value = 2;
    dups[0]->value = 3;
    dups[1]->value = 4;
    Pause();
    Document expected;
    expected["twins"]["SavingTest.Counter"] = 2;
    expected["dup"]["SavingTest.Counter"] = 4;
    EXPECT_EQ(ReadFile(), expected);

    Restart();
    Run(entities);
    for (Counter* c : {twins[0], twins[1]})
        EXPECT_EQ(c->value, 2);
    for (Counter* c : {dups[0], dups[1]})
        EXPECT_EQ(c->value, 4);
}

// The bytes of `doc` with the entries of the entities in `spoilt` replaced by the values given.
std::vector<std::uint8_t> WithEntriesThatAreNotMaps(const S::SaveDocument& doc,
                                                    const std::map<std::string, S::Value>& spoilt) {
    // The edit is made on the record tree, between building and encoding, because the values
    // wanted here are not the component maps a document entry normally holds.
    S::RecordTree tree = *S::TreeFromDocument(doc);
    for (auto& obj : tree.objects) {
        auto* pair = std::get_if<S::ClassRecord>(&obj.body);
        // Objects that are not key-value pairs are left alone. The null test has to come first, as
        // the name is read through the pointer.
        if (!pair || pair->info->name != S::TypeNames::kStringObjectPair) continue;
        // Member 0 is the key, a reference to a string record; member 1 is the value. std::get
        // throws if a key has another form.
        const S::Object* key = tree.Find(std::get<S::Ref>(pair->members[0]).id);
        // The match is by key text alone, not by depth in the tree, so the names given should not
        // also occur as component keys.
        if (auto it = spoilt.find(std::get<S::StringRecord>(key->body).value); it != spoilt.end())
            pair->members[1] = it->second;
    }
    return *S::EncodeNrbf(tree);
}

TEST_F(SavingSystemTest, AnEntityThatIsNotAMapIsSkippedWithItsOffsetAndTheRestIsRestoredAndKept) {
    MarkVersionSeen();
    Document file;
    file["a"]["SavingTest.Counter"] = 3;
    file["b"]["SavingTest.Counter"] = 4;
    file["gone"]["SavingTest.Counter"] = 5;
    file["z"]["SavingTest.Counter"] = 6;
    // "b" becomes the number 5 and "gone" becomes null, so one broken entry belongs to an entity
    // in the scene and the other does not.
    WriteBytes(WithEntriesThatAreNotMaps(file, {{"b", S::Primitive::Int32(5)}, {"gone", S::Null{}}}));

    LogCapture log;
    std::map<std::string, Counter*> c;
    Run([&] {
        for (const char* id : {"a", "b", "z"})
            c[id] = Entity<Counter>(id).GetComponent<Counter>();
    });
    EXPECT_EQ(c["a"]->value, 3);
    EXPECT_EQ(c["b"]->value, 7); // scene default
    EXPECT_EQ(c["z"]->value, 6);
    EXPECT_TRUE(FilesStartingWith("save.sav.bad").empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("entity 'b' cannot be read (at byte "));
    // The stream starts with its header, so an entry inside it cannot lie at byte 0; that number
    // would mean the real position was lost.
    EXPECT_FALSE(log.Contains("at byte 0:"));

    // The entity that saves again writes its state; the one nobody has now stays null.
    c["a"]->value = 30;
    Pause();
    const Document now = ReadFile();
    EXPECT_EQ(now.at("a").at("SavingTest.Counter"), S::StateValue{30});
    EXPECT_EQ(now.at("b").at("SavingTest.Counter"), S::StateValue{7});
    EXPECT_EQ(now.at("z").at("SavingTest.Counter"), S::StateValue{6});
    // A fatal check, since the next line dereferences the optional.
    ASSERT_TRUE(now.at("gone").unreadable);
    EXPECT_TRUE(std::holds_alternative<S::Null>(now.at("gone").unreadable->root));
}

TEST_F(SavingSystemTest, AnUnreadableFileIsKeptAsideTheGameStartsAndTheNextSaveIsGood) {
    Document doc;
    doc["a"]["SavingTest.Counter"] = 3;
    const auto good = *S::WriteSave(doc);
    const std::string text = "this is not a save file";
    // Three kinds of unreadable content: plain text, the first half of a real save, and a
    // well-formed stream whose root is a number instead of a map.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"damaged", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"wrong root", S::EncodeOpaque(S::OpaqueValue{{}, S::Primitive::Int32(3)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        // Notices outlive a pass, so earlier ones are dismissed to make the count of exactly one
        // below refer to this case.
        platform().notices().DismissAll();
        MarkVersionSeen();
        WriteBytes(c.bytes);
        LogCapture log;
        Counter* counter = nullptr;
        Run([&] { counter = Entity<Counter>("a").GetComponent<Counter>(); });
        EXPECT_EQ(counter->value, 7);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("save.sav cannot be read (at byte "));
        const auto aside = FilesStartingWith("save.sav.bad-");
        ASSERT_EQ(aside.size(), 1u);
        // The copy set aside must equal the original byte for byte, so nothing of the player's
        // data is lost by starting over.
        EXPECT_EQ(*S::ReadFileBytes(aside[0]), c.bytes);
        ASSERT_EQ(platform().notices().shown().size(), 1u);
        EXPECT_THAT(platform().notices().shown()[0].text, ::testing::HasSubstr(aside[0].filename().string()));

        counter->value = 4;
        Pause();
        Document expected;
        expected["a"]["SavingTest.Counter"] = 4;
        EXPECT_EQ(ReadFile(), expected);
        // Still the one error from the load: saving over the unreadable file succeeded without a
        // report of its own.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // Otherwise the next case would find two files set aside and fail its size check.
        std::filesystem::remove(aside[0]);
    }
}

TEST_F(SavingSystemTest, AWriteThatFailsAnywhereLeavesTheOldFileIntactAndIsReportedOnce) {
    Counter* counter = nullptr;
    Run([&] { counter = Entity<Counter, Pose>("a").GetComponent<Counter>(); });
    Pause();
    const auto old = FileBytes();
    LogCapture log;
    // The limits cover nothing written, one byte, half, and all but the last byte. An int32 takes
    // four bytes whatever its value, so the file with 500 is as long as the old one with 7 and
    // even the last limit cuts it short.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, old.size() / 2, old.size() - 1}) {
        SCOPED_TRACE("write fails after " + std::to_string(cut) + " bytes");
        counter->value = 500;
        saving->writeOptions.failAfterBytes = cut;
        Pause();
        EXPECT_EQ(FileBytes(), old);
        // The prefix matches the save itself and other files named after it, so a count of one
        // means only the save is there.
        EXPECT_EQ(FilesStartingWith("save.sav").size(), 1u); // no temporary file left over
    }
    // Every autosave fails the same way: one line and one notice, not one per attempt.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ASSERT_EQ(platform().notices().shown().size(), 1u);
    EXPECT_THAT(platform().notices().shown()[0].text, ::testing::HasSubstr("save.sav, is kept"));
    // Converting -1 gives the largest size_t, a limit no save reaches, so writing works again.
    saving->writeOptions.failAfterBytes = static_cast<std::size_t>(-1);
    Pause();
    // The component still held 500 through the failed attempts, so the first working save brings
    // it to disk.
    EXPECT_EQ(std::get<std::int32_t>(ReadFile()["a"]["SavingTest.Counter"]), 500);
    // Working again, a later failure is news again.
    saving->writeOptions.failAfterBytes = 0;
    Pause();
    // One error for the whole first series of failures plus one for this new failure; the success
    // in between ended the series.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(SavingSystemTest, AFolderThatRefusesWritesIsReportedAndTheSaveKept) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    Counter* counter = nullptr;
    Run([&] { counter = Entity<Counter>("a").GetComponent<Counter>(); });
    Pause();
    const auto old = FileBytes();
    // Creating or renaming a file needs write permission on its folder, not on the file, so this
    // blocks the replacement while the old save stays readable.
    std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    counter->value = 12;
    LogCapture log;
    Pause();
    // Given back before the checks, so that a failing ASSERT cannot leave the folder read-only
    // behind it.
    std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(FileBytes(), old);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ASSERT_EQ(platform().notices().shown().size(), 1u);
    EXPECT_THAT(platform().notices().shown()[0].text, ::testing::HasSubstr("(Permission denied)"));
}

TEST_F(SavingSystemTest, DamagedPreferencesRestoreTheSaveInsteadOfDeletingIt) {
    Counter* counter = nullptr;
    auto entities = [&] { counter = Entity<Counter>("a").GetComponent<Counter>(); };
    Run(entities);
    counter->value = 55;
    Pause();
    ASSERT_TRUE(platform().preferences().Save());
    // The JSON breaks off after the key. The temporary stream closes at the end of this statement,
    // so the damage is on disk before Restart loads the store.
    std::ofstream(dataDir() / "prefs.json", std::ios::trunc) << "{ \"current_version\": ";

    LogCapture log; // also takes the preference store's own report
    Restart();
    // Makes sure the damage was noticed; with an intact store the rest would pass without testing
    // anything new.
    ASSERT_TRUE(platform().preferences().wasDamagedAtLoad());
    Run(entities);
    EXPECT_EQ(counter->value, 55);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1); // the store's own line; the save has nothing to report
}

TEST_F(SavingSystemTest, AVersionChangeStartsOverOnlyWithForceWipeAndKeepsTheOldSave) {
    // The running version is "1.0". Only forceWipe together with a different stored version starts
    // over: {true, "0.9"} ends with 7 and a file set aside, the other three restore the 3.
    const struct {
        bool forceWipe;
        const char* stored;
        bool restored;
    } cases[] = {{false, "0.9", true}, {true, "0.9", false}, {true, "1.0", true}, {false, "1.0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.forceWipe ? "forceWipe, " : "") + "stored " + c.stored);
        NewScene();
        platform().notices().DismissAll();
        // Clears the save and the copies set aside by earlier cases, as both share the prefix. The
        // paths were collected into a vector first, so removing files does not disturb the
        // directory walk.
        for (const auto& p : FilesStartingWith("save.sav"))
            std::filesystem::remove(p);
        forceWipe = c.forceWipe;
        MarkVersionSeen(c.stored);
        Document doc;
        doc["a"]["SavingTest.Counter"] = 3;
        WriteFile(doc);
        // Taken before Run, which may move the file away.
        const auto bytes = FileBytes();
        Counter* counter = nullptr;
        Run([&] { counter = Entity<Counter>("a").GetComponent<Counter>(); });
        EXPECT_EQ(counter->value, c.restored ? 3 : 7);
        EXPECT_EQ(std::filesystem::exists(SavePath()), c.restored);
        const auto aside = FilesStartingWith("save.sav.bad-");
        ASSERT_EQ(aside.size(), c.restored ? 0u : 1u);
        if (!c.restored) {
            EXPECT_EQ(*S::ReadFileBytes(aside[0]), bytes);
            ASSERT_EQ(platform().notices().shown().size(), 1u);
            EXPECT_THAT(platform().notices().shown()[0].text,
                        ::testing::HasSubstr(aside[0].filename().string()));
        }
        // The current version is stored whether or not the save was restored, so the same change
        // is not seen again at the next start.
        EXPECT_EQ(platform().preferences().GetString("current_version"), "1.0");
    }
}

TEST_F(SavingSystemTest, DeleteKeepsTheFileAside) {
    Run([&] { Entity<Counter>("a"); });
    Pause();
    // Reading also waits for the background writer, so Delete meets a finished file and a late
    // write cannot bring the save back.
    const auto bytes = FileBytes();
    wrapper->Delete();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    const auto aside = FilesStartingWith("save.sav.bad-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(*S::ReadFileBytes(aside[0]), bytes);
}

TEST_F(SavingSystemTest, WithoutItsCollaboratorsNothingIsDeletedRestoredOrWritten) {
    MarkVersionSeen();
    Document doc;
    doc["a"]["SavingTest.Counter"] = 3;
    WriteFile(doc);
    const auto bytes = FileBytes();
    LogCapture log;
    Counter* counter = nullptr;
    {
        // Built by hand because Boot would add the VersionManager. The guard ends with this block
        // and lets the Awake calls run, so the checks below see the outcome of the attempted load.
        auto guard = scene().DeferAwake();
        GameObject& go = scene().CreateObject("saving"); // no VersionManager in the scene
        go.AddComponent<Velmora::Saving::SavingSystem>();
        go.AddComponent<Velmora::Saving::SavingWrapper>();
        // This object has a wrapper but no SavingSystem beside it, the second missing
        // collaborator, which must be reported with the object's name.
        scene().CreateObject("lonely wrapper").AddComponent<Velmora::Saving::SavingWrapper>();
        counter = Entity<Counter>("a").GetComponent<Counter>();
    }
    EXPECT_EQ(counter->value, 7);
    EXPECT_TRUE(log.Contains("no VersionManager"));
    EXPECT_TRUE(log.Contains("SavingWrapper on 'lonely wrapper': no SavingSystem"));
    // The fixture's own saving pointer is still null here; FileBytes looks the system up in the
    // scene, so it works without Boot.
    EXPECT_EQ(FileBytes(), bytes);
}

} // namespace
