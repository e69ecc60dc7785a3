/*
 * Gives UI tests a canvas that is built on first use, plus rectangles parented to it or to each
 * other.
 */
#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/SceneFixture.h"

// A screen-space canvas at its reference resolution (1080 x 1920, scale 1) and helpers to hang rectangles
// under it.
class UITestScene : public Velmora::Testing::SceneFixture {
protected:
    Velmora::RectTransform& root() {
        if (!root_) {
            Velmora::GameObject& go = Make("canvas");
            go.AddComponent<Velmora::Canvas>();
            root_ = &go.AddComponent<Velmora::RectTransform>();
        }
        return *root_;
    }
    // The size becomes the size delta, so it is the real size only while the anchors coincide; a
    // test that spreads the anchors gets it added to the anchored span.
    Velmora::RectTransform& AddRect(Velmora::RectTransform& parent, glm::vec2 size,
                                    std::string name = "rect") {
        Velmora::RectTransform& r =
            Make(std::move(name), {}, &parent.transform()).AddComponent<Velmora::RectTransform>();
        r.sizeDelta = size;
        return r;
    }

private:
    Velmora::RectTransform* root_ = nullptr;
};
