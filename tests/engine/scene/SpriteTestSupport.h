#pragma once

#include <string>
#include <vector>

#include "engine.h"
#include "support/ImageFixtures.h"
#include "support/GLTestContext.h"

// A GL context whose projection maps design coordinates straight to framebuffer pixels, so a
// node placed at (x, y) draws at pixel (x, y).
class SpriteGLTest : public GLTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A non-premultiplied RGBA texture made from raw pixels (rows from the top down).
    static CCTexture2D* rawTexture(int width, int height, const std::vector<fixtures::Rgba>& pixels);
    // A texture decoded from PNG bytes, premultiplied as the platform decoder makes it.
    static CCTexture2D* pngTexture(int width, int height, const std::vector<fixtures::Rgba>& pixels);

    // One frame: clears to black, visits the node as the director does, and counts draw calls.
    unsigned int drawFrame(CCNode* node);
};

// Sets the director's content scale factor for the scope of a test; nothing in the engine
// changes it.
class ScopedContentScale
{
public:
    explicit ScopedContentScale(float factor);
    ~ScopedContentScale();
    ScopedContentScale(const ScopedContentScale&) = delete;
    ScopedContentScale& operator=(const ScopedContentScale&) = delete;

private:
    float m_previous;
};

void expectRect(const CCRect& rect, float x, float y, float w, float h);
void expectTex(const ccV3F_C4B_T2F& corner, float u, float v);
void expectXY(const ccV3F_C4B_T2F& corner, float x, float y);
