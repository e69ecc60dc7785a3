/*
 * Gathers and hands back the saved states of the ISaveable components on one object, keyed by
 * SaveKey. It also checks identifiers against a lookup shared by all entities.
 */
#include "framework/Saving/SaveableEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Saving/ISaveable.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace Velmora::Saving {

Serialization::EntityState SaveableEntity::CaptureState() {
    Serialization::EntityState state;
    // Two components with the same key would share one entry, and the later one's state would
    // replace the earlier's.
    for (ISaveable* saveable : gameObject().GetComponents<ISaveable>())
        state.insert_or_assign(std::string(saveable->SaveKey()), saveable->CaptureState());
    return state;
}

void SaveableEntity::RestoreState(const Serialization::EntityState& state) {
    if (state.unreadable) {
        Log::Error("save: entity '" + uniqueIdentifier + "' cannot be read (" + state.unreadable->problem +
                   "); it keeps its scene values");
        return;
    }
    const std::vector<ISaveable*> saveables = gameObject().GetComponents<ISaveable>();
    for (ISaveable* saveable : saveables) {
        auto it = state.find(std::string(saveable->SaveKey()));
        // A component without a saved state is left alone and keeps its scene values.
        if (it == state.end()) continue;
        const std::string where = "save: entity '" + uniqueIdentifier + "', component " + it->first + ": ";
        // Caught per component, so one rejected state doesn't stop the others from being restored.
        try {
            saveable->RestoreState(it->second);
        } catch (const std::exception& e) {
            Log::Error(where + e.what() + "; it keeps its scene values");
        } catch (...) {
            Log::Error(where + "its state was rejected; it keeps its scene values");
        }
    }
    std::string unknown;
    for (const auto& entry : state) {
        const bool known = std::any_of(saveables.begin(), saveables.end(),
                                       [&](ISaveable* s) { return s->SaveKey() == entry.first; });
        if (!known) unknown += (unknown.empty() ? "" : ", ") + entry.first;
    }
    if (!unknown.empty())
        Log::Info("save: entity '" + uniqueIdentifier + "' has no component for " + unknown +
                  "; kept in the file as it is");
}

// Tells whether this entity may use the identifier, without registering it. An entry is stale, and
// is erased, when its holder is gone, is being destroyed or now has another identifier: if the
// holder of "a" was changed to "b", "a" is free again.
bool SaveableEntity::IsUnique(const std::string& uuid) {
    auto& lookup = globalLookup();
    auto it = lookup.find(uuid);
    if (it == lookup.end()) return true;
    SaveableEntity* holder = it->second.Get();
    if (holder == this) return true;
    if (!holder || holder->isBeingDestroyed() || holder->uniqueIdentifier != uuid) {
        lookup.erase(it);
        return true;
    }
    return false;
}

std::map<std::string, Ref<SaveableEntity>>& SaveableEntity::globalLookup() {
    // Created on first use and kept until the program ends, so entries can outlast their entities;
    // hence the stale check in IsUnique.
    static std::map<std::string, Ref<SaveableEntity>> lookup;
    return lookup;
}

} // namespace Velmora::Saving
