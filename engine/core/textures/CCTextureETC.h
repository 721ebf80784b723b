#pragma once

#include "core/CCObject.h"
#include "platform/CCGL.h"

// Loads an ETC1 texture from a PKM file into a GL texture, where the GL implementation offers
// ETC1 (GL_OES_compressed_ETC1_RGB8_texture); CCTexture2D::initWithETCFile takes the texture
// over. Without that extension nothing loads.
class CCTextureETC : public CCObject
{
public:
    CCTextureETC() = default;

    bool initWithFile(const char* file);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};
