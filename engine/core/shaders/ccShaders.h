#pragma once

#include "platform/CCGL.h"

// Names of the built-in programs in the shader cache.
constexpr const char* kCCShader_PositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kCCShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
constexpr const char* kCCShader_PositionColor = "ShaderPositionColor";
constexpr const char* kCCShader_PositionTexture = "ShaderPositionTexture";
constexpr const char* kCCShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
constexpr const char* kCCShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
constexpr const char* kCCShader_Position_uColor = "ShaderPosition_uColor";
constexpr const char* kCCShader_PositionLengthTextureColor = "ShaderPositionLengthTextureColor";

// Uniforms some built-in programs add to the common ones.
constexpr const char* kCCUniformAlphaTestValue = "CC_alpha_value";

struct ccShaderAttribute
{
    const char* name;
    GLuint index;
};

// Everything needed to build one built-in program.
struct ccBuiltinShader
{
    const char* name;
    const GLchar* vertexSource;
    const GLchar* fragmentSource;
    ccShaderAttribute attributes[3];
    int attributeCount;
};

constexpr int kCCBuiltinShaderCount = 8;

// The built-in programs in the order the shader cache builds them.
extern const ccBuiltinShader kCCBuiltinShaders[kCCBuiltinShaderCount];
