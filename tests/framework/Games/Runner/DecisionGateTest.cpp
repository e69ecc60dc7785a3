/*
 * Checks runner gates that change a number, show the operation as a label and remove themselves
 * with their rivals. Label and picture are filled in when the gate wakes and again by the setters,
 * which also limit the shown amount. Destroying a gate clears the children of its grandparent, or
 * just the gate when there is no grandparent.
 */
#include "framework/Games/Runner/DecisionGates/DecisionGate.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

using namespace Velmora;
using Velmora::Games::Runner::DecisionGates::DecisionGate;
using Velmora::Games::Runner::DecisionGates::MathOperation;

namespace {

class DecisionGateTest : public Testing::SceneFixture {
protected:
    // Guards have to nest: the label test holds its own around this call, so the gate wakes only
    // after that test has also set image and gateSprite.
    DecisionGate& MakeGate(GameObject& go, MathOperation op, int amount) {
        auto guard = scene().DeferAwake();
        auto& gate = go.AddComponent<DecisionGate>();
        gate.mathOperation = op;
        gate.gateAmount = amount;
        gate.gateText = &Make("label", {}, &go.transform()).AddComponent<Text>();
        return gate;
    }
};

TEST_F(DecisionGateTest, EachOperationChangesTheValue) {
    struct Case {
        MathOperation op;
        int amount;
        float in, out;
    };
    // Results are not held at zero: 2 - 3 gives -1. The last row casts a value outside the
    // enumerators, for which the result is 0 rather than the unchanged input.
    const Case cases[] = {
        {MathOperation::Addition, 4, 1.5f, 5.5f},
        {MathOperation::Subtraction, 3, 2.0f, -1.0f},
        {MathOperation::Multiplication, 2, 1.5f, 3.0f},
        {static_cast<MathOperation>(7), 5, 9.0f, 0.0f},
    };
    for (const Case& c : cases) {
        auto& gate = MakeGate(Make("gate"), c.op, c.amount);
        EXPECT_FLOAT_EQ(gate.GetNewValue(c.in), c.out) << static_cast<int>(c.op);
    }
}

TEST_F(DecisionGateTest, TheLabelAndPictureAreSetAtCreationAndBySetters) {
    auto guard = std::make_unique<Scene::AwakeGuard>(scene().DeferAwake());
    GameObject& go = Make("gate");
    auto& image = Make("picture", {}, &go.transform()).AddComponent<Image>();
    auto& gate = MakeGate(go, MathOperation::Multiplication, 2);
    gate.image = &image;
    gate.gateSprite = "gate_blue";
    guard.reset();
    EXPECT_EQ(gate.gateText->text, "x2");
    EXPECT_EQ(image.sprite, "gate_blue");

    gate.SetMathOperation(MathOperation::Subtraction);
    gate.SetGateAmount(5);
    EXPECT_EQ(gate.gateText->text, "-5");
    // The amount is limited to 1 to 100, so 500 shows as 100 and the 0 below as 1.
    gate.SetGateAmount(500);
    EXPECT_EQ(gate.gateText->text, "-100");
    gate.SetGateAmount(0);
    EXPECT_EQ(gate.gateText->text, "-1");
    gate.SetMathOperation(MathOperation::Addition);
    EXPECT_EQ(gate.gateText->text, "+1");
    // An unknown operation has no sign, so the bare number is left.
    gate.SetMathOperation(static_cast<MathOperation>(9));
    EXPECT_EQ(gate.gateText->text, "1");
    gate.SetGateSprite("gate_red");
    EXPECT_EQ(image.sprite, "gate_red");
}

TEST_F(DecisionGateTest, TheChosenGateRemovesItsWholeGroup) {
    GameObject& group = Make("group");
    GameObject& holderA = Make("holderA", {}, &group.transform());
    GameObject& holderB = Make("holderB", {}, &group.transform());
    GameObject& outside = Make("outside");
    auto& chosen = MakeGate(Make("gateA", {}, &holderA.transform()), MathOperation::Addition, 1);
    MakeGate(Make("gateB", {}, &holderB.transform()), MathOperation::Subtraction, 1);
    // A Ref turns false once its object is gone, which a plain pointer could not show.
    Ref<GameObject> a(&holderA), b(&holderB), g(&group), o(&outside), self(&chosen.gameObject());
    chosen.Destroy();
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(self);
    EXPECT_TRUE(g);
    // The group stays but is emptied, and with holderB the other gate goes too.
    EXPECT_EQ(group.transform().childCount(), 0u);
    EXPECT_TRUE(o);
}

TEST_F(DecisionGateTest, AGateWithoutAGrandparentRemovesOnlyItself) {
    GameObject& holder = Make("holder");
    GameObject& sibling = Make("sibling", {}, &holder.transform());
    // nested has a parent but no grandparent; top has neither.
    auto& nested = MakeGate(Make("gate", {}, &holder.transform()), MathOperation::Addition, 1);
    auto& top = MakeGate(Make("top"), MathOperation::Addition, 1);
    Ref<GameObject> h(&holder), s(&sibling), n(&nested.gameObject()), t(&top.gameObject());
    nested.Destroy();
    top.Destroy();
    Frames(1);
    EXPECT_FALSE(n);
    EXPECT_FALSE(t);
    EXPECT_TRUE(h);
    EXPECT_TRUE(s);
}

} // namespace
