#pragma once

#include "app/window/MapPatches.h"
#include "app/window/MeshBatch.h"
#include "app/window/PrimitiveMesh.h"
#include "app/window/ShadowFootprint.h"
#include "app/window/StillCasters.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace CoffeeShop::Window {

// Colours are sRGB as authored (data files, pickers); the renderer lights in linear space and encodes back.
struct DrawItem {
    Primitive primitive;
    glm::mat4 model;
    glm::vec4 color;
};

struct ViewSetup {
    glm::mat4 view;
    glm::mat4 projection;
    glm::vec3 lightDirection{-0.45f, -1.0f, -0.3f}; // towards which the key light travels
    glm::vec4 clearColor{0.55f, 0.75f, 0.85f, 1.0f};
    // Drawn after the opaque items only where something nearer hides them, blended by their alpha: a
    // figure that must not go missing behind a machine.
    std::vector<DrawItem> seeThrough;
};

// Lit primitives, merged into a few draw calls per pass whatever the item count: a shadow map from the key
// light, opaque items, floor-level decals, hidden see-through items, then translucent items. Needs a current
// GL 3.3 core (or GLES 3) context.
class GlRenderer {
public:
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const ViewSetup& view, const std::vector<DrawItem>& items, int width, int height);
    // Draw in two halves. DrawShadows sorts the items and draws the shadow map, nothing into the bound
    // framebuffer, so it may be called while that framebuffer still waits to be shown; DrawScene then
    // draws them into it.
    void DrawShadows(const ViewSetup& view, const std::vector<DrawItem>& items, int width, int height);
    void DrawScene();

    // Draw calls of the last Draw, shadow pass included.
    int drawCalls() const { return drawCalls_; }
    // Times the still casters' shadow map has been drawn: once, then again whenever that set changes.
    int stillShadowRedraws() const { return stillRedraws_; }

    // Flat, level items thinner than this (world units) are decals: drawn after the opaque pass, lowest
    // first, pulled towards the eye, so coplanar layers never fight.
    static constexpr float kDecalThickness = 0.05f;
    // Opaque items wider than twice this (world units) are grounds: drawn after the rest, so hidden floor is
    // never shaded, and kept out of the shadow map, which then covers only what stands on them.
    static constexpr float kGroundReach = 8.0f;
    // Flat grounds are cut into pieces of about this size (world units), each drawn with a shadow lookup
    // only where some caster's shadow may reach it.
    static constexpr float kGroundTile = 1.0f;
    // Opaque boxes wider than twice this (world units) are drawn face by face (counters; walls, which
    // reach as far as grounds and like them cast no shadow).
    static constexpr float kFacedBox = 1.5f;
    // Opaque items smaller than twice this cast no shadow (the shadow pass pays per vertex).
    static constexpr float kSmallestCaster = 0.06f;
    // Round parts fewer pixels across than this are drawn coarsely cut: their facets are too small to show.
    static constexpr float kCoarseBelowPixels = 16.0f;

private:
    // Lit or plain (no shadow lookup), smooth or flat (planes) colours: shading_[kPlain | kFlat].
    static constexpr unsigned kPlain = 1, kFlat = 2;
    // A run of a batch's indices drawn in one call.
    struct Batch {
        unsigned shading; // kPlain | kFlat
        int first, count;
    };
    // A frame's merged geometry on the GPU. Frames take turns over a few, so writing one never waits for
    // the rasterising of the frame before.
    struct Stream {
        unsigned vao = 0, positions = 0, shading = 0, indices = 0;
    };
    static constexpr std::size_t kStreams = 3;
    struct Program {
        unsigned id = 0;
        int viewProj = -1, lightViewProj = -1, light = -1, shadowMap = -1;
    };
    static Stream MakeStream(bool shaded);
    static void Upload(const Stream& stream, const MeshBatch& batch);
    // Appends an item to `batch`, and its indices to the last of `batches` if that shades alike.
    static void Append(std::vector<Batch>& batches, MeshBatch& batch, const DrawItem& item, MeshDetail detail,
                       bool plain = false);
    // With `lit`, each batch picks its shading program; otherwise the bound program draws them all.
    void DrawBatches(const std::vector<Batch>& batches, const Stream& stream, bool lit);
    void AppendGrounds(std::vector<const DrawItem*>& grounds, const glm::mat4& viewProj);
    void ShadowPass(const glm::mat4& lightViewProj, bool redrawStill);
    // Brings the live map back to the cached one where they may differ.
    void RestoreLiveMap(bool redrawStill);
    static bool MakeDepthTarget(int size, unsigned& texture, unsigned& fbo);

    std::array<Program, 4> shading_{};
    Program depth_, restore_;
    MeshBatch lit_{true}, depthOnly_{false};
    std::array<Stream, kStreams> litStreams_{}, depthStreams_{};
    std::size_t frame_ = 0;
    struct SceneSetup { // DrawShadows' for DrawScene
        glm::mat4 viewProj{1.0f}, lookup{1.0f};
        glm::vec3 towardsLight{0.0f, 1.0f, 0.0f};
        glm::vec4 clearColor{0.0f};
        int width = 0, height = 0;
    } scene_;
    // The live map (still casters' shadows copied from the cached one, moving casters drawn over them).
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    unsigned stillFbo_ = 0, stillTexture_ = 0;
    int shadowSize_ = 1024;
    int drawCalls_ = 0, stillRedraws_ = 0;
    StillCasters still_;
    glm::mat4 stillLightViewProj_{0.0f};
    glm::vec4 stillArea_{0.0f}; // texels of the cached map to redraw this frame: x0, y0, x1, y1
    // Where the live map may differ from the cached one: the moving casters' areas, and the cached map's
    // redrawn one. Drawing those back from the cached map queues behind the frame that still reads the live
    // map; a copy would wait for that frame's rasterising. Everything, until the first full copy.
    MapPatches stale_, drawnLive_;
    bool liveKnown_ = false;
    unsigned restoreVao_ = 0, restoreCorners_ = 0;
    std::vector<glm::vec2> corners_;
    std::vector<std::uint64_t> poses_;
    std::vector<StillCasters::State> state_;
    std::vector<std::pair<glm::vec3, glm::vec3>> casterBoxes_;
    ShadowFootprint footprint_;
    std::vector<Batch> stillCasters_, shadowCasters_, opaque_, smalls_, grounds_, decals_, translucent_;
    std::vector<Batch> seeThrough_;
};

} // namespace CoffeeShop::Window
