#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Velmora::SDK {

// The start-up hook of the publisher's services: raises onInitialized once, before the first frame. It
// starts no service itself.
class SDKInitializer : public Component {
public:
    Event<> onInitialized;

protected:
    void Start() override { onInitialized.Raise(); }
};

} // namespace Velmora::SDK
