#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Velmora {
class Canvas;
class GameObject;
} // namespace Velmora

// Keeps a canvas out of sight while any of the panels shows: the start banner never lies over an office
// panel, for a game that starts with the player standing in an office.
class YieldToPanels : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Canvas> canvas;                  // set in the scene
    std::vector<Velmora::Ref<Velmora::GameObject>> panels; // set in the scene

protected:
    void Awake() override;
    void LateUpdate() override;
};
