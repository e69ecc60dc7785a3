#pragma once

namespace Velmora {

class RectTransform;
class Scene;

// Layout runs only when asked: after adding, removing or resizing laid-out children, call one of these
// before reading their positions. The window front end rebuilds every canvas before drawing.
class LayoutRebuilder {
public:
    // Sizes (content size fitters, deepest first), then positions (layout groups, outermost first) of
    // `root` and everything active below it.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    static void RebuildAll(Scene& scene); // every active canvas of the scene
};

} // namespace Velmora
