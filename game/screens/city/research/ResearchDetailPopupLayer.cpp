/*
 * Shows one research up close: its name, its picture and the effect it gives at the player's
 * present level. show() builds the page and updateByData() fills the two value labels, both taking
 * the effect from currentEffect(). The popup holds references to the research and the labels until
 * it is destroyed.
 */
#include "screens/city/research/ResearchDetailPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/city/Research.h"
#include "data/city/ResearchData.h"
#include "data/city/ResearchLevel.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/research/ResearchSprite.h"

namespace {

// The first effect of the player's current level of the research; null when there is none.
Effect* currentEffect(Research* research)
{
    // Any step may yield null, for instance when there is no current level, so each result is
    // tested before the next call. A first entry that is not an Effect also ends as null.
    ResearchData* data = Player::sharedPlayer()->getResearchData(research->getId());
    ResearchLevel* level = data != nullptr ? data->getCurrentLevel() : nullptr;
    CCArray* effects = level != nullptr ? level->getEffects() : nullptr;
    return effects != nullptr && effects->count() > 0 ? dynamic_cast<Effect*>(effects->objectAtIndex(0)) : nullptr;
}

}  // namespace

ResearchDetailPopupLayer::~ResearchDetailPopupLayer()
{
    // The labels are null if show() never got to make them.
    if (m_currentLabel != nullptr) m_currentLabel->release();
    if (m_nextLabel != nullptr) m_nextLabel->release();
    if (m_research != nullptr) m_research->release();
}

ResearchDetailPopupLayer* ResearchDetailPopupLayer::create(Research* research)
{
    auto* popup = new ResearchDetailPopupLayer();
    popup->setAnimationStyle(kScalePop);
    popup->m_research = research;
    // Balanced by the destructor. research must not be null, as it is used unchecked.
    research->retain();
    popup->autorelease();
    return popup;
}

bool ResearchDetailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace CityScreen;
    const float s = getAspectScale() * 0.6f;
    const float d = 0.8f * s;
    const float wf = imageWidthRatio("frame_quality_0.png", 0.175f, this);
    const float wh = imageWidthRatio("title_text_bg_1.png", 0.075f, this);
    const float x0 = 0.5f - d / 2 + wf / 2;
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, s, 0.5f), CCRect(25, 25, 26, 15), this, 1);
    addCloseButton(s, 0.5f);
    MISprite::create("title_text_bg_1.png", CCRect(0.5f, 0.6725f, wh, 0.075f), this, 1);
    label(m_research->getName()->getCString(), 0.0375f,
          CCRect(0.5f, 0.6725f, 1, 0.075f), this, 1, kGold);
    ResearchSprite::create(m_research, false, CCRect(), CCRect(x0, 0.5475f, wf, 0.175f), getTouchPriority(), this);
    Effect* effect = currentEffect(m_research);
    // The effect name fills what the picture leaves of d. With s = 0.5 and wf = 0.1, d is 0.4, x0
    // is 0.35 and width is 0.295, so the text area runs from 0.405 to 0.7, the right end of d.
    const float width = d - 0.01f * s - wf;
    label(effect != nullptr ? effect->getName() : "", 0.035f,
          CCRect(x0 + wf / 2 + 0.01f * s + width / 2, 0.5475f, width, 0.175f), this, 1, kGold);
    m_currentLabel = label("", 0.036f, CCRect(0.5f, 0.415f, d, 0.09f), this, 0, kWhite);
    m_nextLabel = label("", 0.036f, CCRect(0.5f, 0.415f, d, 0.09f), this, 2, kWhite);
    m_currentLabel->retain();
    m_nextLabel->retain();
    // Both labels start empty and get their text here, so they have to exist by now.
    updateByData();
    return true;
}

void ResearchDetailPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    // Looked up afresh on each call, so a level gained while the popup is open changes the value;
    // the effect's name is set once in show().
    Effect* effect = currentEffect(m_research);
    CityScreen::setText(m_currentLabel, CityScreen::keyValue("current", effect != nullptr ? effect->getValueText() : ""));
    CityScreen::setText(m_nextLabel, CityScreen::keyValue("next_level", getString("max")));
}
