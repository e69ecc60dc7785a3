#include "app/window/GlRenderer.h"

#include "app/window/Gl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <stdexcept>
#include <string>
#include <utility>

namespace CoffeeShop::Window {
namespace {

// World positions, normals of any length and sRGB colours (a MeshBatch's). Lit per vertex (the shapes are
// low-poly and flat-faced); a fragment only blends its vertex colours in shadow and in light by one shadow
// lookup, which is what a software renderer can afford over a whole screen of floor.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLight;
SHADING out vec4 vShaded;
SHADING out vec3 vLitGain;
out vec3 vShadow;
void main() {
    vec4 world = vec4(aPosition, 1.0);
    float n2 = dot(aNormal, aNormal);
    vec3 n = n2 > 0.0 ? aNormal * inversesqrt(n2) : vec3(0.0, 1.0, 0.0);
    vec3 albedo = aColor.rgb * aColor.rgb;
    vec3 ambient = albedo * mix(kGround, kSky, 0.5 + 0.5 * n.y);
    vec3 key = albedo * kKey * max(dot(n, uLight), 0.0);
    // Gamma 2 both ways: close to sRGB, and a square root is cheap.
    vShaded = vec4(sqrt(clamp(ambient, 0.0, 1.0)), aColor.a);
    vLitGain = sqrt(clamp(ambient + key, 0.0, 1.0)) - vShaded.rgb;
    // Looked up a little off the surface, so lit faces do not shadow themselves.
    vShadow = (uLightViewProj * vec4(world.xyz + n * 0.04, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

// The key light, and the sky's and the ground's light from above and below; the vertex shader's, and the
// background's when the lowest ground fills it.
constexpr glm::vec3 kKey = glm::vec3(1.0f, 0.9f, 0.76f) * 0.78f;
constexpr glm::vec3 kSky = glm::vec3(0.60f, 0.68f, 0.80f) * 0.48f;
constexpr glm::vec3 kGround = glm::vec3(0.45f, 0.38f, 0.32f) * 0.42f;

std::string LightConstants() {
    std::string out;
    char line[160];
    for (const auto& [name, c] :
         {std::pair{"kKey", kKey}, std::pair{"kSky", kSky}, std::pair{"kGround", kGround}}) {
        std::snprintf(line, sizeof line, "const vec3 %s = vec3(%.9g, %.9g, %.9g);\n", name, double(c.r),
                      double(c.g), double(c.b));
        out += line;
    }
    return out;
}

// A level surface's colour where no shadow falls, as the shaders work it out.
glm::vec4 LitLevelColor(const glm::vec4& color, const glm::vec3& towardsLight) {
    const glm::vec3 albedo = glm::vec3(color) * glm::vec3(color);
    const glm::vec3 ambient = albedo * kSky;
    const glm::vec3 key = albedo * kKey * std::max(towardsLight.y, 0.0f);
    const glm::vec3 shaded = glm::sqrt(glm::clamp(ambient, 0.0f, 1.0f));
    return {shaded + (glm::sqrt(glm::clamp(ambient + key, 0.0f, 1.0f)) - shaded), color.a};
}

// Beyond the map's edges the lookup clamps onto its border texels, which are never drawn: lit.
const char* kFragmentBody = R"(
SHADING in vec4 vShaded;
SHADING in vec3 vLitGain;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    // One bilinear comparison filters the edge over 2x2 texels; software renderers pay per tap.
    fragColor = vec4(vShaded.rgb + vLitGain * texture(uShadowMap, vShadow), vShaded.a);
}
)";

// Ground no shadow can reach: the same colours, no lookup.
const char* kPlainFragmentBody = R"(
SHADING in vec4 vShaded;
SHADING in vec3 vLitGain;
out vec4 fragColor;
void main() { fragColor = vec4(vShaded.rgb + vLitGain, vShaded.a); }
)";

const char* kDepthVertexBody = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";

const char* kDepthFragmentBody = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Copies depth texel for texel from the cached shadow map into the bound one.
const char* kRestoreVertexBody = R"(
layout(location = 0) in vec2 aCorner;
void main() { gl_Position = vec4(aCorner, 0.0, 1.0); }
)";

const char* kRestoreFragmentBody = R"(
uniform highp sampler2D uStill;
void main() { gl_FragDepth = texelFetch(uStill, ivec2(gl_FragCoord.xy), 0).r; }
)";

unsigned Compile(GLenum type, const std::string& source) {
    const unsigned shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return shader;
}

unsigned Link(const std::string& header, const char* vertex, const char* fragment) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + vertex);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader program did not link");
    return program;
}

// World-space box of a unit primitive under `m`.
struct Box {
    glm::vec3 min{1e30f}, max{-1e30f};
    void Add(const glm::vec3& centre, const glm::vec3& half) {
        min = glm::min(min, centre - half);
        max = glm::max(max, centre + half);
    }
    bool empty() const { return min.x > max.x; }
};
glm::vec3 HalfExtent(const glm::mat4& m, Primitive p) {
    const float ly = p == Primitive::Plane ? 0.0f : 0.5f;
    return {0.5f * std::abs(m[0][0]) + ly * std::abs(m[1][0]) + 0.5f * std::abs(m[2][0]),
            0.5f * std::abs(m[0][1]) + ly * std::abs(m[1][1]) + 0.5f * std::abs(m[2][1]),
            0.5f * std::abs(m[0][2]) + ly * std::abs(m[1][2]) + 0.5f * std::abs(m[2][2])};
}

// An orthographic view of `box` from the key light, on whole units so the map does not swim as things move.
glm::mat4 LightViewProj(const Box& box, glm::vec3 travel) {
    const glm::vec3 lo = glm::floor(box.min / 2.0f) * 2.0f, hi = glm::ceil(box.max / 2.0f) * 2.0f;
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = glm::length(hi - lo) * 0.5f + 1.0f;
    travel = glm::normalize(travel);
    const glm::vec3 up = std::abs(travel.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(centre - travel * radius, centre, up);
    glm::vec3 a(1e30f), b(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        const glm::vec3 p = glm::vec3(view * glm::vec4(corner, 1.0f));
        a = glm::min(a, p);
        b = glm::max(b, p);
    }
    return glm::ortho(a.x, b.x, a.y, b.y, -b.z - 0.5f, -a.z + 0.5f) * view;
}

// The texels of a square shadow map of `size` (drawn inside a one-texel border) that `item` may cover, as
// x0, y0, x1, y1; a texel of margin round it.
glm::vec4 MapArea(const DrawItem& item, const glm::mat4& lightViewProj, int size) {
    const glm::vec3 centre(item.model[3]), half = HalfExtent(item.model, item.primitive);
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            centre + half * glm::vec3((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        const glm::vec2 p(lightViewProj * glm::vec4(corner, 1.0f)); // orthographic: w is 1
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float inner = static_cast<float>(size - 2);
    lo = glm::floor(1.0f + (lo * 0.5f + 0.5f) * inner) - 1.0f;
    hi = glm::ceil(1.0f + (hi * 0.5f + 0.5f) * inner) + 1.0f;
    const glm::vec2 edge(static_cast<float>(size));
    lo = glm::clamp(lo, glm::vec2(0.0f), edge);
    hi = glm::clamp(hi, glm::vec2(0.0f), edge);
    return {lo, hi};
}

// The six planes of a clip-space volume (-w <= x, y, z <= w), facing in.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
            r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    bool Sees(const glm::vec3& centre, const glm::vec3& half) const {
        for (const glm::vec4& p : planes)
            if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w + std::abs(p.x) * half.x +
                    std::abs(p.y) * half.y + std::abs(p.z) * half.z <
                0.0f)
                return false;
        return true;
    }
};

// World units by which ground pieces overlap: about half a pixel at the game's camera distance.
constexpr float kPieceOverlap = 0.01f;

// Level boxes thin enough to be walked on (floors, lawns): their tops are cut where shadows can fall.
constexpr float kFlatGround = 0.5f;
bool IsFlatGround(const DrawItem& item, const glm::vec3& half) {
    const glm::vec3 up(item.model[1]);
    return item.primitive == Primitive::Box && half.y * 2.0f <= kFlatGround && up.y > 0.0f &&
           std::abs(up.x) + std::abs(up.z) < 1e-4f * up.y;
}

// The unit plane over [u0, u1] x [v0, v1] of a unit box's top, under the box's `model`.
glm::mat4 TopPiece(const glm::mat4& model, float u0, float u1, float v0, float v1) {
    return glm::scale(glm::translate(model, glm::vec3((u0 + u1) * 0.5f, 0.5f, (v0 + v1) * 0.5f)),
                      glm::vec3(u1 - u0, 1.0f, v1 - v0));
}

} // namespace

GlRenderer::Stream GlRenderer::MakeStream(bool shaded) {
    Stream s;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.positions);
    glGenBuffers(1, &s.indices);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    if (shaded) {
        glGenBuffers(1, &s.shading);
        glBindBuffer(GL_ARRAY_BUFFER, s.shading);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(VertexShading),
                              reinterpret_cast<void*>(offsetof(VertexShading, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(VertexShading),
                              reinterpret_cast<void*>(offsetof(VertexShading, color)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
    glBindVertexArray(0);
    return s;
}

GlRenderer::GlRenderer(bool gles) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    for (std::size_t i = 0; i < shading_.size(); ++i) {
        Program& p = shading_[i];
        // A plane's light is the same at every corner: its colours need no interpolating.
        const std::string shading = header + (i & kFlat ? "#define SHADING flat\n" : "#define SHADING\n");
        p.id = Link(shading, (LightConstants() + kVertexBody).c_str(),
                    i & kPlain ? kPlainFragmentBody : kFragmentBody);
        p.viewProj = glGetUniformLocation(p.id, "uViewProj");
        p.lightViewProj = glGetUniformLocation(p.id, "uLightViewProj");
        p.light = glGetUniformLocation(p.id, "uLight");
        p.shadowMap = glGetUniformLocation(p.id, "uShadowMap");
    }
    depth_.id = Link(header, kDepthVertexBody, kDepthFragmentBody);
    depth_.viewProj = glGetUniformLocation(depth_.id, "uViewProj");
    restore_.id = Link(header, kRestoreVertexBody, kRestoreFragmentBody);
    restore_.shadowMap = glGetUniformLocation(restore_.id, "uStill");
    glGenVertexArrays(1, &restoreVao_);
    glGenBuffers(1, &restoreCorners_);
    glBindVertexArray(restoreVao_);
    glBindBuffer(GL_ARRAY_BUFFER, restoreCorners_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);

    for (std::size_t i = 0; i < kStreams; ++i) {
        litStreams_[i] = MakeStream(true);
        depthStreams_[i] = MakeStream(false);
    }

    // No shadows rather than no picture; no cached map: every caster is drawn each frame.
    if (!MakeDepthTarget(shadowSize_, shadowTexture_, shadowFbo_)) shadowFbo_ = 0;
    if (!shadowFbo_ || !MakeDepthTarget(shadowSize_, stillTexture_, stillFbo_)) stillFbo_ = 0;
    if (stillFbo_) { // read texel for texel, not compared
        glBindTexture(GL_TEXTURE_2D, stillTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    stale_.Reset(shadowSize_);
    drawnLive_.Reset(shadowSize_);
}

bool GlRenderer::MakeDepthTarget(int size, unsigned& texture, unsigned& fbo) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) glDeleteFramebuffers(1, &fbo);
    return complete;
}

GlRenderer::~GlRenderer() {
    for (const auto* streams : {&litStreams_, &depthStreams_})
        for (const Stream& s : *streams) {
            for (const unsigned buffer : {s.positions, s.shading, s.indices})
                if (buffer) glDeleteBuffers(1, &buffer);
            glDeleteVertexArrays(1, &s.vao);
        }
    for (const unsigned fbo : {shadowFbo_, stillFbo_})
        if (fbo) glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteTextures(1, &stillTexture_);
    for (const Program& p : shading_)
        glDeleteProgram(p.id);
    glDeleteProgram(depth_.id);
    glDeleteProgram(restore_.id);
    glDeleteBuffers(1, &restoreCorners_);
    glDeleteVertexArrays(1, &restoreVao_);
}

void GlRenderer::Upload(const Stream& stream, const MeshBatch& batch) {
    // Each buffer gets a new store: the one still read for the last frame is left to it, not waited on.
    auto upload = [](GLenum target, unsigned buffer, const auto& data) {
        glBindBuffer(target, buffer);
        glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(data[0])), data.data(),
                     GL_STREAM_DRAW);
    };
    glBindVertexArray(stream.vao);
    upload(GL_ARRAY_BUFFER, stream.positions, batch.positions());
    if (stream.shading) upload(GL_ARRAY_BUFFER, stream.shading, batch.shading());
    upload(GL_ELEMENT_ARRAY_BUFFER, stream.indices, batch.indices());
    glBindVertexArray(0);
}

void GlRenderer::Append(std::vector<Batch>& batches, MeshBatch& batch, const DrawItem& item,
                        MeshDetail detail, bool plain) {
    const unsigned shading = (plain ? kPlain : 0u) | (item.primitive == Primitive::Plane ? kFlat : 0u);
    if (batches.empty() || batches.back().shading != shading)
        batches.push_back({shading, batch.indexCount(), 0});
    batch.Add(item.primitive, detail, item.model, item.color);
    batches.back().count = batch.indexCount() - batches.back().first;
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches, const Stream& stream, bool lit) {
    if (batches.empty()) return;
    glBindVertexArray(stream.vao);
    for (const Batch& b : batches) {
        if (lit) glUseProgram(shading_[b.shading].id);
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::size_t>(b.first) * sizeof(std::uint32_t)));
        ++drawCalls_;
    }
}

void GlRenderer::AppendGrounds(std::vector<const DrawItem*>& grounds, const glm::mat4& viewProj) {
    auto top = [](const DrawItem* g) { return g->model[3].y + HalfExtent(g->model, g->primitive).y; };
    // Highest first: a floor hides the lawn under it, whose pieces there are then left out.
    std::stable_sort(grounds.begin(), grounds.end(),
                     [&](const DrawItem* a, const DrawItem* b) { return top(a) > top(b); });
    std::vector<DrawItem> plain, shaded, others;
    std::vector<std::pair<glm::vec2, glm::vec2>> covers; // tops above, as world x-z rectangles
    // The lowest ground, when its top reaches past every edge of the view, is all there is behind the rest:
    // its lit part is the clear colour, and only its shaded pieces are drawn.
    const DrawItem* lowest = nullptr;
    for (const DrawItem* g : grounds)
        if (IsFlatGround(*g, HalfExtent(g->model, g->primitive))) lowest = g;
    if (lowest) {
        const glm::mat4 toWorld = glm::inverse(viewProj), toLocal = glm::inverse(lowest->model);
        const float y = top(lowest);
        for (int corner = 0; corner < 4 && lowest; ++corner) {
            const glm::vec2 ndc((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f);
            const glm::vec4 n = toWorld * glm::vec4(ndc, -1.0f, 1.0f),
                            f = toWorld * glm::vec4(ndc, 1.0f, 1.0f);
            const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
            const float t = (y - a.y) / (b.y - a.y);
            const glm::vec3 local = glm::vec3(toLocal * glm::vec4(a + (b - a) * t, 1.0f));
            if (!(t >= 0.0f && t <= 1.0f && std::abs(local.x) <= 0.5f && std::abs(local.z) <= 0.5f))
                lowest = nullptr;
        }
    }
    if (lowest) scene_.clearColor = LitLevelColor(lowest->color, scene_.towardsLight);
    for (const DrawItem* g : grounds) {
        const glm::vec3 half = HalfExtent(g->model, g->primitive);
        if (!IsFlatGround(*g, half)) {
            others.push_back(*g);
            continue;
        }
        const glm::mat4& m = g->model;
        const bool background = g == lowest;
        // A piece is hidden under a higher ground, plain, or shaded (looks its shadow up). Pieces `outside`
        // the footprints' rectangle are plain, though they touch its edge.
        enum Kind : char { Hidden, Plain, Shaded };
        auto kindOf = [&](float u0, float u1, float v0, float v1, bool outside = false) {
            glm::vec2 lo(1e30f), hi(-1e30f);
            for (const float u : {u0, u1})
                for (const float v : {v0, v1}) {
                    const glm::vec4 p = m * glm::vec4(u, 0.5f, v, 1.0f);
                    lo = glm::min(lo, glm::vec2(p.x, p.z));
                    hi = glm::max(hi, glm::vec2(p.x, p.z));
                }
            for (const auto& [cmin, cmax] : covers)
                if (lo.x >= cmin.x && lo.y >= cmin.y && hi.x <= cmax.x && hi.y <= cmax.y) return Hidden;
            return !outside && footprint_.MayShade(lo, hi) ? Shaded : Plain;
        };
        // Pieces overlap by a hair, as their corners meet others' edges midway (where rounding would leave
        // pinholes); the overlap has one colour either side.
        const float hairU = kPieceOverlap / std::max(glm::length(glm::vec3(m[0])), 1e-6f);
        const float hairV = kPieceOverlap / std::max(glm::length(glm::vec3(m[2])), 1e-6f);
        auto emit = [&](float u0, float u1, float v0, float v1, Kind kind) {
            if (kind == Hidden || (background && kind == Plain)) return;
            (kind == Shaded ? shaded : plain)
                .push_back({Primitive::Plane,
                            TopPiece(m, std::max(u0 - hairU, -0.5f), std::min(u1 + hairU, 0.5f),
                                     std::max(v0 - hairV, -0.5f), std::min(v1 + hairV, 0.5f)),
                            g->color});
        };
        auto add = [&](float u0, float u1, float v0, float v1, bool outside) {
            if (u1 > u0 && v1 > v0) emit(u0, u1, v0, v1, kindOf(u0, u1, v0, v1, outside));
        };
        // The footprints' rectangle in the box's own units: pieces around it are lit throughout.
        float a0 = 0.5f, a1 = -0.5f, b0 = 0.5f, b1 = -0.5f;
        if (footprint_.min().x <= footprint_.max().x) {
            const glm::mat4 toLocal = glm::inverse(m);
            a0 = b0 = 1e30f;
            a1 = b1 = -1e30f;
            for (const float x : {footprint_.min().x, footprint_.max().x})
                for (const float z : {footprint_.min().y, footprint_.max().y}) {
                    const glm::vec4 p = toLocal * glm::vec4(x, m[3].y, z, 1.0f);
                    a0 = std::min(a0, p.x);
                    a1 = std::max(a1, p.x);
                    b0 = std::min(b0, p.z);
                    b1 = std::max(b1, p.z);
                }
            a0 = std::max(a0, -0.5f);
            a1 = std::min(a1, 0.5f);
            b0 = std::max(b0, -0.5f);
            b1 = std::min(b1, 0.5f);
        }
        if (a0 >= a1 || b0 >= b1) {
            add(-0.5f, 0.5f, -0.5f, 0.5f, false);
        } else {
            add(-0.5f, a0, -0.5f, 0.5f, true);
            add(a1, 0.5f, -0.5f, 0.5f, true);
            add(a0, a1, -0.5f, b0, true);
            add(a0, a1, b1, 0.5f, true);
            // Tiles of about kGroundTile world units, merged into rectangles of one kind: runs along each
            // row, then equal runs down the rows. Fewer edges: a software renderer shades the blocks an edge
            // crosses once for each side.
            const float du = kGroundTile / std::max(glm::length(glm::vec3(m[0])), 1e-6f);
            const float dv = kGroundTile / std::max(glm::length(glm::vec3(m[2])), 1e-6f);
            const int nu = std::clamp(static_cast<int>(std::ceil((a1 - a0) / du)), 1, 256);
            const int nv = std::clamp(static_cast<int>(std::ceil((b1 - b0) / dv)), 1, 256);
            auto uAt = [&](int i) { return a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(nu); };
            auto vAt = [&](int j) { return b0 + (b1 - b0) * static_cast<float>(j) / static_cast<float>(nv); };
            struct Run {
                int i0, i1, j0;
                Kind kind;
            };
            std::vector<Run> open, next;
            std::vector<Kind> row(static_cast<std::size_t>(nu));
            for (int j = 0; j <= nv; ++j) {
                next.clear();
                for (int i = 0; j < nv && i < nu; ++i)
                    row[static_cast<std::size_t>(i)] = kindOf(uAt(i), uAt(i + 1), vAt(j), vAt(j + 1));
                for (int i = 0; j < nv && i < nu;) {
                    const Kind kind = row[static_cast<std::size_t>(i)];
                    int end = i + 1;
                    while (end < nu && row[static_cast<std::size_t>(end)] == kind)
                        ++end;
                    Run run{i, end, j, kind};
                    for (Run& o : open)
                        if (o.i0 == i && o.i1 == end && o.kind == kind) {
                            run.j0 = o.j0;
                            o.kind = Hidden; // carried on
                        }
                    next.push_back(run);
                    i = end;
                }
                for (const Run& o : open)
                    emit(uAt(o.i0), uAt(o.i1), vAt(o.j0), vAt(j), o.kind);
                open.swap(next);
            }
        }
        // The four sides, as planes facing out: none round a background, and above its top only round the
        // grounds on it, as the background's depth no longer hides the rest.
        const float bottom =
            lowest && !background ? std::clamp((top(lowest) - m[3].y) / m[1].y, -0.5f, 0.5f) : -0.5f;
        for (const glm::vec3 n :
             {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
            if (background || bottom >= 0.5f) break;
            const glm::vec3 up(0.0f, 1.0f, 0.0f), across = glm::cross(up, n);
            const glm::mat4 side(glm::vec4(up * (0.5f - bottom), 0.0f), glm::vec4(n, 0.0f),
                                 glm::vec4(across, 0.0f),
                                 glm::vec4(n * 0.5f + up * (0.5f + bottom) * 0.5f, 1.0f));
            shaded.push_back({Primitive::Plane, m * side, g->color});
        }
        if (std::abs(m[0].z) + std::abs(m[2].x) < 1e-4f) {
            const glm::vec4 lo = m * glm::vec4(-0.5f, 0.5f, -0.5f, 1.0f),
                            hi = m * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f);
            covers.push_back({glm::min(glm::vec2(lo.x, lo.z), glm::vec2(hi.x, hi.z)),
                              glm::max(glm::vec2(lo.x, lo.z), glm::vec2(hi.x, hi.z))});
        }
    }
    for (const DrawItem& item : plain)
        Append(grounds_, lit_, item, MeshDetail::Full, true);
    for (const DrawItem& item : shaded)
        Append(grounds_, lit_, item, MeshDetail::Full);
    for (const DrawItem& item : others)
        Append(grounds_, lit_, item, MeshDetail::Full);
}

void GlRenderer::ShadowPass(const glm::mat4& lightViewProj, bool redrawStill) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // The border texels stay clear: lookups beyond the map clamp onto them and read as lit.
    auto begin = [this](unsigned fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        glViewport(1, 1, shadowSize_ - 2, shadowSize_ - 2);
    };
    if (stillFbo_) {
        if (redrawStill) {
            glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
            glViewport(0, 0, shadowSize_, shadowSize_);
            glEnable(GL_SCISSOR_TEST);
            const glm::ivec4 area(stillArea_);
            glScissor(area.x, area.y, area.z - area.x, area.w - area.y);
            glClear(GL_DEPTH_BUFFER_BIT);
            // The border texels stay clear.
            glScissor(std::max(area.x, 1), std::max(area.y, 1),
                      std::min(area.z, shadowSize_ - 1) - std::max(area.x, 1),
                      std::min(area.w, shadowSize_ - 1) - std::max(area.y, 1));
            glViewport(1, 1, shadowSize_ - 2, shadowSize_ - 2);
            DrawBatches(stillCasters_, depthStreams_[frame_ % kStreams], false);
            glDisable(GL_SCISSOR_TEST);
            ++stillRedraws_;
        }
        RestoreLiveMap(redrawStill);
        glUseProgram(depth_.id);
        glViewport(1, 1, shadowSize_ - 2, shadowSize_ - 2);
    } else {
        begin(shadowFbo_);
    }
    DrawBatches(shadowCasters_, depthStreams_[frame_ % kStreams], false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::RestoreLiveMap(bool redrawStill) {
    if (redrawStill) stale_.Add(stillArea_);
    // A big area costs the rasteriser more than a copy costs the wait.
    constexpr float kMostDrawn = 0.125f;
    if (!liveKnown_ || stale_.coverage() > kMostDrawn) {
        // Same size and format: a plain copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        liveKnown_ = true;
    } else if (!stale_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        corners_.clear();
        const float toClip = 2.0f / static_cast<float>(shadowSize_);
        for (const glm::vec4& r : stale_.Rectangles()) {
            const glm::vec2 lo = glm::vec2(r.x, r.y) * toClip - 1.0f,
                            hi = glm::vec2(r.z, r.w) * toClip - 1.0f;
            corners_.insert(corners_.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
        }
        glViewport(0, 0, shadowSize_, shadowSize_);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_CULL_FACE);
        glDepthFunc(GL_ALWAYS);
        glUseProgram(restore_.id);
        glUniform1i(restore_.shadowMap, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, stillTexture_);
        glBindVertexArray(restoreVao_);
        glBindBuffer(GL_ARRAY_BUFFER, restoreCorners_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(glm::vec2)),
                     corners_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<int>(corners_.size()));
        ++drawCalls_;
        glBindTexture(GL_TEXTURE_2D, 0);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    }
    // What this frame's moving casters draw over it.
    stale_.Reset(shadowSize_);
    std::swap(stale_, drawnLive_);
}

void GlRenderer::Draw(const ViewSetup& view, const std::vector<DrawItem>& items, int width, int height) {
    DrawShadows(view, items, width, height);
    DrawScene();
}

void GlRenderer::DrawShadows(const ViewSetup& view, const std::vector<DrawItem>& items, int width,
                             int height) {
    drawCalls_ = 0;
    // Sort into passes: opaque nearest first (big grounds last), so hidden pixels fail the depth test before
    // shading; decals lowest first; translucent in scene order.
    std::vector<std::pair<float, const DrawItem*>> opaque;
    const glm::vec3 eye = glm::vec3(glm::inverse(view.view)[3]);
    std::vector<const DrawItem*> grounds; // floors: drawn last, cast no shadow
    std::vector<const DrawItem*> smalls;  // cast no shadow either
    std::vector<std::pair<float, const DrawItem*>> decals;
    std::vector<const DrawItem*> translucent;
    Box casters;
    casterBoxes_.clear();
    const Frustum frustum(view.projection * view.view);
    std::vector<const DrawItem*> castersDown;
    std::vector<const DrawItem*> bigBoxes; // walls, counters: drawn face by face
    float low = 1e30f, high = -1e30f;      // of the ground and decal tops
    for (const DrawItem& item : items) {
        const glm::vec3 half = HalfExtent(item.model, item.primitive);
        const bool flat =
            half.y * 2.0f < kDecalThickness && std::min(half.x, half.z) > half.y * 3.0f && half.x > 0.0f;
        if (item.color.a < 0.999f) {
            if (frustum.Sees(glm::vec3(item.model[3]), half)) translucent.push_back(&item);
        } else if (flat) {
            if (frustum.Sees(glm::vec3(item.model[3]), half)) decals.emplace_back(item.model[3].y, &item);
        } else {
            if (std::max(half.x, half.z) > kGroundReach) {
                if (IsFlatGround(item, half)) {
                    grounds.push_back(&item);
                    low = std::min(low, item.model[3].y + half.y);
                    high = std::max(high, item.model[3].y + half.y);
                } else if (item.primitive == Primitive::Box) { // a long wall: casts no shadow either
                    if (frustum.Sees(glm::vec3(item.model[3]), half)) bigBoxes.push_back(&item);
                } else {
                    grounds.push_back(&item);
                }
                continue;
            }
            if (std::max({half.x, half.y, half.z}) <
                kSmallestCaster) { // eyes, hands: a shadow too small to see
                if (frustum.Sees(glm::vec3(item.model[3]), half)) smalls.push_back(&item);
                continue;
            }
            const glm::vec3 centre(item.model[3]);
            if (frustum.Sees(centre, half)) {
                if (item.primitive == Primitive::Box && std::max({half.x, half.y, half.z}) > kFacedBox)
                    bigBoxes.push_back(&item);
                else
                    opaque.emplace_back(glm::distance(centre, eye), &item);
            }
            // The whole map stays fitted to every caster, so it does not swim as the camera moves; only
            // those whose shadow may be in view are drawn into it.
            casters.Add(centre, half);
            castersDown.push_back(&item);
        }
    }
    if (low > high) low = high = 0.0f;
    // Where a caster's shadow can reach: its box stretched along the light down to the lowest ground.
    const glm::vec3 travel = glm::normalize(view.lightDirection);
    const glm::vec2 shiftPerHeight =
        travel.y < -0.05f ? glm::vec2(travel.x, travel.z) / -travel.y : glm::vec2(0.0f);
    // Casters holding still cast from a cached map, redrawn only where one joins or leaves that set (all of
    // it when the light's view changes); the rest are drawn into the live map each frame.
    const glm::mat4 lightViewProj =
        casters.empty() ? glm::mat4(1.0f) : LightViewProj(casters, view.lightDirection);
    const bool redrawAll = lightViewProj != stillLightViewProj_;
    if (redrawAll) still_.Clear();
    poses_.clear();
    for (const DrawItem* item : castersDown)
        poses_.push_back(StillCasters::PoseKey(static_cast<int>(item->primitive), item->model));
    still_.Update(poses_, state_);
    if (!stillFbo_) state_.assign(castersDown.size(), StillCasters::Moving);
    const float texels = static_cast<float>(shadowSize_);
    glm::vec4 dirty =
        redrawAll ? glm::vec4(0.0f, 0.0f, texels, texels) : glm::vec4(texels, texels, 0.0f, 0.0f);
    auto grow = [&dirty](const glm::vec4& area) {
        dirty = glm::vec4(glm::min(glm::vec2(dirty), glm::vec2(area)),
                          glm::max(glm::vec2(dirty.z, dirty.w), glm::vec2(area.z, area.w)));
    };
    for (const glm::vec4& area : still_.leftAreas())
        grow(area);
    for (std::size_t i = 0; i < castersDown.size(); ++i)
        if (state_[i] == StillCasters::Joined) {
            const glm::vec4 area = MapArea(*castersDown[i], lightViewProj, shadowSize_);
            still_.SetArea(i, area);
            grow(area);
        }
    const bool stillChanged = dirty.x < dirty.z && dirty.y < dirty.w;
    std::vector<const DrawItem*> shadowCasters, stillCasters;
    bool anyShadowInView = false;
    for (std::size_t i = 0; i < castersDown.size(); ++i) {
        const DrawItem* item = castersDown[i];
        const bool isStill = state_[i] != StillCasters::Moving;
        // The cached map holds every still caster, in view or not, so it outlives camera moves.
        if (isStill && stillChanged) {
            const glm::vec4 area = MapArea(*item, lightViewProj, shadowSize_);
            if (area.x < dirty.z && area.z > dirty.x && area.y < dirty.w && area.w > dirty.y)
                stillCasters.push_back(item);
        }
        const glm::vec3 centre(item->model[3]), half = HalfExtent(item->model, item->primitive);
        glm::vec3 lo = centre - half, hi = centre + half;
        const glm::vec2 shift = shiftPerHeight * std::max(0.0f, hi.y - low);
        const glm::vec3 reach = glm::vec3(shift.x, 0.0f, shift.y);
        lo = glm::min(lo, glm::vec3(lo.x, std::min(lo.y, low), lo.z) + glm::min(reach, glm::vec3(0.0f)));
        hi = glm::max(hi, hi + glm::max(reach, glm::vec3(0.0f)));
        if (!frustum.Sees((lo + hi) * 0.5f, (hi - lo) * 0.5f)) continue;
        if (!isStill) shadowCasters.push_back(item);
        anyShadowInView = true;
        casterBoxes_.push_back({centre - half, centre + half});
    }
    for (const auto& [height, item] : decals) {
        low = std::min(low, height);
        high = std::max(high, height);
    }
    footprint_.Reset(view.lightDirection, low, high);
    for (const auto& [min, max] : casterBoxes_)
        footprint_.AddCaster(min, max);
    footprint_.Finish();
    std::stable_sort(decals.begin(), decals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Pixels per world unit at unit depth (or at any depth, orthographic), and the view's depth axis.
    const bool perspective = view.projection[2][3] != 0.0f;
    const float pixelsPerUnit = std::abs(view.projection[1][1]) * 0.5f * static_cast<float>(height);
    const glm::vec3 forward(view.view[0][2], view.view[1][2], view.view[2][2]);
    auto detailOf = [&](const DrawItem& item) {
        const glm::vec3 half = HalfExtent(item.model, item.primitive);
        float across = 2.0f * std::max({half.x, half.y, half.z}) * pixelsPerUnit;
        if (perspective)
            across /= std::max(std::abs(glm::dot(glm::vec3(item.model[3]) - eye, forward)), 1e-3f);
        return across < kCoarseBelowPixels ? MeshDetail::Coarse : MeshDetail::Full;
    };
    ++frame_;
    lit_.Clear();
    depthOnly_.Clear();
    opaque_.clear();
    decals_.clear();
    translucent_.clear();
    grounds_.clear();
    scene_.towardsLight = -glm::normalize(view.lightDirection);
    scene_.clearColor = view.clearColor;
    AppendGrounds(grounds, view.projection * view.view);
    smalls_.clear();
    for (const DrawItem* item : smalls)
        Append(smalls_, lit_, *item, detailOf(*item));
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, item] : opaque)
        Append(opaque_, lit_, *item, detailOf(*item));
    // A big box's faces turned from the key light take no light a shadow could take away: they skip the
    // lookup, which over a wall's inner side is a good part of the screen. Faces turned from the eye are left
    // out (a perspective view only: an orthographic one looks along its axis from anywhere).
    std::vector<DrawItem> litFaces, plainFaces;
    for (const DrawItem* box : bigBoxes)
        for (int axis = 0; axis < 3; ++axis)
            for (const float sign : {-1.0f, 1.0f}) {
                glm::vec3 n(0.0f), a(0.0f);
                n[axis] = sign;
                a[axis == 1 ? 0 : 1] = 1.0f;
                const glm::vec3 b = glm::cross(a, n);
                const glm::mat4 face = box->model * glm::mat4(glm::vec4(a, 0.0f), glm::vec4(n, 0.0f),
                                                              glm::vec4(b, 0.0f), glm::vec4(n * 0.5f, 1.0f));
                const glm::vec3 normal = glm::normalize(glm::vec3(face[1]));
                if (perspective && glm::dot(eye - glm::vec3(face[3]), normal) <= 0.0f) continue;
                (glm::dot(normal, view.lightDirection) >= 0.0f ? plainFaces : litFaces)
                    .push_back({Primitive::Plane, face, box->color});
            }
    for (const DrawItem& face : litFaces)
        Append(opaque_, lit_, face, MeshDetail::Full);
    for (const DrawItem& face : plainFaces)
        Append(opaque_, lit_, face, MeshDetail::Full, true);
    const bool shadows = shadowFbo_ != 0 && anyShadowInView;
    const bool redrawStill = shadows && stillChanged;
    if (shadows) {
        stillLightViewProj_ = lightViewProj;
        stillArea_ = dirty;
    } else { // the cached map missed this frame's changes: start it over next time
        still_.Clear();
        stillLightViewProj_ = glm::mat4(0.0f);
    }
    shadowCasters_.clear();
    stillCasters_.clear();
    for (const DrawItem* item : shadowCasters) {
        Append(shadowCasters_, depthOnly_, *item, MeshDetail::Coarse);
        if (shadows && stillFbo_) drawnLive_.Add(MapArea(*item, lightViewProj, shadowSize_));
    }
    if (redrawStill)
        for (const DrawItem* item : stillCasters)
            Append(stillCasters_, depthOnly_, *item, MeshDetail::Coarse);
    for (const auto& [height, item] : decals) {
        const glm::vec3 centre(item->model[3]), half = HalfExtent(item->model, item->primitive);
        const bool plain = !footprint_.MayShade({centre.x - half.x, centre.z - half.z},
                                                {centre.x + half.x, centre.z + half.z});
        // A flat box shows only its top: its hair-thin sides would draw as dotted edges.
        if (item->primitive == Primitive::Box)
            Append(decals_, lit_,
                   {Primitive::Plane, glm::translate(item->model, glm::vec3(0.0f, 0.5f, 0.0f)), item->color},
                   MeshDetail::Full, plain);
        else
            Append(decals_, lit_, *item, detailOf(*item), plain);
    }
    for (const DrawItem* item : translucent)
        Append(translucent_, lit_, *item, detailOf(*item));
    seeThrough_.clear();
    for (const DrawItem& item : view.seeThrough)
        Append(seeThrough_, lit_, item, detailOf(item));
    const Stream& stream = litStreams_[frame_ % kStreams];
    Upload(stream, lit_);
    Upload(depthStreams_[frame_ % kStreams], depthOnly_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (shadows) ShadowPass(lightViewProj, redrawStill);

    scene_.width = width;
    scene_.height = height;
    scene_.viewProj = view.projection * view.view;
    // From clip space to the texels inside the map's clear border; without shadows every lookup lands at
    // depth 0, in front of everything: lit.
    const float inset = 1.0f - 2.0f / static_cast<float>(shadowSize_);
    scene_.lookup = shadows ? glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                  glm::scale(glm::mat4(1.0f), glm::vec3(0.5f * inset, 0.5f * inset, 0.5f)) *
                                  lightViewProj
                            : glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.0f)) *
                                  glm::scale(glm::mat4(1.0f), glm::vec3(0.0f));
    scene_.towardsLight = -glm::normalize(view.lightDirection);
}

void GlRenderer::DrawScene() {
    const Stream& stream = litStreams_[frame_ % kStreams];
    const glm::mat4& viewProj = scene_.viewProj;
    const glm::mat4& lookup = scene_.lookup;
    const glm::vec3& towardsLight = scene_.towardsLight;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, scene_.width, scene_.height);
    // A left-handed camera (the engine's) mirrors the meshes' counter-clockwise fronts.
    glFrontFace(glm::determinant(viewProj) > 0.0f ? GL_CW : GL_CCW);
    glClearColor(scene_.clearColor.r, scene_.clearColor.g, scene_.clearColor.b, scene_.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    for (const Program& p : shading_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(p.light, 1, glm::value_ptr(towardsLight));
        if (p.shadowMap >= 0) {
            glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(lookup));
            glUniform1i(p.shadowMap, 0);
        }
    }
    DrawBatches(opaque_, stream, true);
    DrawBatches(smalls_, stream, true);
    DrawBatches(grounds_, stream, true);

    // Decals: depth-tested, not written; pulled towards the eye so they win over the surface below.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    DrawBatches(decals_, stream, true);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Only where what is drawn lies nearer than they do.
    glDepthFunc(GL_GREATER);
    DrawBatches(seeThrough_, stream, true);
    glDepthFunc(GL_LEQUAL);
    DrawBatches(translucent_, stream, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}
} // namespace CoffeeShop::Window
