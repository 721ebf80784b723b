/*
 * Lays out the rally waiting times as a grid of tiles and carries the attack's kind and target on
 * to the march preparation. show builds the panel and the tiles, and a touched tile calls
 * chooseOption with its index, which joins the kept kind and target in the next popup.
 */
#include "screens/worldmap/RallyOptionPopupLayer.h"

#include <algorithm>

#include "data/GameData.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/MarchScreenParts.h"
#include "screens/worldmap/RallyOptionItemSprite.h"

RallyOptionPopupLayer::~RallyOptionPopupLayer() = default;

RallyOptionPopupLayer* RallyOptionPopupLayer::create(int32_t kind, CCObject* target)
{
    auto* popup = new RallyOptionPopupLayer(kind, target);
    popup->autorelease();
    return popup;
}

int32_t RallyOptionPopupLayer::getOptionCount() const
{
    // The upper limit also keeps i / 3 in show within its two row heights.
    return std::clamp(GameData::sharedGameData()->getWarRallyDurationCount(), 0, kOptionCount);
}

bool RallyOptionPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.7f * getAspectScale();
    MarchScreen::addPanel(this, "bg_popup_1.png", w, 0.7f);
    addCloseAndHelpButtons(w, 0.7f);
    MarchScreen::addTitleBar(this, 0.78f, "rally_duration", 0.035f);
    // Three tiles share the width left by two margins of 0.02 and two gaps of 0.01. For w = 0.7, d
    // is about 0.213.
    const float d = (w - 0.04f - 0.02f) / 3;
    const float x0 = 0.5f - w / 2 + 0.02f + d / 2;
    const float rows[2] = {0.60f, 0.32f};
    // A list shorter than six offers only the tiles it has a duration for.
    for (int32_t i = 0; i < getOptionCount(); ++i)
        RallyOptionItemSprite::create(i, CCRect(x0 + static_cast<float>(i % 3) * (d + 0.01f), rows[i / 3], d, 0.27f),
                                      getTouchPriority(), this);
    return true;
}

void RallyOptionPopupLayer::chooseOption(int32_t index)
{
    showChildPopup(AttackPreparePopupLayer::create(m_kind, m_target, index), 1);
}
