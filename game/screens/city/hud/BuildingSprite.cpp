/*
 * Draws one building on the city screen in its built or unbuilt look, with its effects,
 * construction animation and smoke, and opens its popup on a touch. init() creates both looks up
 * front, and updateByData() only switches between them according to the player's level and orders.
 * Child sizes are fractions of the building picture's pixel size, so that picture is measured
 * first. The last level seen is remembered, so that a change can be marked with a puff of smoke.
 */
#include "screens/city/hud/BuildingSprite.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "framework/MIUtils.h"
#include "framework/effects/GfxEffectParam.h"
#include "framework/effects/MIEffect.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/particles/CCParticleSystemQuad.h"
#include "screens/city/hud/BuildNameSprite.h"
#include "screens/city/orders/OpenBuildingPopup.h"

namespace {

constexpr float kConstructionFrameSeconds = 0.1f;
constexpr float kSmokeFrameSeconds = 0.03f;

// Pixel size of a loaded image; zero when it is not loaded (or the data names none).
CCSize pixelSize(CCString* image)
{
    // Looks only among textures already in the cache and loads nothing, so a picture has to be
    // loaded before its size is asked for.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image->getCString());
    if (texture == nullptr) return CCSize(0, 0);
    return CCSize(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
}

CCSprite* retainedSprite(CCString* image, const CCRect& rect, CCNode* parent)
{
    MISprite* sprite = MISprite::create(image->getCString(), rect, parent, 1);
    // Keeps the raw member pointer valid; the destructor releases it.
    sprite->retain();
    return sprite;
}

CCSprite* retainedFrameSprite(const char* frame, const CCRect& rect, CCNode* parent)
{
    MISprite* sprite = MISprite::createWithSpriteFrameName(frame, rect, parent, 1);
    sprite->retain();
    return sprite;
}

// Effects animate their own sprites: pausing one pauses the whole subtree.
void setPausedBelow(CCNode* node, bool paused)
{
    // Hiding a node does not stop its actions or scheduled updates in cocos2d, so hidden effects
    // have to be paused as well.
    if (paused) {
        node->pauseSchedulerAndActions();
    } else {
        node->resumeSchedulerAndActions();
    }
    // Null for a node that never had a child, which the loop condition checks before each access.
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
        setPausedBelow(static_cast<CCNode*>(children->objectAtIndex(i)), paused);
}

}  // namespace

// Gives back the reference to the building, the effects array and each retained child. The shadow
// may be null, as not every building has one.
BuildingSprite::~BuildingSprite()
{
    if (m_building != nullptr) m_building->release();
    if (m_effects != nullptr) m_effects->release();
    for (CCNode* node : {static_cast<CCNode*>(m_shadow), static_cast<CCNode*>(m_image),
                         static_cast<CCNode*>(m_name), static_cast<CCNode*>(m_upgradeAnimation),
                         static_cast<CCNode*>(m_notBuiltImage), static_cast<CCNode*>(m_notBuiltName),
                         static_cast<CCNode*>(m_firstBuildAnimation), static_cast<CCNode*>(m_smoke)}) {
        if (node != nullptr) node->release();
    }
}

BuildingSprite* BuildingSprite::create(Building* building, const CCRect& relativeRect, int touchPriority,
                                       CCNode* parent)
{
    // The order matters: the building, the area and the touch priority must be in place before
    // init(), which reads them to size and set up the children. The parent takes its own reference
    // in addChild(), so the closing autorelease drops only the one from new.
    auto* sprite = new BuildingSprite();
    sprite->m_building = building;
    building->retain();
    coverRelativeRect(sprite, relativeRect, parent);
    sprite->setTouchPriority(touchPriority);
    parent->addChild(sprite, building->getZOrder());
    sprite->init();
    sprite->autorelease();
    return sprite;
}

bool BuildingSprite::init()
{
    // An item over the whole sprite catches the touches, whichever look is showing.
    MIMenuItemImage* area =
        MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1.0f, 1.0f), this, this,
                                menu_selector(BuildingSprite::onTouched));
    addMenuWithItems(this, getTouchPriority(), area, nullptr);

    BuildingCache* cache = BuildingCache::sharedBuildingCache();
    const float imageHeightMax = static_cast<float>(cache->getImageHeightMax());
    CCSize texture = pixelSize(m_building->getImage());
    // A picture that did not load sizes the rest as the tallest one would.
    if (texture.height <= 0 || texture.width <= 0) texture = CCSize(imageHeightMax, imageHeightMax);
    const float texW = texture.width;
    const float texH = texture.height;

    CCString* nameImage = m_building->getNameImage();
    // The share grows as the picture gets smaller, which evens out the plates between buildings.
    // With a setting of 0.1 and a tallest picture of 400 pixels, a picture 200 high gives 0.1 *
    // 400 / 200 = 0.2, and one 400 high gives 0.1.
    const float nameH = cache->getNameBgHeight() * imageHeightMax / texH;
    const float nameW = imageWidthRatio(nameImage->getCString(), nameH, this);
    CCString* notBuiltImage = m_building->getNotBuildImage();
    // Becomes 0 when the unbuilt picture is not loaded, as pixelSize() then returns a zero size.
    const float notBuiltH = m_building->getNotBuildHeight() * pixelSize(notBuiltImage).height / texH;
    const float notBuiltW = imageWidthRatio(notBuiltImage->getCString(), notBuiltH, this);
    CCSpriteFrame* construction =
        CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("construction_0.png");
    // Without the frame the height is 0, where reading its size would go through a null pointer.
    const float constrH =
        construction != nullptr ? 1.2f * construction->getOriginalSizeInPixels().height / texH : 0;
    const float constrW = frameWidthRatio("construction_0.png", constrH, this);
    const float smokeW = frameWidthRatio("big_smoke_0.png", 1.0f, this);

    CCString* shadow = m_building->getShadowImage();
    // An empty name means no shadow, and m_shadow stays null.
    if (shadow->length() > 0) {
        const CCSize size = pixelSize(shadow);
        const float sw = size.width / texW;
        const float sh = size.height / texH;
        // Puts the shadow's top left corner on that of the sprite: a shadow 0.6 high is centred at
        // 1 - 0.3 = 0.7 and so reaches up to 1.
        m_shadow = retainedSprite(shadow, CCRect(sw / 2, 1 - sh / 2, sw, sh), this);
    }
    m_image = retainedSprite(m_building->getImage(), CCRect(0.5f, 0.5f, 1.0f, 1.0f), this);
    m_notBuiltImage =
        retainedSprite(notBuiltImage, CCRect(0.5f, m_building->getNotBuildImagePosY(), notBuiltW, notBuiltH), this);
    const float namePosY = m_building->getNamePosY();
    m_name =
        BuildNameSprite::create(m_building, CCRect(0.5f, namePosY, nameW, nameH), getTouchPriority(), this);
    m_name->retain();
    m_upgradeAnimation = retainedFrameSprite(
        "construction_0.png", CCRect(0.5f + nameW / 4, namePosY - constrH / 3, constrW, constrH), this);
    m_upgradeAnimation->setVisible(false);
    // A second name plate for the unbuilt look, at a height of its own. updateByData() shows
    // exactly one of the two.
    m_notBuiltName = BuildNameSprite::create(
        m_building, CCRect(0.5f, m_building->getNotBuildNamePosY(), nameW, nameH), getTouchPriority(), this);
    m_notBuiltName->retain();
    m_firstBuildAnimation = retainedFrameSprite(
        "construction_0.png", CCRect(0.5f + nameW / 4, notBuiltH - constrH / 3, constrW, constrH), this);
    m_firstBuildAnimation->setVisible(false);

    // Created with new and not autoreleased, so this sprite owns the array until the destructor.
    // The array in turn holds the effects that updateByData() switches.
    m_effects = new CCArray();
    CCArray* params = m_building->getGfxEffectParams();
    for (unsigned int i = 0; i < params->count(); ++i) {
        m_effects->addObject(static_cast<GfxEffectParam*>(params->objectAtIndex(i))->createEffect(this));
    }

    m_smoke = retainedFrameSprite("big_smoke_0.png", CCRect(0.5f, 0.5f, smokeW, 1.0f), this);
    m_smoke->setVisible(false);
    // Comes last because it touches every sprite created above.
    updateByData();
    return true;
}

void BuildingSprite::updateByData()
{
    MINode::updateByData();
    Player* player = Player::sharedPlayer();
    // A building the player holds no record of counts as not built.
    const int32_t id = m_building->getId();
    const int level = player->getBuildingLevel(id);
    // Smoke marks a change from a level seen before. The value -1 is left out, so going from it to
    // a real level plays none.
    if (m_lastLevel != -1 && m_lastLevel != level) {
        CCAnimate* puff = createFrameAnimate("big_smoke_%d.png", kSmokeFrameCount, kSmokeFrameSeconds);
        if (puff != nullptr) {
            // Ends a puff still running, so that two quick changes do not drive the same sprite at
            // once. The new one shows the sprite, plays the frames and hides it again.
            m_smoke->stopAllActions();
            CCAction* action = CCSequence::create(CCShow::create(), puff, CCHide::create(), nullptr);
            action->setTag(kSmokeActionTag);
            m_smoke->runAction(action);
        }
    }
    // Stored only after the comparison above, which needs the old value.
    m_lastLevel = level;

    const bool building = player->getBuildingOrder(0, id) != nullptr;
    const bool built = level >= 1;
    // The animation of the other look is stopped first. When a first build reaches level 1, this
    // ends m_firstBuildAnimation, and the next line starts the upgrade one only if an order is
    // still there.
    showConstruction(built ? m_firstBuildAnimation : m_upgradeAnimation, false);
    showConstruction(built ? m_upgradeAnimation : m_firstBuildAnimation, building);
    if (m_shadow != nullptr) m_shadow->setVisible(built);
    m_image->setVisible(built);
    m_name->setVisible(built);
    m_notBuiltImage->setVisible(!built);
    m_notBuiltName->setVisible(!built);
    for (unsigned int i = 0; i < m_effects->count(); ++i) {
        auto* effect = static_cast<CCNode*>(m_effects->objectAtIndex(i));
        effect->setVisible(built);
        // Effects of an unbuilt building are paused as well as hidden, and resume once it is
        // built.
        setPausedBelow(effect, !built);
    }
}

// Visibility doubles as the running state: a visible sprite is taken to be animated, a hidden one
// to be stopped. Changing it elsewhere would break both checks.
void BuildingSprite::showConstruction(CCSprite* animation, bool building)
{
    if (!building) {
        if (animation->isVisible()) {
            animation->stopAllActions();
            animation->setVisible(false);
        }
        return;
    }
    // Each data update comes through here, and starting again would throw the animation back to
    // its first frame.
    if (animation->isVisible()) return;
    CCAnimate* forth =
        createFrameAnimate("construction_%d.png", kConstructionFrameCount, kConstructionFrameSeconds);
    CCAnimate* back =
        createFrameAnimateReverse("construction_%d.png", kConstructionFrameCount, kConstructionFrameSeconds);
    // One cycle plays the frames forward, calls onConstructionFrame() once at the turning point,
    // and plays them backward. If either half cannot be made, the sprite still appears below, as a
    // still picture.
    if (forth != nullptr && back != nullptr) {
        CCAction* cycle = CCRepeatForever::create(CCSequence::create(
            forth, CCCallFuncN::create(this, callfuncN_selector(BuildingSprite::onConstructionFrame)), back,
            nullptr));
        cycle->setTag(kConstructionActionTag);
        animation->runAction(cycle);
    }
    animation->setVisible(true);
}

// Throws sparks from the construction sprite that has just reached its turning point. That sprite
// is passed in as node, so one method serves both animations.
void BuildingSprite::onConstructionFrame(CCNode* node)
{
    CCParticleSystemQuad* sparks = CCParticleSystemQuad::create("spark.plist");
    if (sparks == nullptr) return;
    // The sprite and the sparks are both children of this node, so the position can be copied
    // without conversion.
    sparks->setPosition(node->getPosition());
    // Scales with the window height: 640 gives 640 * 0.0046875 = 3, and 320 gives 1.5.
    sparks->setScale(CCDirector::sharedDirector()->getWinSize().height * 0.0046875f);
    // Without this, each cycle would leave one more finished particle system among the children.
    sparks->setAutoRemoveOnFinish(true);
    addChild(sparks);
}

void BuildingSprite::onTouched(CCObject*)
{
    // Built or not, a touch goes the same way, with the building's id deciding what opens.
    openBuildingPopup(m_building->getId(), nullptr);
}
