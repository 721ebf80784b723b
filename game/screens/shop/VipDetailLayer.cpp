/*
 * Stacks text lines for one VIP level from the top edge down and, if they run past the bottom,
 * makes the node taller and moves its children up. The level and the size must both be set before
 * init runs, which is the order create keeps; the level must not be null.
 */
#include "screens/shop/VipDetailLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/VIP.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "model/Player.h"

namespace {

constexpr float kLineHeight = 0.1f;
constexpr float kFont = 0.06f;
constexpr ccColor3B kNeedColour{242, 192, 112};
constexpr ccColor3B kWhite{255, 255, 255};

}  // namespace

VipDetailLayer::~VipDetailLayer()
{
    if (m_vip != nullptr) m_vip->release();
}

VipDetailLayer* VipDetailLayer::create(VIP* vip, const CCRect& relativeRect, CCNode* sizeParent)
{
    auto* page = new VipDetailLayer();
    vip->retain();
    page->m_vip = vip;
    coverRelativeRect(page, relativeRect, sizeParent);
    page->init();
    page->autorelease();
    return page;
}

bool VipDetailLayer::init()
{
    CCNode::init();
    const float height = getContentSize().height;
    // Held at 0 from below: with 500 needed and 800 already charged, the line shows 0 and not
    // -300.
    const int32_t need = std::max(m_vip->getGoldCharged() - Player::sharedPlayer()->getGoldCharged(), 0);

    // Lines stack from the top, each directly below the one before.
    float used = 0;
    auto addLine = [&](const char* text, const ccColor3B& colour) {
        MILabelTTF* line = MILabelTTF::create(text, kFont, CCRect(0.5f, 1.0f, 1, kLineHeight), this, 1, 0, 1);
        line->setColor(colour);
        const float lineHeight = line->getContentSize().height * line->getScaleY();
        line->setPositionY(height - used - lineHeight / 2);
        used += lineHeight;
    };
    addLine(safeFormat(getString("need_gold_charged"), need).c_str(), kNeedColour);
    CCArray* effects = m_vip->getEffects();
    for (unsigned int i = 0; i < effects->count(); ++i)
        addLine(static_cast<Effect*>(effects->objectAtIndex(i))->getNameAndValueText(), kWhite);
    // Example: height 200 and used 230 give 200 - 230 - 20 = -50, so the page becomes 250 high and
    // the lines move up by 50 to keep their distance from the top.
    const float bottom = height - used - kLineHeight * height;
    if (bottom < 0) {
        setContentSize(CCSize(getContentSize().width, height - bottom));
        offsetNodeChildren(this, 0, -bottom);
    }
    return true;
}
