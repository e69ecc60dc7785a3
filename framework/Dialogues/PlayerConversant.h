#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/Dialogues/Dialogue.h"

#include <memory>
#include <string>
#include <vector>

namespace Velmora::Dialogues {

// The player's side of a conversation: the scene's single holder of the conversation in progress.
class PlayerConversant : public Component {
public:
    float secondsToQuit = 1.0f;    // game seconds between the last line and the end
    Event<> onConversationUpdated; // every change of the conversation
    Event<> onQuit;                // after a conversation has ended (after its last onConversationUpdated)

    // A dialogue without nodes is ignored.
    void StartDialogue(std::shared_ptr<const Dialogue> newDialogue);
    const std::shared_ptr<const Dialogue>& currentDialogue() const {
        return currentDialogue_;
    }                                                                // none when idle
    const DialogueNode* currentNode() const { return currentNode_; } // a node of currentDialogue, or null
    bool IsActive() const { return currentDialogue_ != nullptr; }
    bool IsChoosing() const { return isChoosing_; }
    std::string GetText() const; // empty without a current node
    std::vector<const DialogueNode*> GetChoices() const;
    bool HasNext() const;
    // Offers the choices when the current node has player children, else moves to one of its other-party
    // children picked at random (the scene's generator). Raises onConversationUpdated either way.
    void Next();
    // chosenNode must belong to currentDialogue.
    void SelectChoice(const DialogueNode* chosenNode);
    // Waits secondsToQuit, then ends the conversation. It ends only the conversation that was in progress
    // when the routine was made, so a quit still pending never cuts short a conversation started after it.
    // The routine holds a Ref to this component: start it on any component.
    Routine Quit();

private:
    static Routine QuitAfter(Ref<PlayerConversant> self, float seconds, unsigned conversation);
    std::shared_ptr<const Dialogue> currentDialogue_;
    const DialogueNode* currentNode_ = nullptr;
    bool isChoosing_ = false;
    unsigned conversation_ = 0; // counts StartDialogue calls
};

} // namespace Velmora::Dialogues
