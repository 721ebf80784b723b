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

// One unit per pixel, origin at the bottom left.
inline void setOrthographicProjection()
{
    glViewport(0, 0, kWindowSize, kWindowSize);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, kWindowSize, 0, kWindowSize, -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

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
