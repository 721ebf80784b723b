#pragma once

#include <unordered_map>
#include <vector>

#include "core/CCObject.h"
#include "core/math/kmMat4.h"
#include "platform/CCGL.h"

// Built-in uniforms every program may use; their locations are looked up after linking.
enum
{
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

// One GL shader program: a vertex and a fragment shader compiled behind a preamble that
// declares the built-in uniforms, attributes bound to the engine's fixed indices, and a
// per-location cache that keeps unchanged uniform values from reaching GL.
class CCGLProgram : public CCObject
{
public:
    // Seconds of animation shown by the time uniforms: the director's total frame count times
    // its animation interval, the product taken in double precision.
    typedef double (*ElapsedTimeSource)();
    // Installs the source of the time uniforms; null restores the default, which reports 0.
    static void setElapsedTimeSource(ElapsedTimeSource source);
    static ElapsedTimeSource getElapsedTimeSource();

    CCGLProgram() = default;
    ~CCGLProgram() override;

    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    void addAttribute(const char* attributeName, GLuint index);
    // False when GL refuses to link the program.
    bool link();
    void updateUniforms();
    void use();

    // True when the bytes differ from those last sent to the location, which then must be sent.
    bool updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes);

    // These act on the program current in GL: make this one current first.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                         unsigned int numberOfMatrices);

    // Uploads the projection and model-view matrices and, where the program uses them, the time
    // and random uniforms. Call after use().
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const kmMat4& projection, const kmMat4& modelView);
    // True when the program reads neither the model-view on its own nor a uniform that changes
    // from draw to draw: quads taken to eye space draw with it as they would one by one.
    bool drawsFromEyeSpace() const;

    GLuint getProgram() const { return m_uProgram; }

    // A shader that fails to compile ends the process: no program with a broken shader is used.
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);

private:
    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kCCUniform_MAX] = {};
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
    bool m_bUsesTime = false;
};
