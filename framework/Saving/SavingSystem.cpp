#include "framework/Saving/SavingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "framework/Managers/VersionManager.h"
#include "framework/Saving/SaveableEntity.h"

#include <system_error>
#include <unordered_set>

namespace Velmora::Saving {

namespace S = Serialization;

void SavingSystem::Save(const std::string& saveFile) {
    std::optional<S::SaveDocument> state = LoadFile(saveFile);
    if (!state) return;
    CaptureState(*state);
    SaveFile(saveFile, *state);
}

void SavingSystem::Load(const std::string& saveFile) {
    auto* versions = scene().FindObjectOfType<Managers::VersionManager>();
    if (!versions) {
        Log::Error("SavingSystem: no VersionManager in the scene; the save is neither loaded nor deleted");
        return;
    }
    const bool hasSavedVersion = versions->HasSavedVersion();
    const bool newer = versions->IsNewer();
    if (!hasSavedVersion && scene().platform().preferences().WasDamagedAtLoad()) {
        // A lost store is not a first run: the save is all the progress that is left.
        Log::Warning("save: the preferences were damaged, so the version of the last run is unknown; the "
                     "save is restored, not deleted");
    } else if (!hasSavedVersion || (newer && forceWipe)) {
        Delete(saveFile);
        return;
    }
    if (std::optional<S::SaveDocument> state = LoadFile(saveFile)) RestoreState(*state);
}

void SavingSystem::Delete(const std::string& saveFile) {
    const auto path = GetPathFromSaveFile(saveFile);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) Log::Error("save: cannot delete " + path.string() + ": " + ec.message());
}

std::filesystem::path SavingSystem::GetPathFromSaveFile(const std::string& saveFile) const {
    return scene().platform().application().persistentDataPath() / (saveFile + ".sav");
}

std::optional<S::SaveDocument> SavingSystem::LoadFile(const std::string& saveFile) {
    const auto path = GetPathFromSaveFile(saveFile);
    std::error_code ec;
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
        return S::SaveDocument{};
    std::string problem;
    if (auto bytes = S::ReadFileBytes(path); !bytes) {
        problem = bytes.error().message;
    } else if (auto doc = S::ReadSave(*bytes); !doc) {
        problem = doc.error().ToString();
    } else {
        return std::move(*doc);
    }
    const auto aside = FileSystem::MoveAside(path);
    if (aside.empty()) {
        Log::Error("save: " + path.string() + " cannot be read (" + problem +
                   ") nor moved aside; it is left untouched and nothing is saved over it");
        return std::nullopt;
    }
    Log::Error("save: " + path.string() + " cannot be read (" + problem + "); kept as " + aside.string() +
               ", the game goes on from the scene's values and the next save writes a new file");
    return S::SaveDocument{};
}

void SavingSystem::SaveFile(const std::string& saveFile, const S::SaveDocument& state) {
    const auto path = GetPathFromSaveFile(saveFile);
    auto bytes = S::WriteSave(state);
    if (!bytes) {
        Log::Error("save: a state cannot be written (" + bytes.error().ToString() + "); " + path.string() +
                   " is left as it was");
        return;
    }
    if (auto written = S::WriteFileAtomically(path, *bytes, writeOptions); !written)
        Log::Error("save: " + written.error().message + "; " + path.string() + " is left as it was");
}

void SavingSystem::CaptureState(S::SaveDocument& state) {
    for (SaveableEntity* entity : scene().FindObjectsOfType<SaveableEntity>(true)) {
        S::EntityState captured = entity->CaptureState();
        // Only the components present now are replaced: keys nobody has now stay as they were.
        S::EntityState& entry = state[entity->GetUniqueIdentifier()];
        for (auto& [key, value] : captured)
            entry.insert_or_assign(key, std::move(value));
    }
}

void SavingSystem::RestoreState(const S::SaveDocument& state) {
    std::unordered_set<std::string> restored;
    for (SaveableEntity* entity : scene().FindObjectsOfType<SaveableEntity>(true)) {
        auto it = state.find(entity->GetUniqueIdentifier());
        if (it == state.end()) continue;
        entity->RestoreState(it->second);
        restored.insert(it->first);
    }
    if (restored.size() == state.size()) return;
    std::string unknown;
    for (const auto& entry : state)
        if (!restored.count(entry.first)) unknown += (unknown.empty() ? "'" : ", '") + entry.first + "'";
    Log::Info("save: no entity in this scene for " + unknown + "; kept in the file as it is");
}

} // namespace Velmora::Saving
