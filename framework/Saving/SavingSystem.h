#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/SaveDocument.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Velmora::Saving {

class SaveWriter;

// Writes the states of every SaveableEntity of the scene to "<saveFile>.sav" in the app's data folder and
// reads them back. Saving is a merge: the file is read first and only the entries of entities (and of their
// components) present now are replaced, so everything else in the file survives.
//
// The player's progress is never deleted: a file that cannot be read, or one a new version starts over from,
// is moved aside as "<name>.sav.bad-<unix time>". Each such move, and a save that cannot be written, prints
// one line and shows a notice naming the kept copy. A write replaces the file atomically, so a failed or
// interrupted save leaves the previous file as it was.
//
// A save is captured and encoded at once, then written to disk in the background (SaveWriter): a failed
// write is reported in a later frame. Whatever reads or moves the file first waits for the writes, and so
// does the end of the scene.
class SavingSystem : public Component {
public:
    SavingSystem();
    ~SavingSystem() override;

    // Set in the scene: start over (the old save moved aside) when the app's version differs from the one the
    // previous run stored. A run with no stored version (first run, lost preferences) restores what is there.
    bool forceWipe = false;
    // How saves reach the disk. Tests fail the write midway; the benchmark times the flush apart.
    Serialization::AtomicWriteOptions writeOptions;

    // All take a save name ("save"), not a path. Failures are reported through Log, never thrown.
    void Save(const std::string& saveFile);
    // Restores every entity that has an entry; with forceWipe and a changed version it moves the file aside
    // instead. Needs the scene's VersionManager; without it nothing is moved or restored.
    void Load(const std::string& saveFile);
    // Moves the file aside (kept, never removed), so the next start begins fresh.
    void Delete(const std::string& saveFile);
    std::filesystem::path GetPathFromSaveFile(const std::string& saveFile) const;
    // Blocks until every save handed to the disk is there (or failed, and is reported).
    void WaitForWrites();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // The file's content, an empty document when there is no file (or it is empty, or it was unreadable and
    // has been moved aside), or nothing when it is unreadable and could not be moved: it must not be
    // overwritten then.
    std::optional<Serialization::SaveDocument> LoadFile(const std::string& saveFile);
    void SaveFile(const std::string& saveFile, const Serialization::SaveDocument& state);
    void CaptureState(Serialization::SaveDocument& state);
    void RestoreState(const Serialization::SaveDocument& state);
    // Moves the file aside, reports `why` with the kept copy's name and shows it; false when it stayed.
    bool SetAside(const std::filesystem::path& path, const std::string& why, const std::string& notice);
    void ReportWriteFailure(const std::filesystem::path& path, const std::string& reason);
    void ReportWrites();

    std::unique_ptr<SaveWriter> writer_; // made by the first save

    // A failing write is reported once, not at every autosave, until a write succeeds again.
    bool writeFailing_ = false;
};

} // namespace Velmora::Saving
