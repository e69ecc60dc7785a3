#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"

#include <map>
#include <string>

namespace Velmora::Saving {

// Gives its scene object a stable identifier and gathers the states of the ISaveable components on that
// object (not on its children), keyed by their SaveKey().
class SaveableEntity : public Component {
public:
    // Set with the scene data, never changed at run time; unique among all saveable entities of the game and
    // the same across versions of the scene, since it keys the entity in the save file.
    std::string uniqueIdentifier;

    const std::string& GetUniqueIdentifier() const { return uniqueIdentifier; }

    // Every ISaveable component's state in attachment order; a later component of the same class overwrites
    // an earlier one's entry.
    Serialization::EntityState CaptureState();
    // Hands each ISaveable component the state under its key; a component without one keeps its defaults.
    // A component that rejects its state (throws) is reported and skipped; the others are still restored.
    // Keys no component here has are reported; the saving system keeps them in the file.
    void RestoreState(const Serialization::EntityState& state);

    // For scene authoring: true when no other live entity holds `uuid` in globalLookup. Stale entries
    // (destroyed entities, changed identifiers) are dropped on the way. The running game never calls it.
    bool IsUnique(const std::string& uuid);

    // One table for the whole process, created empty on first use; the running game adds nothing to it.
    static std::map<std::string, Ref<SaveableEntity>>& globalLookup();
};

} // namespace Velmora::Saving
