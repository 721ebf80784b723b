/*
 * Turns a reward record into child nodes: a reader registered from outside translates the record
 * into a View, and updateView builds the picture or button and its frame from that. create,
 * initWithReward and setReward all end in updateView, which throws the old pieces away and makes
 * new ones instead of altering them. Each piece is held by the node tree and by an extra reference
 * of the widget, and dropPieces gives up both.
 */
#include "framework/ui/RewardSprite.h"

#include <utility>

#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"

namespace {

std::function<void(CCObject*, RewardSprite::View*)>& reader()
{
    // Built on the first call, so setting a reader does not depend on the order in which static
    // objects are initialised.
    static std::function<void(CCObject*, RewardSprite::View*)> current;
    return current;
}

constexpr const char* kBaseFrame = "frame_quality_0.png";

}  // namespace

void RewardSprite::setReader(std::function<void(CCObject*, View*)> newReader)
{
    reader() = std::move(newReader);
}

RewardSprite::~RewardSprite()
{
    dropPieces();
    if (m_reward != nullptr) m_reward->release();
}

RewardSprite* RewardSprite::create(CCObject* reward, const CCRect& relativeRect, int32_t touchPriority,
                                   CCNode* parent, CCObject* target, SEL_MenuHandler selector)
{
    auto* sprite = new RewardSprite();
    sprite->CCNode::init();
    coverRelativeRect(sprite, relativeRect, parent);
    // Must come before initWithReward, because updateView passes the priority on to the menu while
    // building it.
    sprite->setTouchPriority(touchPriority);
    sprite->initWithReward(reward, target, selector);
    parent->addChild(sprite);
    sprite->autorelease();
    return sprite;
}

void RewardSprite::initWithReward(CCObject* reward, CCObject* target, SEL_MenuHandler selector)
{
    if (reward != nullptr) reward->retain();
    if (m_reward != nullptr) m_reward->release();
    m_reward = reward;
    m_target = target;
    m_selector = selector;
    updateView();
}

void RewardSprite::setReward(CCObject* reward)
{
    // Retaining before releasing keeps the record alive when the same object is set again.
    if (reward != nullptr) reward->retain();
    if (m_reward != nullptr) m_reward->release();
    m_reward = reward;
    updateView();
}

void RewardSprite::dropPieces()
{
    if (m_menu != nullptr) {
        m_menu->removeFromParentAndCleanup(true);
        m_menu->release();
        m_menu = nullptr;
    }
    if (m_icon != nullptr) {
        m_icon->removeFromParentAndCleanup(true);
        m_icon->release();
        m_icon = nullptr;
    }
    if (m_frame != nullptr) {
        m_frame->removeFromParentAndCleanup(true);
        m_frame->release();
        m_frame = nullptr;
    }
}

void RewardSprite::updateView()
{
    if (m_reward == nullptr) {
        dropPieces();
        setVisible(false);
        return;
    }
    View view;
    // Calling an empty std::function throws, so a non-null reward must not get here before
    // setReader.
    reader()(m_reward, &view);
    const bool plainResource = view.resource && m_plainResourceIcon;
    const std::string icon = view.resource && !m_plainResourceIcon && view.propertyId == kGold ? "bg_item_20.png" : view.icon;
    setVisible(true);

    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* iconTexture = cache->textureForKey(icon.c_str());
    CCTexture2D* frameTexture = cache->textureForKey(kBaseFrame);
    // A picture that did not load has no height to scale by: its box takes the frame's.
    float h = 1;
    if (iconTexture != nullptr && frameTexture != nullptr && frameTexture->getContentSize().height > 0) {
        // An icon 60 high with a frame 80 high gives h = 0.75, so the icon keeps its size relative
        // to the frame; a plain resource then grows to 0.975.
        h = iconTexture->getContentSize().height / frameTexture->getContentSize().height;
    }
    float w = imageWidthRatio(kBaseFrame, h, this);
    if (plainResource) {
        w *= 1.3f;
        h *= 1.3f;
    }

    dropPieces();
    if (m_target != nullptr) {
        MIMenuItemImage* item =
            MIMenuItemImage::create(icon.c_str(), icon.c_str(), CCRect(0.5f, 0.5f, w, h), this, m_target, m_selector);
        m_menu = addMenuWithItems(this, getTouchPriority(), item, nullptr);
        m_menu->retain();
    } else {
        m_icon = MISprite::create(icon.c_str(), CCRect(0.5f, 0.5f, w, h), this, 1);
        m_icon->retain();
    }
    // Quality 3 gives "frame_quality_3.png". With -1 the base frame is used only when plain
    // resource icons are off; otherwise m_frame stays null.
    if (view.quality != -1) {
        const std::string frame = safeFormat("frame_quality_%d.png", view.quality);
        m_frame = MISprite::create(frame.c_str(), CCRect(0.5f, 0.5f, 1, 1), this, 1);
        m_frame->retain();
    } else if (!m_plainResourceIcon) {
        m_frame = MISprite::create(kBaseFrame, CCRect(0.5f, 0.5f, 1, 1), this, 1);
        m_frame->retain();
    }
}
