/*
 * Builds a GL program and feeds its uniforms. The calls run in a fixed order:
 * initWithVertexShaderByteArray compiles and attaches the shaders, addAttribute binds indices,
 * link joins them, and updateUniforms looks up the built-in locations. Before a draw come use()
 * and setUniformsForBuiltins. The uniform setters go through updateUniformLocation, which first
 * draws the quads waiting in CCQuadQueue and then compares the new bytes with the cached ones.
 */
#include "core/shaders/CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/CCLog.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCQuadQueue.h"
#include "core/shaders/ccGLStateCache.h"

namespace {

// Indexed by the kCCUniform enum, so both must keep the same order: updateUniforms stores the
// location of entry i in m_uUniforms[i].
const char* const kBuiltinUniformNames[kCCUniform_MAX] = {
    "CC_PMatrix", "CC_MVMatrix", "CC_MVPMatrix", "CC_Time",
    "CC_SinTime", "CC_CosTime",  "CC_Random01",  "CC_Texture0",
};

// Placed ahead of each shader's source. CC_Texture0 is not declared here, so a shader that samples
// it must declare it itself.
const GLchar* const kBuiltinDeclarations =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "//CC INCLUDES END\n\n";

double noElapsedTime()
{
    return 0.0;
}

// Never null, which lets setUniformsForBuiltins call it unchecked.
CCGLProgram::ElapsedTimeSource s_elapsedTime = noElapsedTime;

}  // namespace

void CCGLProgram::setElapsedTimeSource(ElapsedTimeSource source)
{
    s_elapsedTime = source ? source : noElapsedTime;
}

CCGLProgram::ElapsedTimeSource CCGLProgram::getElapsedTimeSource()
{
    return s_elapsedTime;
}

CCGLProgram::~CCGLProgram()
{
    // Queued runs hold plain pointers to their program, so they must be drawn while this one still
    // exists.
    CCQuadQueue::flush();
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    if (m_uProgram) ccGLDeleteProgram(m_uProgram);
}

// Either source may be null, and that stage is then left out. The cache is emptied because
// locations remembered from an earlier program mean nothing in the new one.
bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray,
                                                const GLchar* fShaderByteArray)
{
    m_uProgram = glCreateProgram();
    m_uVertShader = 0;
    m_uFragShader = 0;
    if (vShaderByteArray) compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray);
    if (fShaderByteArray) compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray);
    if (m_uVertShader) glAttachShader(m_uProgram, m_uVertShader);
    if (m_uFragShader) glAttachShader(m_uProgram, m_uFragShader);
    m_uniformCache.clear();
    return true;
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source) return false;

    const GLchar* sources[] = {
        type == GL_VERTEX_SHADER ? "precision highp float;\n" : "precision mediump float;\n",
        kBuiltinDeclarations,
        source,
    };
    *shader = glCreateShader(type);
    // The precision line comes first because the declarations after it use float types, and GLSL
    // ES gives fragment shaders no default float precision. Null lengths mean that each of the
    // three strings ends at its terminator.
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);

    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status == 0) {
        GLint logLength = 0;
        glGetShaderiv(*shader, GL_INFO_LOG_LENGTH, &logLength);
        if (logLength > 0) {
            std::vector<GLchar> log(static_cast<size_t>(logLength) + 1, '\0');
            glGetShaderInfoLog(*shader, logLength, nullptr, log.data());
            CCLog("shader compilation failed: %s", log.data());
        }
        // A broken shader cannot be drawn with; there is no way to go on.
        std::abort();
    }
    return status == GL_TRUE;
}

void CCGLProgram::addAttribute(const char* attributeName, GLuint index)
{
    // GL applies a binding at the next link, so this must be called before link().
    glBindAttribLocation(m_uProgram, index, attributeName);
}

bool CCGLProgram::link()
{
    glLinkProgram(m_uProgram);
    // GL keeps an attached shader alive until its program lets go of it, so deleting here only
    // gives up our handle. Zeroing the handles stops the destructor from deleting them again.
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    m_uVertShader = 0;
    m_uFragShader = 0;

    GLint status = GL_FALSE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

void CCGLProgram::updateUniforms()
{
    for (int i = 0; i < kCCUniform_MAX; ++i) {
        // GL reports -1 for a uniform the linked program does not use, and updateUniformLocation
        // ignores negative locations.
        m_uUniforms[i] = glGetUniformLocation(m_uProgram, kBuiltinUniformNames[i]);
    }
    m_bUsesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                  m_uUniforms[kCCUniformCosTime] != -1;
    // glUniform calls act on the current program, so this one is made current before its sampler
    // is pointed at texture unit 0.
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

void CCGLProgram::use()
{
    ccGLUseProgram(m_uProgram);
}

// Returning true also records the new bytes as sent, so the caller must upload them; otherwise
// later calls with the same value would be skipped.
bool CCGLProgram::updateUniformLocation(GLint location, const GLvoid* data, unsigned int bytes)
{
    if (location < 0) return false;
    // Quads queued with this program were meant to be drawn with the values it has now.
    CCQuadQueue::flush();

    const auto* first = static_cast<const unsigned char*>(data);
    // A location seen for the first time has no stored value and counts as changed, even when the
    // new value is zero.
    auto found = m_uniformCache.find(location);
    if (found == m_uniformCache.end()) {
        m_uniformCache.emplace(location, std::vector<unsigned char>(first, first + bytes));
        return true;
    }
    std::vector<unsigned char>& stored = found->second;
    // A different byte count is a different value; comparing would read past the shorter one.
    if (stored.size() == bytes && std::memcmp(stored.data(), data, bytes) == 0) return false;
    stored.assign(first, first + bytes);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    if (updateUniformLocation(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    // Packed as 16 contiguous bytes, the same form setUniformLocationWith4fv caches for one
    // vector, so the two setters can share a location's entry.
    const GLfloat floats[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, floats, sizeof(floats))) glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats,
                                            unsigned int numberOfArrays)
{
    if (updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays)) {
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices)
{
    // One matrix is 16 floats, 64 bytes. GL_FALSE passes the array on untransposed, in the column
    // order toEyeSpace also reads, with the translation in elements 12 to 14.
    if (updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices)) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
    }
}

void CCGLProgram::setUniformsForBuiltins()
{
    kmMat4 projection;
    kmMat4 modelView;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    setUniformsForBuiltins(projection, modelView);
}

// Projection and combined matrix are allowed: with vertices already in eye space and an identity
// model-view, both equal the projection and give the same positions. Locations start at 0, not -1,
// so the answer is false until updateUniforms has run.
bool CCGLProgram::drawsFromEyeSpace() const
{
    return m_uUniforms[kCCUniformMVMatrix] == -1 && !m_bUsesTime && m_uUniforms[kCCUniformRandom01] == -1;
}

// CCQuadQueue calls this directly with the projection saved for a run and an identity model-view,
// since its vertices were transformed when queued.
void CCGLProgram::setUniformsForBuiltins(const kmMat4& projection, const kmMat4& modelView)
{
    kmMat4 mvp;
    // Projection times model-view, so a vertex is moved by the model-view first.
    kmMat4Multiply(&mvp, &projection, &modelView);

    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], projection.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], modelView.mat, 1);
    setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], mvp.mat, 1);

    if (m_bUsesTime) {
        const float time = static_cast<float>(s_elapsedTime());
        // At 2 seconds this uploads (0.2, 2, 4, 8).
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], time / 10.0f, time, time * 2, time * 4);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], time / 8.0f, time / 4.0f, time / 2.0f,
                                 sinf(time));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], time / 8.0f, time / 4.0f, time / 2.0f,
                                 cosf(time));
    }

    // Tested first so that rand() advances, by four calls, only for programs that read the
    // uniform.
    if (m_uUniforms[kCCUniformRandom01] != -1) {
        // Drawn one at a time so the order x, y, z, w is fixed.
        const float x = static_cast<float>(rand()) * 4.656613e-10f;
        const float y = static_cast<float>(rand()) * 4.656613e-10f;
        const float z = static_cast<float>(rand()) * 4.656613e-10f;
        const float w = static_cast<float>(rand()) * 4.656613e-10f;
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], x, y, z, w);
    }
}
