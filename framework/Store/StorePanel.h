#pragma once

#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace Velmora {
class Button;
class Transform;
} // namespace Velmora

namespace Velmora::Store {

class StoreData;
class StoreUI;

// The store's look, made in code: an item row template and the panel around the list.
Prefab StoreItemTemplate();

struct StorePanel {
    StoreUI* store = nullptr;      // on an always-active object with a SaveableEntity and an AudioSource
    GameObject* panel = nullptr;   // the visible panel, built hidden; shown and hidden by the scene
    Button* closeButton = nullptr; // hides the panel
};

// Builds the store under `canvas` (a screen canvas's transform). `saveId` keys the store in the save file.
StorePanel BuildStorePanel(Scene& scene, Transform& canvas, std::shared_ptr<const StoreData> data,
                           const std::string& saveId);

} // namespace Velmora::Store
