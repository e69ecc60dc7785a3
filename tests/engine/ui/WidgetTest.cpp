/*
 * Checks two widget rules directly on components, without running a frame: the range of an image's
 * fill amount, and the conditions under which a button accepts a click.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/SceneFixture.h"

#include <cmath>

using namespace Velmora;

namespace {

using WidgetTest = Testing::SceneFixture;

TEST_F(WidgetTest, FillAmountIsClampedToZeroOne) {
    Image& image = Make("bar").AddComponent<Image>();
    EXPECT_EQ(image.fillAmount(), 1.0f);
    // NaN needs its own case because it fails every ordered comparison, so a plain min/max clamp
    // may let it through; it must end as 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_EQ(image.fillAmount(), out) << in;
    }
}

TEST_F(WidgetTest, ButtonClicksOnlyWhenInteractableEnabledAndActive) {
    GameObject& go = Make("button");
    Button& button = go.AddComponent<Button>();
    Testing::EventWatcher<> clicks(button.onClick);
    EXPECT_TRUE(button.Click());
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    button.SetEnabled(false);
    EXPECT_FALSE(button.Click());
    button.SetEnabled(true);
    go.SetActive(false);
    EXPECT_FALSE(button.Click());
    go.SetActive(true);
    EXPECT_TRUE(button.Click());
    // Each condition is restored before the next is broken, so each refusal has one cause; only
    // the first and last clicks raise the event.
    EXPECT_EQ(clicks.count(), 2u);
}

} // namespace
