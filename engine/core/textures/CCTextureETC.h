#pragma once

#include "core/CCObject.h"
#include "platform/CCGL.h"

// The loader of ETC (".pkm") files. They never load here: CCTexture2D::initWithETCFile always
// fails.
class CCTextureETC : public CCObject
{
public:
    CCTextureETC() = default;

    // False for any file, which is not read.
    bool initWithFile(const char* file);

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }

private:
    GLuint m_uName = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
};
