#pragma once

// What the drawing benchmarks share: one offscreen window, a pixel-for-point projection, and the
// program their raw-GL baselines draw textured, coloured vertices with.
#include <cstdio>
#include <cstdlib>

#include "core/math/kmGLMatrix.h"
#include "core/math/kmMat4.h"
#include "platform/CCGL.h"
#include "platform/linux/CCGLWindow.h"

namespace benchgl {

// Every benchmark of the binary draws into this one square window.
constexpr int kWindowSize = 256;

inline CCGLWindow& window()
{
    static CCGLWindow* shared = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto* created = new CCGLWindow();
        if (!created->create("bench", kWindowSize, kWindowSize, false)) {
            std::fprintf(stderr, "no OpenGL ES context\n");
            std::exit(1);
        }
        return created;
    }();
    return *shared;
}

// One unit per pixel of the window (or of a target of the size given), origin at the bottom left.
inline void setOrthographicProjection(int width = kWindowSize, int height = kWindowSize)
{
    glViewport(0, 0, width, height);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(width), 0, static_cast<float>(height), -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

// A framebuffer of its own size drawn into instead of the window while it lives: a screen measured
// at the size the game opens its window.
class SizedTarget
{
public:
    SizedTarget(int width, int height) : m_width(width), m_height(height)
    {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previous);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    ~SizedTarget()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previous));
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_texture);
        glViewport(0, 0, kWindowSize, kWindowSize);
    }
    SizedTarget(const SizedTarget&) = delete;
    SizedTarget& operator=(const SizedTarget&) = delete;

    bool complete() const { return m_complete; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width;
    int m_height;
    GLint m_previous = 0;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    bool m_complete = false;
};

// Attributes 0 position, 1 colour (normalised bytes), 2 texture coordinates; the texture times
// the colour. The matrix uniform's location goes to mvpLocation.
inline GLuint makeTexturedColourProgram(GLint* mvpLocation)
{
    static const char* vertexSource = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
})";
    static const char* fragmentSource = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
})";
    auto compile = [](GLenum type, const char* source) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    // The program keeps them; they go with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    *mvpLocation = glGetUniformLocation(program, "u_mvp");
    return program;
}

}  // namespace benchgl
