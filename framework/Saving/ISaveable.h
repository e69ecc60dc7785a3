#pragma once

#include "engine/serialization/SaveDocument.h"

#include <string>
#include <string_view>
#include <typeinfo>

namespace Velmora::Saving {

// A component whose state goes into the save file. It sits on a scene object with a SaveableEntity, which
// gathers the states of every ISaveable component on that object (not its children).
//
// A component becomes saveable by deriving from Component and ISaveable and writing the three functions;
// StateAccess.h has the readers for RestoreState. RestoreState only stores values (apply them in Start): it
// runs during the creation steps, before other components may be ready. A state of the wrong kind is
// rejected by throwing (the readers throw StateError); the component then keeps its scene defaults and the
// rest of the save is still restored.
class ISaveable {
public:
    virtual ~ISaveable() = default;

    // One state value: an int32, a value record (see the registry of record types) or a list of strings.
    virtual Serialization::StateValue CaptureState() = 0;
    virtual void RestoreState(const Serialization::StateValue& state) = 0;

    // The key of this component's state in its entity's map: the class's full name, namespaces joined by
    // dots ("Velmora.Currency.CurrencyManager"), or the bare name outside any namespace ("PlayerMovement").
    // It is part of the file format: renaming the class must not change it silently. Tests compare it with
    // FullTypeName(typeid(component)).
    virtual std::string_view SaveKey() const = 0;
};

// The full name of a type in save-key form: "Velmora::Store::StoreUI" becomes "Velmora.Store.StoreUI".
std::string FullTypeName(const std::type_info& type);

} // namespace Velmora::Saving
