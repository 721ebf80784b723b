/*
 * Plays the tips of one group over the current main layer, one tap at a time. create places the
 * layer and starts the first tip; each accepted tap moves m_index on until the group is used up or
 * its condition ends, and leave takes the layer down. The guide, box and label are rebuilt for
 * each tip, while the pointer and glow are made at first need, then moved or hidden. The layer
 * holds its own reference to these nodes besides the parent's, and m_registered records whether
 * the touch dispatcher still knows the layer.
 */
#include "screens/other/FeatureTipLayer.h"

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/CCTouchDispatcher.h"
#include "data/features/FeaturePointer.h"
#include "data/features/FeatureTip.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/MISprite.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"

namespace {

constexpr float kFont = 0.034f;
constexpr float kTextWidth = 0.3f;
constexpr float kNpcHeight = 0.2f;

// Takes the pointer by reference so the member itself becomes null and a second call does nothing.
// The layer's reference is given up last, which keeps the node alive while it is being removed.
template <typename Node>
void dropNode(Node*& node)
{
    if (node == nullptr) return;
    node->removeFromParentAndCleanup(true);
    node->release();
    node = nullptr;
}

// Adds the reference that dropNode or the destructor later releases; a node stored without it
// would be released once too often.
template <typename Node>
Node* kept(Node* node)
{
    node->retain();
    return node;
}

}  // namespace

// Each member may still be null here: the group is set in initWithGroup, and the pointer and glow
// exist only if some tip had a target.
FeatureTipLayer::~FeatureTipLayer()
{
    if (m_group != nullptr) m_group->release();
    for (CCSprite* sprite : {m_npc, m_textBox, m_pointer, m_glow}) {
        if (sprite != nullptr) sprite->release();
    }
    if (m_label != nullptr) m_label->release();
}

FeatureTipLayer* FeatureTipLayer::create(int32_t groupId)
{
    FeatureTipGroup* group = FeatureUnlockCache::sharedFeatureUnlockCache()->getFeatureTipGroup(groupId);
    if (group == nullptr) {
        CCLog("no tip group %d", groupId);
        return nullptr;
    }
    // Remembered before anything is shown, so leaving early does not bring the group back.
    if (Account* account = AccountCache::sharedAccountCache()->getCurrentAccount()) account->addShownTip(groupId);
    if (group->getTips()->count() == 0) {
        CCLog("tip group %d has no tips", groupId);
        return nullptr;
    }
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    auto* layer = new FeatureTipLayer();
    layer->setTag(kTag);
    // Taps before this moment are swallowed without moving on: a layer made at 10000 ms first
    // reacts at 10500 ms.
    layer->m_tappableAt = currentTimeMillis() + kIgnoreTapsMillis;
    const CCSize size = screen->getContentSize();
    layer->setContentSize(size);
    layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layer->setPosition(CCPoint(size.width / 2, size.height / 2));
    // Above the popups for drawing and, negated, ahead of them for touches, as the lower priority
    // is asked first: a counter of 20 gives z 30 and priority -30.
    const int z = MIPopupLayer::getZOrderCounter() + 10;
    layer->setTouchPriority(-z);
    screen->addChild(layer, z);
    // Must follow the size and the priority: the tip's nodes are measured against this layer, and
    // the priority is read when the touch delegate is registered.
    layer->initWithGroup(group);
    layer->autorelease();
    return layer;
}

bool FeatureTipLayer::initWithGroup(FeatureTipGroup* group)
{
    m_group = kept(group);
    m_index = 0;
    showCurrentTip();
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
    m_registered = true;
    return true;
}

int32_t FeatureTipLayer::getGroupId() const
{
    return m_group->getId();
}

void FeatureTipLayer::removeTipNodes()
{
    dropNode(m_npc);
    dropNode(m_textBox);
    dropNode(m_label);
}

void FeatureTipLayer::showCurrentTip()
{
    removeTipNodes();
    // The group has a tip at each index the taps reach (an empty group makes no layer).
    auto* tip = static_cast<FeatureTip*>(m_group->getTips()->objectAtIndex(static_cast<unsigned int>(m_index)));
    // The text comes from a downloadable file: shown as it stands, never used as a format.
    const char* text = tip->getText()->getCString();
    const float x = tip->getPosX();
    const float y = tip->getPosY();
    const float n = imageWidthRatio("npc_0.png", kNpcHeight, this);
    const float th = textHeightRatio(text, kFont, kTextWidth, this);

    m_npc = kept(MISprite::create("npc_0.png", CCRect(x, y, n, kNpcHeight), this, 0));
    addChild(m_npc, 1);
    // Rects are given by their centre. The box's bottom stays at y - 0.1, level with the guide's
    // feet, so longer text grows upwards: with x 0.3, y 0.4, n 0.1 and th 0.14 the box is 0.2
    // high, centred at (0.55, 0.4), its left edge 0.01 inside the guide's right edge.
    const CCRect box(x + n / 2 + 0.2f, y - 0.1f + (th + 0.06f) / 2, 0.42f, th + 0.06f);
    m_textBox = kept(MISprite::create("bg_text_22.png", box, this, 1));
    m_label = kept(MILabelTTF::create(text, kFont, CCRect(box.origin.x, box.origin.y, kTextWidth, th), this, 1, 0, 1));

    FeaturePointer* pointer = tip->getPointer();
    if (pointer != nullptr) {
        showPointer(CCPoint(pointer->getPosX(), pointer->getPosY()));
    } else {
        hidePointer();
    }
}

void FeatureTipLayer::showPointer(const CCPoint& target)
{
    // Made before the pointer and added at the same z order, so the pointer is drawn over it.
    if (m_glow == nullptr) {
        m_glow = kept(MISprite::create(
            "bg_yellow_circle_glow.png",
            CCRect(0, 0, imageWidthRatio("bg_yellow_circle_glow.png", 0.125f, this), 0.125f), this, 0));
        addChild(m_glow, kPointerZOrder);
    }
    if (m_pointer == nullptr) {
        m_pointer = kept(MISprite::create("tag_pointer.png",
                                          CCRect(0, 0, imageWidthRatio("tag_pointer.png", 0.1f, this), 0.1f), this, 0));
        addChild(m_pointer, kPointerZOrder);
    }
    m_pointer->setVisible(true);
    m_glow->setVisible(true);
    // Same control again: the running animations go on undisturbed.
    if (target.equals(m_target)) return;

    const CCSize size = getContentSize();
    // With a layer of 1000 x 800, a target of (0.5, 0.25) and a pointer of 60 x 90, d is 30: the
    // pointer rests at (520, 170), moves to (550, 140) and is back after one second.
    const CCSize pointer = m_pointer->boundingBox().size;
    const float d = pointer.height / 3;
    // The old bobbing has to end before the pointer is placed, since the new moves are relative to
    // where it stands when they start.
    m_pointer->stopAllActions();
    m_pointer->setPosition(CCPoint(size.width * target.x + pointer.width / 3, size.height * target.y - d));
    m_pointer->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
        CCMoveBy::create(0.5f, CCPoint(d, -d)), CCMoveBy::create(0.5f, CCPoint(-d, d)), nullptr))));

    m_glow->stopAllActions();
    m_glow->setPosition(CCPoint(size.width * target.x, size.height * target.y));
    m_glow->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::create(CCScaleBy::create(1.0f, 0.6f), CCScaleBy::create(1.0f, 1 / 0.6f), nullptr))));
    m_target = target;
}

void FeatureTipLayer::hidePointer()
{
    for (CCSprite* sprite : {m_pointer, m_glow}) {
        if (sprite == nullptr) continue;
        sprite->stopAllActions();
        sprite->setVisible(false);
    }
    // Matches no target on the layer, so a later tip on the same control counts as new and its
    // stopped animations start again.
    m_target = CCPoint(-1, -1);
}

// True claims the touch and keeps it from everything below; false lets it through. In a group of
// three, the first two taps show tips 1 and 2, the third makes the index 3 and leaves.
bool FeatureTipLayer::ccTouchBegan(CCTouch* /*touch*/, CCEvent* /*event*/)
{
    if (currentTimeMillis() < m_tappableAt) return true;
    ++m_index;
    if (static_cast<unsigned int>(m_index) < m_group->getTips()->count()) {
        showCurrentTip();
        return true;
    }
    leave();
    return false;
}

void FeatureTipLayer::updateByData()
{
    MINode::updateByData();
    if (!m_group->isTriggered(m_group->getLayerId(), m_group->getParam(), false)) leave();
}

void FeatureTipLayer::leave()
{
    // Cleared here so that onExit, which runs during the removal below, does not unregister a
    // second time.
    if (m_registered) {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    // Kept to the end of the frame: the touch or refresh that ends the tips is still running here.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

// Covers a layer that goes away without leave, as when its screen is closed: the dispatcher must
// not go on sending it touches.
void FeatureTipLayer::onExit()
{
    if (m_registered) {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
        m_registered = false;
    }
    MINode::onExit();
}
