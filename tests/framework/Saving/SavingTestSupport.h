#pragma once

#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/VersionManager.h"
#include "framework/Saving/ISaveable.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/Saving/SavingSystem.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"
#include "support/SceneFixture.h"

#include <functional>
#include <string>
#include <vector>

// Small saveable components, one per state kind.
namespace SavingTest {

using Velmora::Serialization::Record;
using Velmora::Serialization::StateValue;
using Velmora::Utilities::SerializableVector3;

// An int32 state, clamped to 0..1000 on restore.
class Counter : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    int value = 7; // scene default
    int restores = 0;

    StateValue CaptureState() override { return value; }
    void RestoreState(const StateValue& state) override {
        Velmora::Saving::StateCheck check("Counter on '" + gameObject().name + "'");
        value = check.Clamp(Velmora::Saving::ReadInt32(state), 0, 1000, "value");
        ++restores;
    }
    std::string_view SaveKey() const override { return "SavingTest.Counter"; }
};

// A record of two vectors, the shape of the player's movement state; non-finite vectors are not applied.
class Pose : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    glm::vec3 position{10.0f, 0.0f, 10.0f};
    glm::vec3 angles{0.0f, 45.0f, 0.0f};

    StateValue CaptureState() override {
        using Velmora::Saving::Vector3Field;
        return Record{"PlayerMovement+MovementSaveData",
                      {{"position", Vector3Field(SerializableVector3(position))},
                       {"rotation", Vector3Field(SerializableVector3(angles))}}};
    }
    void RestoreState(const StateValue& state) override {
        namespace Sv = Velmora::Saving;
        const Record& data = Sv::ReadRecord(state, "PlayerMovement+MovementSaveData");
        const auto p = Sv::GetVector3(data, "position");
        const auto a = Sv::GetVector3(data, "rotation");
        Sv::StateCheck check("Pose on '" + gameObject().name + "'");
        if (check.Finite(p, "position")) position = p->ToVector();
        if (check.Finite(a, "rotation")) angles = a->ToVector();
    }
    std::string_view SaveKey() const override { return "SavingTest.Pose"; }
};

// A list of strings.
class Wardrobe : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    std::vector<std::string> items{"apron"};

    StateValue CaptureState() override {
        Velmora::Serialization::StringList list;
        for (const auto& item : items)
            list.items.emplace_back(item);
        return list;
    }
    void RestoreState(const StateValue& state) override {
        const auto& list = Velmora::Saving::ReadStringList(state);
        items.clear();
        for (const auto& item : list.items)
            if (item) items.push_back(*item);
    }
    std::string_view SaveKey() const override { return "SavingTest.Wardrobe"; }
};

// A scene with the saving object (records, version, saving system, wrapper) and the entities a test adds,
// built the way a scene load builds it: every Awake (so the wrapper's load) after the whole build.
class SavingFixture : public Velmora::Testing::SceneFixture {
protected:
    using Document = Velmora::Serialization::SaveDocument;

    bool forceWipe = false;
    Velmora::Saving::SavingSystem* saving = nullptr;
    Velmora::Saving::SavingWrapper* wrapper = nullptr;

    void Boot(const std::function<void()>& entities = {}) {
        auto guard = scene().DeferAwake();
        Velmora::GameObject& go = scene().CreateObject("saving");
        auto& records = go.AddComponent<Velmora::Managers::PlayerRecordsManager>();
        go.AddComponent<Velmora::Managers::VersionManager>().playerRecordsManager = &records;
        saving = &go.AddComponent<Velmora::Saving::SavingSystem>();
        saving->forceWipe = forceWipe;
        saving->writeOptions.flushToDisk = false; // the disk's cost is not what these tests look at
        wrapper = &go.AddComponent<Velmora::Saving::SavingWrapper>();
        if (entities) entities();
    }

    // An object with a SaveableEntity and the given saveable components.
    template <class... C> Velmora::GameObject& Entity(const std::string& id, bool active = true) {
        Velmora::GameObject& go = scene().CreateObject(id, nullptr, active);
        go.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = id;
        (go.AddComponent<C>(), ...);
        return go;
    }

    // A whole run of the app up to its first frame: the load, then the version store in Start.
    void Run(const std::function<void()>& entities = {}) {
        Boot(entities);
        Frames(1);
    }
    // The app goes to the background: the wrapper saves.
    void Pause(bool paused = true) { scene().BroadcastApplicationPause(paused); }

    std::filesystem::path SavePath() const { return dataDir() / "save.sav"; }
    // What is on disk once the saves handed to the background writer are there.
    std::vector<std::uint8_t> FileBytes() {
        if (auto* system = scene().FindObjectOfType<Velmora::Saving::SavingSystem>(true))
            system->WaitForWrites();
        auto bytes = Velmora::Serialization::ReadFileBytes(SavePath());
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }
    Document ReadFile() {
        auto doc = Velmora::Serialization::ReadSave(FileBytes());
        EXPECT_TRUE(doc.ok()) << doc.error().ToString();
        return doc ? *doc : Document{};
    }
    void WriteBytes(const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(Velmora::Serialization::WriteFileAtomically(SavePath(), bytes).ok());
    }
    void WriteFile(const Document& doc) { WriteBytes(*Velmora::Serialization::WriteSave(doc)); }
    // Files in the data folder whose name starts with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
    // A later start of the app whose store already holds this version, so the save is read.
    void MarkVersionSeen(const std::string& version = "1.0") {
        platform().preferences().SetString("current_version", version);
    }
};

} // namespace SavingTest
