#include "core/textures/CCTextureETC.h"

#include <cstring>

#include "core/CCConfiguration.h"
#include "core/CCFileUtils.h"
#include "core/shaders/ccGLStateCache.h"

namespace {

constexpr unsigned long kPKMHeaderLength = 16;
// The only data type of version 1.0 files: ETC1 RGB without mipmaps.
constexpr unsigned int kPKMTypeETC1 = 0;

unsigned int readBE16(const unsigned char* p)
{
    return (static_cast<unsigned int>(p[0]) << 8) | p[1];
}

}  // namespace

bool CCTextureETC::initWithFile(const char* file)
{
    if (!file ||
        !CCConfiguration::sharedConfiguration()->checkForGLExtension("GL_OES_compressed_ETC1_RGB8_texture")) {
        return false;
    }
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(file, "rb", &size);
    bool ok = data && size >= kPKMHeaderLength && std::memcmp(data, "PKM 10", 6) == 0 &&
              readBE16(data + 6) == kPKMTypeETC1;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned long bytes = 0;
    if (ok) {
        // Blocks of 4 x 4 pixels, 8 bytes each; the padded size must be the image's size rounded up to
        // whole blocks, and the file must hold every block.
        const unsigned int paddedWidth = readBE16(data + 8);
        const unsigned int paddedHeight = readBE16(data + 10);
        width = readBE16(data + 12);
        height = readBE16(data + 14);
        bytes = static_cast<unsigned long>((width + 3) / 4) * ((height + 3) / 4) * 8;
        ok = width > 0 && height > 0 && paddedWidth == (width + 3) / 4 * 4 &&
             paddedHeight == (height + 3) / 4 * 4 && size - kPKMHeaderLength >= bytes;
    }
    if (ok) {
        while (glGetError() != GL_NO_ERROR) {
        }
        glGenTextures(1, &m_uName);
        ccGLBindTexture2D(m_uName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, static_cast<GLsizei>(width),
                               static_cast<GLsizei>(height), 0, static_cast<GLsizei>(bytes),
                               data + kPKMHeaderLength);
        ok = glGetError() == GL_NO_ERROR;
        if (!ok) {
            ccGLDeleteTexture(m_uName);
            m_uName = 0;
        }
    }
    delete[] data;
    if (ok) {
        m_uWidth = width;
        m_uHeight = height;
    }
    return ok;
}
