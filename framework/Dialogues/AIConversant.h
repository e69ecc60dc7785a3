#pragma once

#include "engine/core/Component.h"
#include "framework/Dialogues/Dialogue.h"

#include <memory>

namespace Velmora::Dialogues {

// The other party of a conversation. Scene-bound events (a button, a trigger) call StartConversation.
class AIConversant : public Component {
public:
    std::shared_ptr<const Dialogue> dialogue; // set in the scene

    // Starts `dialogue` on the scene's single PlayerConversant; without one it logs an error and does
    // nothing.
    void StartConversation();
};

} // namespace Velmora::Dialogues
