#include "app/window/GlRenderer.h"

#include "app/window/Gl.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

namespace CoffeeShop::Window {
namespace {

const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

const char* kFragmentBody = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -normalize(uLight)), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = uColor.rgb * (0.35 + 0.15 * sky + 0.6 * diffuse);
    fragColor = vec4(lit, uColor.a);
}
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
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return shader;
}

} // namespace

GlRenderer::GlRenderer(bool gles) {
    const std::string header = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    const unsigned vs = Compile(GL_VERTEX_SHADER, header + kVertexBody);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, header + kFragmentBody);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("shader program did not link");
    uModel_ = glGetUniformLocation(program_, "uModel");
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uLight_ = glGetUniformLocation(program_, "uLight");

    for (std::size_t i = 0; i < meshes_.size(); ++i) {
        const std::vector<Vertex> vertices = BuildPrimitive(static_cast<Primitive>(i));
        Mesh& m = meshes_[i];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        m.count = static_cast<int>(vertices.size());
    }
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (Mesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteProgram(program_);
}

void GlRenderer::Draw(const ViewSetup& view, const std::vector<DrawItem>& items, int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    const glm::mat4 viewProj = view.projection * view.view;
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uLight_, 1, glm::value_ptr(view.lightDirection));
    // Opaque first, then translucent without depth writes.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (const DrawItem& item : items) {
            if ((item.color.a < 0.999f) != (pass == 1)) continue;
            const Mesh& m = meshes_[static_cast<std::size_t>(item.primitive)];
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
            glUniform4fv(uColor_, 1, glm::value_ptr(item.color));
            glBindVertexArray(m.vao);
            glDrawArrays(GL_TRIANGLES, 0, m.count);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace CoffeeShop::Window
