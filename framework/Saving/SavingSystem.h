#pragma once

#include "engine/core/Component.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/SaveDocument.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Velmora::Saving {

// Writes the states of every SaveableEntity of the scene to "<saveFile>.sav" in the app's data folder and
// reads them back. Saving is a merge: the file is read first and only the entries of entities (and of their
// components) present now are replaced, so everything else in the file survives.
//
// A file that cannot be read is moved aside as "<name>.sav.bad-<unix time>" and reported once; the game goes
// on with its scene values and the next save writes a good file. A write replaces the file atomically, so a
// failed or interrupted save leaves the previous file as it was.
class SavingSystem : public Component {
public:
    // Set in the scene: delete the save at load when the app's version differs from the previous run's.
    bool forceWipe = false;
    // How saves reach the disk. Tests fail the write midway; the benchmark times the flush apart.
    Serialization::AtomicWriteOptions writeOptions;

    // All take a save name ("save"), not a path. Failures are reported through Log, never thrown.
    void Save(const std::string& saveFile);
    // Restores every entity that has an entry, or deletes the file on a first run (no saved version, unless
    // the preference store was found damaged at this start) and on a version change with forceWipe.
    // Needs the scene's VersionManager; without it nothing is deleted or restored.
    void Load(const std::string& saveFile);
    void Delete(const std::string& saveFile);
    std::filesystem::path GetPathFromSaveFile(const std::string& saveFile) const;

private:
    // The file's content, an empty document when there is no file (or it is empty, or it was unreadable and
    // has been moved aside), or nothing when it is unreadable and could not be moved: it must not be
    // overwritten then.
    std::optional<Serialization::SaveDocument> LoadFile(const std::string& saveFile);
    void SaveFile(const std::string& saveFile, const Serialization::SaveDocument& state);
    void CaptureState(Serialization::SaveDocument& state);
    void RestoreState(const Serialization::SaveDocument& state);
};

} // namespace Velmora::Saving
