#pragma once

#include "engine/core/Component.h"

namespace Velmora {
class Collider;
}

// The trigger at the shop's exit: removes a leaving customer that walks into it; anyone else passes.
class ExitPosition : public Velmora::Component {
protected:
    void OnTriggerEnter(Velmora::Collider& other) override;
};
