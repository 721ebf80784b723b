#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/framework/net/StageTestSupport.h"
#include "support/ImageFixtures.h"

// A stage with placeholder images: each a solid colour, written where the search paths find it
// and loaded into the texture cache.
class WidgetStageTest : public StageTest
{
protected:
    void loadImage(const std::string& name, int width, int height, fixtures::Rgba colour)
    {
        folders.resources.write(
            name, fixtures::pngBytes(width, height, fixtures::solid(width, height, colour), true));
        ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage(name.c_str()), nullptr) << name;
    }

    GLPixel pixel(int x, int y) { return gl->readPixel(x, y); }

    // The child of the node drawn with the image, or null.
    static CCSprite* spriteOf(CCNode* node, const char* image)
    {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
        if (texture == nullptr || node->getChildren() == nullptr) return nullptr;
        for (unsigned int i = 0; i < node->getChildren()->count(); ++i) {
            auto* sprite = dynamic_cast<CCSprite*>(node->getChildren()->objectAtIndex(i));
            if (sprite != nullptr && sprite->getTexture() == texture) return sprite;
        }
        return nullptr;
    }

    // The only child of the node of the given class; fails the test when there are others.
    template <typename T>
    static T* onlyChildOf(CCNode* node)
    {
        T* found = nullptr;
        int count = 0;
        if (node->getChildren() != nullptr) {
            for (unsigned int i = 0; i < node->getChildren()->count(); ++i) {
                if (auto* child = dynamic_cast<T*>(node->getChildren()->objectAtIndex(i))) {
                    found = child;
                    ++count;
                }
            }
        }
        EXPECT_LE(count, 1);
        return found;
    }

    static constexpr fixtures::Rgba kRed{255, 0, 0, 255};
    static constexpr fixtures::Rgba kGreen{0, 255, 0, 255};
    static constexpr fixtures::Rgba kBlue{0, 0, 255, 255};
    static constexpr fixtures::Rgba kWhite{255, 255, 255, 255};
};
