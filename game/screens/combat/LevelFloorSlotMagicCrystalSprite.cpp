/*
 * Builds the crystal's cell with a shine effect fitted to the picture, and on a touch has the
 * rules use the crystal and adds the time they return to the animation time.
 */
#include "screens/combat/LevelFloorSlotMagicCrystalSprite.h"

#include "framework/effects/GfxEffectStarShine.h"
#include "screens/combat/LevelCombatRules.h"

LevelFloorSlotMagicCrystalSprite* LevelFloorSlotMagicCrystalSprite::create(int32_t row, int32_t column, int32_t style,
                                                                           const CCRect& relativeRect,
                                                                           int touchPriority, LevelFloorSprite* parent)
{
    auto* sprite = new LevelFloorSlotMagicCrystalSprite(row, column, parent);
    sprite->place(relativeRect, touchPriority);
    CCNode* picture = sprite->addPicture("tag_magic_crystal.png", style);
    const CCSize cell = sprite->getContentSize();
    // Without a picture or a cell size there is nothing to measure, so the crystal goes without
    // stars and no division by zero occurs.
    if (picture != nullptr && cell.width > 0 && cell.height > 0) {
        // Stars shine in the crystal's top right corner, where its art has the facet.
        const float w = picture->boundingBox().size.width / cell.width;
        const float h = picture->boundingBox().size.height / cell.height;
        const float starsWidth = 56.0f / 67.0f * w;
        const float starsHeight = 41.0f / 86.0f * h;
        // The rectangle is given by its centre, so half its size is taken back from the picture's
        // top right corner. With w and h both 0.8, the stars are about 0.669 by 0.381 around
        // (0.566, 0.709), and end at 0.9 both ways, as the picture does.
        GfxEffectStarShine::create("particle_star.png", ccColor3B{255, 255, 255}, 0.3f, 1, 1.0f, 0.2f, 0.2f, 0.2f,
                                   CCRect(0.5f + w / 2 - starsWidth / 2, 0.5f + h / 2 - starsHeight / 2, starsWidth,
                                          starsHeight),
                                   sprite);
    }
    return sprite;
}

void LevelFloorSlotMagicCrystalSprite::touched(CCObject*)
{
    rules().addAnimationTime(rules().useCrystal(slot()));
}
