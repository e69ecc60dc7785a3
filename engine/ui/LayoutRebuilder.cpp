/*
 * Rebuilds a UI tree in two passes over one list of active rectangles, parents before children.
 * The backward pass applies size fitters, and the forward pass lets layout groups place their
 * children within the resulting sizes.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace Velmora {

namespace {
// An inactive object drops its whole subtree, while one without a RectTransform is only passed
// through.
void Collect(Transform& t, std::vector<RectTransform*>& out) {
    if (!t.gameObject().activeInHierarchy()) return;
    if (auto* r = t.GetComponent<RectTransform>()) out.push_back(r);
    for (Transform* child : t.children())
        Collect(*child, out);
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    std::vector<RectTransform*> rects;
    Collect(root.transform(), rects);
    // A fitter measures its children, so theirs must have run first.
    for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
        RectTransform& r = **it;
        auto* fitter = r.GetComponent<ContentSizeFitter>();
        if (!fitter || !fitter->enabled()) continue;
        const glm::vec2 preferred = PreferredSizeOf(r);
        if (fitter->horizontalFit == FitMode::PreferredSize) r.SetSizeWithCurrentAnchors(0, preferred.x);
        if (fitter->verticalFit == FitMode::PreferredSize) r.SetSizeWithCurrentAnchors(1, preferred.y);
    }
    // SetLayout may resize a child whose own group then reads that new rectangle, hence parents
    // first.
    for (RectTransform* r : rects)
        if (auto* group = r->GetComponent<LayoutGroup>(); group && group->enabled()) group->SetLayout();
}

void LayoutRebuilder::RebuildAll(Scene& scene) {
    for (Canvas* canvas : scene.FindObjectsOfType<Canvas>())
        if (auto* rect = canvas->GetComponent<RectTransform>()) ForceRebuildLayoutImmediate(*rect);
}

} // namespace Velmora
