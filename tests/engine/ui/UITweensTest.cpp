#include "engine/ui/UITweens.h"

#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;

namespace {

using UITweensTest = Testing::SceneFixture;

TEST_F(UITweensTest, CounterShowsFormattedNumbersAndEndsExactlyOnTheLastOne) {
    Text& text = Make("balance").AddComponent<Text>();
    std::vector<std::string> shown;
    Tweens::Counter(text, 200, 50, 1.5f, [](int v) { return "$" + std::to_string(v); }).OnUpdate([&] {
        if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
    });
    Frames(91, 1.0f / 60.0f);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "$50");
    EXPECT_GT(shown.size(), 20u); // counted through the numbers on the way
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(std::stoi(shown[i].substr(1)), std::stoi(shown[i - 1].substr(1)));
}

TEST_F(UITweensTest, TypingRevealsCharactersWholeTagsAndCodePoints) {
    Text& text = Make("bubble").AddComponent<Text>();
    text.text = "old";
    Tweens::TypeText(text, "<b>a\xC3\xA9</b>!", 1.0f).SetEase(Ease::Linear);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        Frames(1, 0.25f);
        shown.push_back(text.text);
    }
    // Three visible characters over four frames: the old text is gone at once, and no frame shows half a tag
    // or half of the two-byte e-acute.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "<b>a", "<b>a\xC3\xA9", "<b>a\xC3\xA9</b>!"}));
}

TEST_F(UITweensTest, FillAndFadeTweensEndOnTheirTargetsAndStopWithTheComponent) {
    GameObject& go = Make("spot");
    Image& image = go.AddComponent<Image>();
    image.SetFillAmount(0.0f);
    Tweens::Fill(image, 2.0f, 0.5f); // beyond 1: the image clamps
    Tweens::Fade(image, 0.0f, 0.5f);
    Frames(2, 0.25f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    EXPECT_EQ(image.color, glm::vec4(1, 1, 1, 0));

    Text& label = go.AddComponent<Text>();
    Tweens::Counter(label, 0, 100, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(label));
    scene().Destroy(go);
    Frames(8, 0.25f); // no crash, and the tween is gone with its target
    EXPECT_EQ(scene().FindObjectOfType<Text>(true), nullptr);
}

} // namespace
