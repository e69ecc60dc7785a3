/*
 * Keeps the conversation in progress as a dialogue, a current node and a choosing flag, and moves
 * through it. StartDialogue goes to the root, Next offers choices or steps to an answer,
 * SelectChoice continues from the picked node, and the routine made by Quit clears the state after
 * a delay. Listeners may call back in from an update event, so the state is complete before it is
 * raised.
 */
#include "framework/Dialogues/PlayerConversant.h"

#include "engine/core/Random.h"

namespace Velmora::Dialogues {

void PlayerConversant::StartDialogue(std::shared_ptr<const Dialogue> newDialogue) {
    if (!newDialogue || !newDialogue->GetRootNode()) return;
    // A quit routine made for conversation 1 finds 2 here after its wait and gives up.
    ++conversation_;
    currentDialogue_ = std::move(newDialogue);
    currentNode_ = currentDialogue_->GetRootNode();
    isChoosing_ = false;
    onConversationUpdated.Raise();
}

std::string PlayerConversant::GetText() const {
    return currentNode_ ? currentNode_->Text() : std::string();
}

std::vector<const DialogueNode*> PlayerConversant::GetChoices() const {
    if (!currentDialogue_ || !currentNode_) return {};
    return currentDialogue_->GetPlayerChildren(*currentNode_);
}

bool PlayerConversant::HasNext() const {
    if (!currentDialogue_ || !currentNode_) return false;
    // Child names that match no node do not count, so a node with only such names is a last line.
    auto children = currentDialogue_->GetAllChildNodes(*currentNode_);
    return children.begin() != children.end();
}

void PlayerConversant::Next() {
    if (!currentDialogue_ || !currentNode_) return;
    // One player child is enough: other-party children beside it are passed over.
    if (!currentDialogue_->GetPlayerChildren(*currentNode_).empty()) {
        isChoosing_ = true;
    } else {
        const std::vector<const DialogueNode*> answers = currentDialogue_->GetAIChildren(*currentNode_);
        if (!answers.empty())
            currentNode_ =
                answers[static_cast<std::size_t>(random().Range(0, static_cast<int>(answers.size())))];
    }
    onConversationUpdated.Raise();
}

void PlayerConversant::SelectChoice(const DialogueNode* chosenNode) {
    if (!currentDialogue_ || !chosenNode) return;
    currentNode_ = chosenNode;
    // Reset before Next, which sets it again if the chosen node has player children itself.
    isChoosing_ = false;
    if (HasNext())
        Next();
    else
        StartRoutine(Quit());
}

Routine PlayerConversant::Quit() {
    // conversation_ is copied now, not after the wait, which ties the routine to the present
    // conversation.
    return QuitAfter(Ref<PlayerConversant>(this), secondsToQuit, conversation_);
}

Routine PlayerConversant::QuitAfter(Ref<PlayerConversant> self, float seconds, unsigned conversation) {
    co_await Wait::Seconds(seconds);
    PlayerConversant* conversant = self.Get();
    if (!conversant || conversant->conversation_ != conversation || !conversant->IsActive()) co_return;
    conversant->currentDialogue_.reset();
    conversant->currentNode_ = nullptr;
    conversant->isChoosing_ = false;
    conversant->onConversationUpdated.Raise();
    // Checked again, as a listener of the update may have destroyed this component.
    if (self) self->onQuit.Raise();
}

} // namespace Velmora::Dialogues
