#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {
class Collider;
class Transform;
} // namespace Velmora

class Worker;

// Throws away the top item of any worker standing still inside, once per the worker's drop cooldown: the
// item jumps to productHolder and is destroyed when it lands. A worker walking through loses nothing.
class GarbageBin : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform> productHolder; // set in the scene: where discarded items jump to

    void DiscardProducts(Worker& worker);
    // The player counts as moving while its stick is deflected, staff while their mover walks.
    static bool IsMoving(const Worker& worker);

protected:
    void OnTriggerStay(Velmora::Collider& other) override;
};
