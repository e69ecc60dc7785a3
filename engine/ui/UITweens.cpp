/*
 * Builds tweens by handing To a getter, a setter and an end value for one property of a UI
 * component. The callbacks hold a Ref to the component and test it before use, so a late call
 * after deletion does nothing. TypeText and Counter also share small heap state that remembers
 * what was last shown, which avoids rewriting the string on steps that change nothing visible.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Scene.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Velmora::Tweens {

namespace {

// Byte offsets at which the first k visible characters end, for k = 0..count (the last is the whole text).
std::vector<std::size_t> RevealCuts(const std::string& s, bool richText) {
    // For "<b>Hi</b>" with richText the cuts are 0, 4 and 9: nothing, "<b>H", then the whole
    // string.
    std::vector<std::size_t> cuts{0};
    std::size_t i = 0;
    while (i < s.size()) {
        if (richText && s[i] == '<') {
            const std::size_t close = s.find('>', i);
            // A '<' that is never closed falls through and counts as an ordinary character.
            if (close != std::string::npos) {
                i = close + 1;
                continue;
            }
        }
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        // Keeps a sequence cut short at the end of the string from stepping past it.
        i = std::min(i + len, s.size());
        cuts.push_back(i);
    }
    // Text made only of tags has one cut, so it appears whole on the first step.
    cuts.back() = s.size(); // closing tags after the last character come with it
    return cuts;
}

} // namespace

Tween TypeText(Text& text, std::string endText, float duration) {
    struct State {
        std::string end;
        std::vector<std::size_t> cuts;
        float progress = 0.0f;
        // Matches no real count, so the first step writes even when k is 0 and clears the old
        // text.
        std::size_t shown = ~std::size_t{0};
    };
    auto state = std::make_shared<State>();
    // Must come before endText is moved from.
    state->cuts = RevealCuts(endText, text.richText);
    state->end = std::move(endText);
    Ref<Text> ref(text);
    return To(
        text.scene(), [state] { return state->progress; },
        [state, ref](float p) {
            state->progress = p;
            const std::size_t count = state->cuts.size() - 1;
            // The small bias keeps a product such as 2.99999 from flooring to 2. Clamping before
            // the cast covers p outside 0..1, since a negative float has no valid unsigned
            // conversion.
            const auto k = static_cast<std::size_t>(std::clamp(
                std::floor(p * static_cast<float>(count) + 1e-4f), 0.0f, static_cast<float>(count)));
            if (k == state->shown) return;
            state->shown = k;
            if (Text* t = ref.Get()) t->text.assign(state->end, 0, state->cuts[k]);
        },
        1.0f, duration, &text);
}

Tween Counter(Text& text, int from, int to, float duration, std::function<std::string(int)> format) {
    // One below the start, so the first value is shown; long long keeps the subtraction from
    // overflowing at the lowest int.
    auto last = std::make_shared<long long>(static_cast<long long>(from) - 1);
    Ref<Text> ref(text);
    return To(
        text.scene(), [from] { return from; },
        [ref, last, format = std::move(format)](int v) {
            if (v == *last) return;
            *last = v;
            if (Text* t = ref.Get()) t->text = format ? format(v) : std::to_string(v);
        },
        to, duration, &text);
}

Tween Fill(Image& image, float endFillAmount, float duration) {
    Ref<Image> ref(image);
    return To(
        image.scene(), [ref] { return ref ? ref->fillAmount() : 0.0f; },
        [ref](float v) {
            if (Image* i = ref.Get()) i->SetFillAmount(v);
        },
        endFillAmount, duration, &image);
}

// Writes alpha alone, so changes made to red, green and blue during the fade survive.
Tween Fade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> ref(graphic);
    return To(
        graphic.scene(), [ref] { return ref ? ref->color.a : 0.0f; },
        [ref](float v) {
            if (Graphic* g = ref.Get()) g->color.a = v;
        },
        endAlpha, duration, &graphic);
}

// Writes alpha too, so a Fade running on the same graphic competes with it.
Tween Color(Graphic& graphic, const glm::vec4& endColor, float duration) {
    Ref<Graphic> ref(graphic);
    return To(
        graphic.scene(), [ref] { return ref ? ref->color : glm::vec4(0.0f); },
        [ref](const glm::vec4& v) {
            if (Graphic* g = ref.Get()) g->color = v;
        },
        endColor, duration, &graphic);
}

// The position travels in the first two parts of a vec4; the other two stay zero and are dropped
// on writing.
Tween AnchorPos(RectTransform& rect, const glm::vec2& endAnchoredPosition, float duration) {
    Ref<RectTransform> ref(rect);
    return To(
        rect.scene(), [ref] { return ref ? glm::vec4(ref->anchoredPosition, 0.0f, 0.0f) : glm::vec4(0.0f); },
        [ref](const glm::vec4& v) {
            if (RectTransform* r = ref.Get()) r->anchoredPosition = glm::vec2(v);
        },
        glm::vec4(endAnchoredPosition, 0.0f, 0.0f), duration, &rect);
}

Tween VerticalNormalizedPos(ScrollRect& scroll, float endPosition, float duration) {
    Ref<ScrollRect> ref(scroll);
    return To(
        scroll.scene(), [ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; },
        [ref](float v) {
            // Going through the setter raises onValueChanged on each step while the content is
            // taller than the view.
            if (ScrollRect* s = ref.Get()) s->SetVerticalNormalizedPosition(v);
        },
        endPosition, duration, &scroll);
}

} // namespace Velmora::Tweens
