#include "framework/Dialogues/PlayerConversant.h"

#include "engine/core/Random.h"

namespace Velmora::Dialogues {

void PlayerConversant::StartDialogue(std::shared_ptr<const Dialogue> newDialogue) {
    if (!newDialogue || !newDialogue->GetRootNode()) return;
    ++conversation_;
    currentDialogue = std::move(newDialogue);
    currentNode = currentDialogue->GetRootNode();
    isChoosing = false;
    onConversationUpdated.Raise();
}

std::string PlayerConversant::GetText() const {
    return currentNode ? currentNode->Text() : std::string();
}

std::vector<const DialogueNode*> PlayerConversant::GetChoices() const {
    if (!currentDialogue || !currentNode) return {};
    return currentDialogue->GetPlayerChildren(*currentNode);
}

bool PlayerConversant::HasNext() const {
    if (!currentDialogue || !currentNode) return false;
    auto children = currentDialogue->GetAllChildNodes(*currentNode);
    return children.begin() != children.end();
}

void PlayerConversant::Next() {
    if (!currentDialogue || !currentNode) return;
    if (!currentDialogue->GetPlayerChildren(*currentNode).empty()) {
        isChoosing = true;
    } else {
        const std::vector<const DialogueNode*> answers = currentDialogue->GetAIChildren(*currentNode);
        if (!answers.empty())
            currentNode =
                answers[static_cast<std::size_t>(random().Range(0, static_cast<int>(answers.size())))];
    }
    onConversationUpdated.Raise();
}

void PlayerConversant::SelectChoice(const DialogueNode* chosenNode) {
    if (!currentDialogue || !chosenNode) return;
    currentNode = chosenNode;
    isChoosing = false;
    if (HasNext())
        Next();
    else
        StartRoutine(Quit());
}

Routine PlayerConversant::Quit() {
    return QuitAfter(Ref<PlayerConversant>(this), secondsToQuit, conversation_);
}

Routine PlayerConversant::QuitAfter(Ref<PlayerConversant> self, float seconds, unsigned conversation) {
    co_await Wait::Seconds(seconds);
    PlayerConversant* conversant = self.Get();
    if (!conversant || conversant->conversation_ != conversation || !conversant->IsActive()) co_return;
    conversant->currentDialogue.reset();
    conversant->currentNode = nullptr;
    conversant->isChoosing = false;
    conversant->onConversationUpdated.Raise();
    if (self) self->onQuit.Raise();
}

} // namespace Velmora::Dialogues
