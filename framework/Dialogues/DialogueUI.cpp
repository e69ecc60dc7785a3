/*
 * Shows the conversation held by the PlayerConversant and also drives it forward. An update event
 * leads to UpdateUI, which runs Refresh: it hides the view when idle, lists the choices while the
 * player is choosing, and otherwise writes the current line and at once calls Next or starts the
 * quit routine. A clicked choice hands its node back to the conversant, which moves on and so
 * brings about the next refresh.
 */
#include "framework/Dialogues/DialogueUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Dialogues/PlayerConversant.h"

namespace Velmora::Dialogues {

void DialogueUI::Awake() {
    playerConversant = scene().FindObjectOfType<PlayerConversant>(true);
    if (PlayerConversant* conversant = playerConversant.Get()) {
        Listen(conversant->onConversationUpdated, [this] { UpdateUI(); });
        Listen(conversant->onQuit, [this] {
            if (Text* text = answerText.Get()) text->SetText({});
        });
    }
    // The events report only later changes, so the state at creation is drawn by hand; with no
    // conversation this hides the object.
    UpdateUI();
}

void DialogueUI::UpdateUI() {
    // Next() raises onConversationUpdated again from inside a refresh: note it and loop here instead.
    if (updating_) {
        // The running Refresh finishes first and the outer loop then draws again. For lines A, B:
        // pass one writes A and Next moves to B, pass two writes B.
        updateAgain_ = true;
        return;
    }
    updating_ = true;
    do {
        // Cleared before Refresh, not after it, or a request raised from inside would be lost.
        updateAgain_ = false;
        Refresh();
    } while (updateAgain_);
    updating_ = false;
}

void DialogueUI::Refresh() {
    PlayerConversant* conversant = playerConversant.Get();
    const bool active = conversant && conversant->IsActive();
    gameObject().SetActive(active);
    if (!active) {
        // These pointers may outlive their nodes once the conversation is released; a new node at
        // a reused address would then count as already shown.
        shownInRun_.clear();
        return;
    }
    if (Transform* list = choiceRoot.Get()) list->gameObject().SetActive(conversant->IsChoosing());
    if (conversant->IsChoosing()) {
        // A choice ends the run, so a conversation may come back to an earlier line through the
        // player's answers without being taken for a loop.
        shownInRun_.clear();
        BuildChoiceList();
        return;
    }
    const std::string line = conversant->GetText();
    if (Text* text = answerText.Get()) text->SetText(line);
    if (GameObject* holder = answerHolder.Get()) holder->SetActive(!line.empty());
    // insert reports false in second for a node already in the set. With A leading to B and B back
    // to A, the third pass finds A again and quits instead of walking on for ever.
    const bool looped = !shownInRun_.insert(conversant->currentNode()).second;
    if (!looped && conversant->HasNext()) {
        conversant->Next();
    } else {
        shownInRun_.clear();
        StartRoutine(conversant->Quit());
    }
}

void DialogueUI::BuildChoiceList() {
    Transform* list = choiceRoot.Get();
    PlayerConversant* conversant = playerConversant.Get();
    if (!list || !conversant) return;
    // Hidden at once as well, so the new list is the only one laid out before the old one is gone.
    for (Transform* child : std::vector<Transform*>(list->children())) {
        child->gameObject().SetActive(false);
        scene().Destroy(child->gameObject());
    }
    for (const DialogueNode* choice : conversant->GetChoices())
        BuildChoice(*choice);
    // Passes the Ref rather than the list pointer, because the list may be destroyed before the
    // frame ends.
    StartRoutine(RebuildLayoutAtEndOfFrame(choiceRoot));
}

// BuildChoiceList has checked choiceRoot and playerConversant, which are used here unchecked.
// Choices A, B, C with B correct end up as B, A, C; of two correct ones the later comes first, as
// each is put at index 0.
void DialogueUI::BuildChoice(const DialogueNode& choice) {
    if (!choiceTemplate) return;
    Transform* list = choiceRoot.Get();
    GameObject& item = scene().Instantiate(choiceTemplate, list);
    if (Text* text = item.GetComponentInChildren<Text>(true)) text->SetText(choice.Text());
    // The correct path goes first, every other choice last.
    if (choice.IsCorrectPath())
        item.transform().SetSiblingIndex(0);
    else
        item.transform().SetSiblingIndex(static_cast<int>(list->childCount()) - 1);
    if (Image* image = item.GetComponentInChildren<Image>(true))
        image->sprite = choice.IsCorrectPath() ? correctChoiceSprite : wrongChoiceSprite;
    if (Button* button = item.GetComponentInChildren<Button>(true)) {
        // The button dies with its choice; the conversation keeps the node alive while it is in progress.
        button->onClick.AddListener(
            [conversant = playerConversant, dialogue = playerConversant->currentDialogue(), node = &choice] {
                // The listener holds its own shared_ptr copy of the dialogue, so node stays valid
                // as long as the listener does. The comparison drops a click that arrives after
                // the conversation has ended or another dialogue has taken its place.
                PlayerConversant* c = conversant.Get();
                if (c && c->currentDialogue() == dialogue) c->SelectChoice(node);
            });
    }
}

Routine DialogueUI::RebuildLayoutAtEndOfFrame(Ref<Transform> list) {
    co_await Wait::EndOfFrame();
    if (Transform* t = list.Get())
        if (auto* rect = t->gameObject().GetComponent<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

} // namespace Velmora::Dialogues
