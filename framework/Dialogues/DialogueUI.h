#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace Velmora {
class Text;
}

namespace Velmora::Dialogues {

class Dialogue;
class DialogueNode;
class PlayerConversant;

// The conversation view, on its own scene object of the UI model. It must be active when the scene starts
// (its creation step subscribes it); it then hides itself while no conversation is in progress.
class DialogueUI : public Component {
public:
    Ref<Transform> choiceRoot;    // the choice list; carries a VerticalLayoutGroup and a RectTransform
    Prefab choiceTemplate;        // a Text, a Button and an Image among its descendants
    Ref<GameObject> answerHolder; // the answer box
    Ref<Text> answerText;
    std::string correctChoiceSprite;
    std::string wrongChoiceSprite;
    Ref<PlayerConversant> playerConversant; // found at creation

    // Shows the conversation's state. A run of other-party lines is walked in a loop, not by recursion;
    // a line shown earlier in the same run ends the walk (the conversation then ends as after a last line).
    void UpdateUI();

protected:
    void Awake() override;

private:
    void Refresh();
    void BuildChoiceList();
    void BuildChoice(const DialogueNode& choice);
    static Routine RebuildLayoutAtEndOfFrame(Ref<Transform> list);

    bool updating_ = false;
    bool updateAgain_ = false;
    std::unordered_set<const DialogueNode*> shownInRun_;
};

} // namespace Velmora::Dialogues
