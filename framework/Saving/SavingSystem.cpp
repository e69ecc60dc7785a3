/*
 * Saves by merging the scene's entity states into what the file already holds, and loads by
 * handing each entity its entry back. Save runs LoadFile, CaptureState and SaveFile, which encodes
 * the document at once and leaves the bytes to the background writer; Load runs LoadFile and
 * RestoreState. Save, Load and Delete call WaitForWrites first, so none of them works on a file
 * with a write still pending. Update and WaitForWrites both collect finished writes through
 * ReportWrites, and writeFailing_ carries the failure state from one report to the next.
 */
#include "framework/Saving/SavingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "framework/Managers/VersionManager.h"
#include "framework/Saving/SaveWriter.h"
#include "framework/Saving/SaveableEntity.h"

#include <system_error>
#include <unordered_set>

namespace Velmora::Saving {

namespace S = Serialization;

SavingSystem::SavingSystem() {
    RequestHooks(HookUpdate);
}

// Defined here because unique_ptr needs the complete SaveWriter type to destroy it, and the header
// only declares that class.
SavingSystem::~SavingSystem() = default; // the writer waits for its writes

void SavingSystem::Update() {
    if (writer_ && writer_->hasOutcomes()) ReportWrites();
}

void SavingSystem::OnDestroy() {
    WaitForWrites(); // a failure still shows, in the next scene
}

void SavingSystem::WaitForWrites() {
    if (!writer_) return;
    writer_->Wait();
    ReportWrites();
}

// Needs a writer, which both callers check. Outcomes of fail, fail, success give one failure
// report and one "written again" line, because the flag set by the first failure silences the
// second and is cleared by the success.
void SavingSystem::ReportWrites() {
    for (const SaveWriter::Outcome& o : writer_->TakeOutcomes()) {
        if (!o.error.empty()) {
            ReportWriteFailure(o.path, o.error);
            continue;
        }
        if (writeFailing_) Log::Info("save: " + o.path.string() + " written again");
        writeFailing_ = false;
    }
}

void SavingSystem::Save(const std::string& saveFile) {
    WaitForWrites(); // the merge reads what the last save wrote; it is long written by the next one
    std::optional<S::SaveDocument> state = LoadFile(saveFile);
    // Nothing returned means an unreadable file still sits at the path, and going on would
    // overwrite it.
    if (!state) return;
    CaptureState(*state);
    SaveFile(saveFile, *state);
}

void SavingSystem::Load(const std::string& saveFile) {
    WaitForWrites();
    auto* versions = scene().FindObjectOfType<Managers::VersionManager>();
    if (!versions) {
        Log::Error(
            "SavingSystem: no VersionManager in the scene; the save is neither loaded nor moved aside");
        return;
    }
    // No stored version is a first run or a lost preference store: whatever save is there is restored.
    if (forceWipe && versions->HasSavedVersion() && versions->IsNewer()) {
        const auto path = GetPathFromSaveFile(saveFile);
        std::error_code ec;
        // With an error_code, exists returns false instead of throwing when the path cannot be
        // queried, so nothing is moved then.
        if (std::filesystem::exists(path, ec))
            SetAside(path, "this version starts a new game",
                     "This version starts a new game. Your previous progress is kept as ");
        return;
    }
    // A missing file gives an empty document here, which restores nothing and logs nothing.
    if (std::optional<S::SaveDocument> state = LoadFile(saveFile)) RestoreState(*state);
}

void SavingSystem::Delete(const std::string& saveFile) {
    WaitForWrites();
    const auto path = GetPathFromSaveFile(saveFile);
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        SetAside(path, "cleared", "The saved game was cleared. It is kept as ");
}

std::filesystem::path SavingSystem::GetPathFromSaveFile(const std::string& saveFile) const {
    return scene().platform().application().persistentDataPath() / (saveFile + ".sav");
}

bool SavingSystem::SetAside(const std::filesystem::path& path, const std::string& why,
                            const std::string& notice) {
    // An empty path means the move failed. LoadFile relies on the false that follows to keep a
    // later save off the file.
    const auto aside = FileSystem::MoveAside(path);
    if (aside.empty()) {
        Log::Error("save: " + path.string() + " " + why + " but cannot be moved aside; it is left untouched");
        return false;
    }
    Log::Error("save: " + path.string() + " " + why + "; kept as " + aside.string());
    scene().platform().notices().Show(notice + aside.filename().string() + ".");
    return true;
}

std::optional<S::SaveDocument> SavingSystem::LoadFile(const std::string& saveFile) {
    const auto path = GetPathFromSaveFile(saveFile);
    std::error_code ec;
    // Only a file known to be missing counts as a fresh start. A status query that fails gives
    // another file type, so the code goes on to the read, whose failure moves the file aside
    // instead of treating it as absent.
    if (std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found)
        return S::SaveDocument{};
    std::string problem;
    // Names declared in these conditions stay in scope in the later branches, so ReadSave runs
    // only on bytes that were read, and the last branch moves out a valid document.
    if (auto bytes = S::ReadFileBytes(path); !bytes) {
        problem = bytes.error().message;
    } else if (auto doc = S::ReadSave(*bytes); !doc) {
        problem = doc.error().ToString();
    } else {
        return std::move(*doc);
    }
    if (!SetAside(path, "cannot be read (" + problem + ")",
                  "Your saved game could not be read and a new game has started. The old file is kept as ")) {
        ReportWriteFailure(path, "it cannot be read nor moved aside");
        return std::nullopt;
    }
    return S::SaveDocument{};
}

void SavingSystem::SaveFile(const std::string& saveFile, const S::SaveDocument& state) {
    const auto path = GetPathFromSaveFile(saveFile);
    auto bytes = S::WriteSave(state);
    // Encoding comes before the writer is involved, so a state that cannot be encoded leaves the
    // file on disk untouched.
    if (!bytes)
        return ReportWriteFailure(path, "a state cannot be written (" + bytes.error().ToString() + ")");
    if (!writer_) writer_ = std::make_unique<SaveWriter>();
    writer_->Write(path, std::move(*bytes), writeOptions);
}

void SavingSystem::ReportWriteFailure(const std::filesystem::path& path, const std::string& reason) {
    if (writeFailing_) return;
    writeFailing_ = true;
    Log::Error("save: progress not saved: " + reason + "; " + path.string() + " is left as it was");
    // The system's reason ("No space left on device") is the part the player can act on.
    const std::size_t colon = reason.rfind(": ");
    // Takes the text after the last ": ", so "save.sav: No space left on device" yields " (No
    // space left on device)". A reason without that separator adds nothing to the notice.
    const std::string shortReason = colon == std::string::npos ? "" : " (" + reason.substr(colon + 2) + ")";
    scene().platform().notices().Show("Your progress could not be saved" + shortReason + ". The last save, " +
                                      path.filename().string() + ", is kept as it was.");
}

void SavingSystem::CaptureState(S::SaveDocument& state) {
    for (SaveableEntity* entity : scene().FindObjectsOfType<SaveableEntity>(true)) {
        S::EntityState captured = entity->CaptureState();
        // Only the components present now are replaced: keys nobody has now stay as they were.
        S::EntityState& entry = state[entity->GetUniqueIdentifier()];
        // If the file holds A=1 and B=2 and the entity captures A=5 and C=3, the entry becomes
        // A=5, B=2, C=3.
        for (auto& [key, value] : captured)
            entry.insert_or_assign(key, std::move(value));
    }
}

void SavingSystem::RestoreState(const S::SaveDocument& state) {
    // A set, so two entities sharing an identifier count once and the size comparison below still
    // holds.
    std::unordered_set<std::string> restored;
    for (SaveableEntity* entity : scene().FindObjectsOfType<SaveableEntity>(true)) {
        auto it = state.find(entity->GetUniqueIdentifier());
        if (it == state.end()) continue;
        entity->RestoreState(it->second);
        restored.insert(it->first);
    }
    // Each identifier in the set is a key of the document, so equal sizes mean every entry found
    // its entity. With entries a, b and c but entities only for a and b, 2 differs from 3 and 'c'
    // is listed.
    if (restored.size() == state.size()) return;
    std::string unknown;
    for (const auto& entry : state)
        if (!restored.count(entry.first)) unknown += (unknown.empty() ? "'" : ", '") + entry.first + "'";
    Log::Info("save: no entity in this scene for " + unknown + "; kept in the file as it is");
}

} // namespace Velmora::Saving
