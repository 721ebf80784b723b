/*
 * Builds hero portraits on a test stage and checks what they draw and how they answer a tap. The
 * portraits share one hero, so a test changes that hero and then reads the portrait's frames.
 * Pixel checks compare a spot with the same spot while the portrait is hidden. Taps reach a click
 * target that writes into the fixture's log, and the damage flash is stepped with tick before its
 * opacity is read.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/ui/MIMenuItemImage.h"
#include "game/screens/hero/LeafScreenTestSupport.h"
#include "screens/common/HeroFaceSprite.h"

namespace {

class HeroFaceSpriteTest : public LeafScreenTest
{
protected:
    Hero* hero() { return Player::sharedPlayer()->getHero(); }
};

// A click target that forwards to the fixture.
class Clicks : public CCObject
{
public:
    explicit Clicks(StageLog& log) : m_log(log) {}
    void onClicked(CCObject* sender)
    {
        // The argument given to create comes back as the sender's user object; if it is missing or
        // no CCString, the entry reads "face -".
        auto* argument = dynamic_cast<CCString*>(static_cast<CCNode*>(sender)->getUserObject());
        m_log.push_back(std::string("face ") + (argument != nullptr ? argument->getCString() : "-"));
    }

private:
    StageLog& m_log;
};

TEST_F(HeroFaceSpriteTest, FaceShowsOnlyInsideTheMask)
{
    // Left half of the mask opaque, right half clear; frames clear so the face shows.
    std::vector<fixtures::Rgba> mask(32 * 32, kClear);
    for (int y = 0; y < 32; ++y) {
        // Pixels are stored row by row, so columns 0 to 15 are opaque; the probes at 0.25 and 0.75
        // fall mid-half, near columns 8 and 24.
        for (int x = 0; x < 16; ++x) mask[y * 32 + x] = kWhite;
    }
    placeholderPixels("frame_mask.png", 32, 32, mask);
    for (const char* image : {"frame_face.png", "frame_face_prisoner.png"})
        placeholderPixels(image, 32, 32, std::vector<fixtures::Rgba>(32 * 32, kClear));

    HeroFaceSprite* face =
        HeroFaceSprite::create(hero(), CCRect(0.5f, 0.5f, 0.4f, 0.6f), 0, screen, nullptr, nullptr, nullptr);
    // What lies under the face, read with the face hidden.
    face->setVisible(false);
    tick();
    const GLPixel underInside = pixelAt(face, 0.25f, 0.5f);
    const GLPixel underOutside = pixelAt(face, 0.75f, 0.5f);
    face->setVisible(true);
    snapshot("hero-face-masked");
    const GLPixel inside = pixelAt(face, 0.25f, 0.5f);
    const GLPixel outside = pixelAt(face, 0.75f, 0.5f);
    const auto apart = [](const GLPixel& a, const GLPixel& b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    EXPECT_GT(apart(inside, underInside), 60);
    // A small difference is let through, so rounding in the drawing does not fail the test.
    EXPECT_LT(apart(outside, underOutside), 8);
}

TEST_F(HeroFaceSpriteTest, CaptiveFrameFollowsTheHero)
{
    hero()->setCaptured(true);
    HeroFaceSprite* face =
        HeroFaceSprite::create(hero(), CCRect(0.5f, 0.5f, 0.3f, 0.4f), 0, screen, nullptr, nullptr, nullptr);
    EXPECT_TRUE(face->getCaptiveFrame()->isVisible());
    EXPECT_FALSE(face->getFrame()->isVisible());
    snapshot("hero-face-captive");

    hero()->setCaptured(false);
    face->updateByData();
    EXPECT_FALSE(face->getCaptiveFrame()->isVisible());
    EXPECT_TRUE(face->getFrame()->isVisible());
}

TEST_F(HeroFaceSpriteTest, DamageFlashFadesAndRestartsFromFull)
{
    HeroFaceSprite* face =
        HeroFaceSprite::create(hero(), CCRect(0.5f, 0.5f, 0.3f, 0.4f), 0, screen, nullptr, nullptr, nullptr);
    CCSprite* mask = face->getDamageMask();
    EXPECT_FALSE(mask->isVisible());

    face->flashDamageMask();
    tick();
    EXPECT_TRUE(mask->isVisible());
    tick(1.0);
    EXPECT_LT(mask->getOpacity(), 160);
    EXPECT_GT(mask->getOpacity(), 90);

    face->flashDamageMask();
    tick();
    // The first flash had already sunk below 160, so more than 240 needs a fresh start. The steps
    // of 1.0 and 1.1 then outlast the fade.
    EXPECT_GT(mask->getOpacity(), 240);
    tick(1.0);
    tick(1.1);
    EXPECT_FALSE(mask->isVisible());
}

TEST_F(HeroFaceSpriteTest, TargetGetsTheTapAndAPlainPortraitLetsItThrough)
{
    Clicks clicks(log);
    HeroFaceSprite* button =
        HeroFaceSprite::create(hero(), CCRect(0.25f, 0.5f, 0.2f, 0.3f), -5, screen, &clicks,
                               menu_selector(Clicks::onClicked), CCString::create("arg"));
    tapOn(button);
    EXPECT_EQ(log, (StageLog{"face arg"}));

    // A plain portrait over the button takes nothing: the button below still answers.
    HeroFaceSprite* plain = HeroFaceSprite::create(hero(), CCRect(0.25f, 0.5f, 0.2f, 0.3f), -10, screen,
                                                   nullptr, nullptr, nullptr);
    // With no target there is no menu item, so the tap goes on to the button although -10 comes
    // before -5 in touch order.
    EXPECT_EQ(plain->getMenuItem(), nullptr);
    log.clear();
    tapOn(plain);
    EXPECT_EQ(log, (StageLog{"face arg"}));
}

}  // namespace
