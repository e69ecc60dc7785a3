/*
 * Plays whole conversations through the view and checks what the player would see. Starting one on
 * the non-player side makes the player's conversant walk from line to line until it meets a choice
 * or a line with nothing after it. The view shows the latest line and builds one button per
 * choice, and a click continues the walk from there. A conversation that has run out stays up for
 * about a second before it quits, so many tests wait just short of that and then just past it.
 */
#include "framework/Dialogues/DialogueUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Dialogues/AIConversant.h"
#include "framework/Dialogues/PlayerConversant.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace Velmora;
using namespace Velmora::Dialogues;

namespace {

// What the player sees of one choice: its label and the sprite marking it as correct or wrong. The
// defaulted comparison lets whole lists be compared at once.
struct Shown {
    std::string text;
    std::string sprite;
    bool operator==(const Shown&) const = default;
};

class DialogueUITest : public Testing::SceneFixture {
protected:
    DialogueUITest() {
        // Keeps the components asleep until the constructor ends, so the view wakes with its
        // answer box, choice list and template already assigned.
        auto guard = scene().DeferAwake();
        conversant = &Make("player").AddComponent<PlayerConversant>();
        npc = &Make("npc").AddComponent<AIConversant>();
        GameObject& canvas = Make("canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        view = &Make("view", {}, &canvas.transform());
        view->AddComponent<RectTransform>();
        ui = &view->AddComponent<DialogueUI>();
        GameObject& answer = Make("answer", {}, &view->transform());
        answer.AddComponent<RectTransform>();
        ui->answerHolder = &answer;
        ui->answerText = &answer.AddComponent<Text>();
        GameObject& list = Make("choices", {}, &view->transform());
        list.AddComponent<RectTransform>();
        list.AddComponent<VerticalLayoutGroup>();
        ui->choiceRoot = &list.transform();
        ui->correctChoiceSprite = "correct";
        ui->wrongChoiceSprite = "wrong";
        // Called to build a fresh item for a choice. Choices and Pick rely on this shape: image
        // and button on the item itself, text on a child.
        ui->choiceTemplate = [](Scene& s) -> GameObject& {
            GameObject& item = s.CreateObject("choice");
            item.AddComponent<RectTransform>();
            item.AddComponent<Image>();
            item.AddComponent<Button>();
            GameObject& label = s.CreateObject("label", &item.transform());
            label.AddComponent<RectTransform>();
            label.AddComponent<Text>();
            return item;
        };
    }

    void Talk(const std::string& json) {
        npc->dialogue = Dialogue::Parse(json, "test");
        // The walk and the refresh of the view are done when this returns, so tests can read the
        // texts without running a frame.
        npc->StartConversation();
    }
    std::string Answer() const { return ui->answerText->text; }
    bool AnswerShown() const { return ui->answerHolder->activeSelf(); }
    std::vector<GameObject*> ChoiceObjects() const {
        std::vector<GameObject*> out;
        for (Transform* t : ui->choiceRoot->children())
            if (t->gameObject().activeSelf()) out.push_back(&t->gameObject());
        return out;
    }
    std::vector<Shown> Choices() const {
        std::vector<Shown> out;
        for (GameObject* go : ChoiceObjects())
            out.push_back({go->GetComponentInChildren<Text>()->text, go->GetComponent<Image>()->sprite});
        return out;
    }
    // The index counts choices in screen order, not in the order of the data. at() throws when
    // there are too few, so a missing choice fails the test cleanly.
    void Pick(std::size_t index) { ChoiceObjects().at(index)->GetComponent<Button>()->Click(); }

    PlayerConversant* conversant;
    AIConversant* npc;
    GameObject* view;
    DialogueUI* ui;
};

TEST_F(DialogueUITest, TheViewIsHiddenUntilAConversationStarts) {
    EXPECT_FALSE(view->activeSelf());
    // The fixture never sets this reference; the view has to find the player's conversant by
    // itself.
    EXPECT_EQ(ui->playerConversant.Get(), conversant);
}

TEST_F(DialogueUITest, ALineWithoutChildrenIsShownThenTheConversationEndsSecondsToQuitLater) {
    Testing::EventWatcher<> quit(conversant->onQuit);
    Talk(R"({"nodes": [{"name": "root", "text": "Welcome!"}]})");
    EXPECT_TRUE(view->activeSelf());
    EXPECT_EQ(Answer(), "Welcome!");
    EXPECT_TRUE(AnswerShown());
    // 0.9 seconds is still within the delay, and 0.9 + 0.2 = 1.1 is past it.
    Seconds(0.9f);
    EXPECT_TRUE(conversant->IsActive());
    Seconds(0.2f);
    EXPECT_FALSE(conversant->IsActive());
    EXPECT_FALSE(view->activeSelf());
    EXPECT_EQ(quit.count(), 1u);
    EXPECT_EQ(Answer(), ""); // emptied on quit
}

TEST_F(DialogueUITest, ChoicesListTheCorrectPathFirstAndAPickLeadsToItsAnswer) {
    Talk(R"({"nodes": [
        {"name": "root", "text": "Which cup?", "children": ["small", "large"]},
        {"name": "small", "isPlayerSpeaking": true, "text": "Small", "children": ["sorry"]},
        {"name": "large", "isPlayerSpeaking": true, "isCorrectPath": true, "text": "Large", "children": ["great"]},
        {"name": "sorry", "text": "We are out of small ones."},
        {"name": "great", "text": "Coming right up."}
    ]})");
    EXPECT_TRUE(conversant->IsChoosing());
    EXPECT_EQ(Answer(), "Which cup?"); // the last line before the branch stays
    EXPECT_EQ(Choices(), (std::vector<Shown>{{"Large", "correct"}, {"Small", "wrong"}}));
    // "Large" was moved to the front as the correct path, so index 1 is "Small", whose answer is
    // "sorry".
    Pick(1);
    EXPECT_FALSE(conversant->IsChoosing());
    EXPECT_EQ(conversant->currentNode()->name, "sorry");
    EXPECT_EQ(Answer(), "We are out of small ones.");
    EXPECT_FALSE(ui->choiceRoot->gameObject().activeSelf());
    Seconds(1.1f);
    EXPECT_FALSE(conversant->IsActive());
}

TEST_F(DialogueUITest, PickingAChoiceWithoutChildrenEndsTheConversation) {
    Talk(R"({"nodes": [{"name": "root", "text": "Bye?", "children": ["bye"]},
                       {"name": "bye", "isPlayerSpeaking": true, "text": "Bye"}]})");
    // The picked choice has nothing after it, so the delay before quitting runs from this click.
    Pick(0);
    Seconds(0.9f);
    EXPECT_TRUE(conversant->IsActive());
    Seconds(0.2f);
    EXPECT_FALSE(conversant->IsActive());
}

TEST_F(DialogueUITest, OneOfSeveralAnswersIsPickedAndFurtherChoicesReplaceTheOldList) {
    Talk(R"({"nodes": [
        {"name": "root", "text": "Hi", "children": ["go"]},
        {"name": "go", "isPlayerSpeaking": true, "text": "Go on", "children": ["a", "b"]},
        {"name": "a", "text": "A", "children": ["again"]},
        {"name": "b", "text": "B", "children": ["again"]},
        {"name": "again", "isPlayerSpeaking": true, "text": "Again"}
    ]})");
    Pick(0);
    // Either answer will do, since both lead to "again" and the checks below hold for both.
    EXPECT_TRUE(Answer() == "A" || Answer() == "B") << Answer();
    EXPECT_EQ(Choices(), (std::vector<Shown>{{"Again", "wrong"}}));
    // The old button is only hidden at first; the frame has to end before it leaves the child
    // list.
    Frames(1);
    EXPECT_EQ(ui->choiceRoot->childCount(), 1u); // the old choice is gone
}

TEST_F(DialogueUITest, AnEmptyLineHidesTheAnswerBox) {
    Talk(R"({"nodes": [{"name": "root", "text": ""}]})");
    EXPECT_TRUE(view->activeSelf());
    EXPECT_FALSE(AnswerShown());
}

TEST_F(DialogueUITest, LinesThatLoopBackWithoutAChoiceStopAtTheLineAlreadyShown) {
    Talk(R"({"nodes": [{"name": "a", "text": "A", "children": ["b"]},
                       {"name": "b", "text": "B", "children": ["a"]}]})");
    // The walk goes from a to b and back to a, which was already shown, so it stops there and
    // quits after the usual delay. Without that stop it would go round for ever.
    EXPECT_EQ(conversant->currentNode()->name, "a");
    EXPECT_EQ(Answer(), "A");
    Seconds(1.1f);
    EXPECT_FALSE(conversant->IsActive());
}

TEST_F(DialogueUITest, ALongRunOfLinesIsWalkedWithoutRecursion) {
    // Deep enough to overflow the stack if each line re-entered the refresh.
    constexpr int kLines = 50000;
    nlohmann::json nodes = nlohmann::json::array();
    for (int i = 0; i < kLines; ++i) {
        nlohmann::json node = {{"name", "n" + std::to_string(i)}, {"text", "line " + std::to_string(i)}};
        // The last node gets no children, so the walk ends at index 50000 - 1 = 49999, the line
        // expected below.
        if (i + 1 < kLines) node["children"] = {"n" + std::to_string(i + 1)};
        nodes.push_back(std::move(node));
    }
    auto d = Dialogue::FromJson({{"nodes", nodes}}, "long");
    npc->dialogue = d;
    npc->StartConversation();
    EXPECT_EQ(Answer(), "line 49999");
}

TEST_F(DialogueUITest, AQuitStillPendingDoesNotEndTheNextConversation) {
    Talk(R"({"nodes": [{"name": "root", "text": "One"}]})");
    // The first conversation has about half a second left before it quits when the second one
    // starts.
    Seconds(0.5f);
    Talk(R"({"nodes": [{"name": "root", "text": "Two", "children": ["ok"]},
                       {"name": "ok", "isPlayerSpeaking": true, "text": "OK"}]})");
    // Now 0.5 + 0.7 = 1.2 seconds after the first start, past its quit time. The second
    // conversation waits on a choice and has no quit of its own, so only a leftover one could have
    // ended it.
    Seconds(0.7f);
    EXPECT_TRUE(conversant->IsActive());
    EXPECT_EQ(Answer(), "Two");
}

} // namespace
