/*
 * Lists prisoners in a table, with a line below giving their count, the capacity and the execution
 * duration. create stores the list, and show hands it to the table, so show has to follow create.
 * After that the table's list is the one counted, because a prisoner who leaves is removed there.
 * The cells are refreshed every second, while the count line is rewritten on a data refresh or a
 * removal.
 */
#include "screens/city/war/MyCityPrisonPopupLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "data/city/PrisonerParam.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/war/PrisonerTableView.h"
#include "screens/main/BrennmarMainLayer.h"

namespace {

constexpr const char* kPrisonPanel = "bg_popup_25.png";

}  // namespace

MyCityPrisonPopupLayer::MyCityPrisonPopupLayer()
{
    setBuildingId(5);
    setTag(kTag);
    addImageResource(kPrisonPanel, false);
}

MyCityPrisonPopupLayer::~MyCityPrisonPopupLayer() = default;

MyCityPrisonPopupLayer* MyCityPrisonPopupLayer::create(CCArray* prisoners)
{
    auto* popup = new MyCityPrisonPopupLayer();
    popup->m_prisoners = prisoners;
    popup->autorelease();
    return popup;
}

int64_t MyCityPrisonPopupLayer::executionDuration()
{
    const int64_t base = PrisonerParam::sharedPrisonerParam()->getExecuteTimeBase();
    const int64_t reduction = Player::sharedPlayer()->getEffectValue(16, 1);
    // The reduction is in thousandths. Splitting the base into thousands and remainder keeps the
    // product small without losing the remainder's share: a base of 7200500 and a reduction of 250
    // give 7200 * 750 + 500 * 750 / 1000 = 5400375.
    const int64_t duration = base / 1000 * (1000 - reduction) + base % 1000 * (1000 - reduction) / 1000;
    // A reduction above 1000 would make the duration negative, so it ends at 0.
    return duration > 0 ? duration : 0;
}

bool MyCityPrisonPopupLayer::show(int argument)
{
    if (!MyCityPopupLayer::show(argument)) return false;
    const float p = imageWidthRatio(kPrisonPanel, 0.8f, this);
    const float d = 0.85f * p;
    addTitle("", 0.715f);
    addCloseAndHelpButtons(p, 0.715f);
    MISprite::create(kPrisonPanel, CCRect(0.5f, 0.4575f, p, 0.8f), this, 1);
    addOrderBar(p, 0.85f, 0.7075f, 0.1f);
    m_table = PrisonerTableView::create(CCRect(0.5f, 0.44f, d, 0.404f), 2.3f, getTouchPriority(), this);
    if (m_table != nullptr) {
        m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
        m_table->setData(m_prisoners, 1);
    }
    m_countLabel = CityScreen::label("", 0.04f, CCRect(0.5f, 0.1975f, d, 0.08f), this, 1, CityScreen::kWhite);
    updateByData();
    return true;
}

void MyCityPrisonPopupLayer::updateByData()
{
    MyCityPopupLayer::updateByData();
    showCount();
}

void MyCityPrisonPopupLayer::showCount()
{
    const auto capacity = static_cast<long long>(Player::sharedPlayer()->getEffectValue(47, 1));
    // Without a table the list given to create is counted, and without a list the count is 0.
    CCArray* list = m_table != nullptr ? m_table->getData() : m_prisoners.get();
    const int count = list != nullptr ? static_cast<int>(list->count()) : 0;
    CityScreen::setText(m_countLabel, safeFormat("%s:%d/%lld %s:%s", getString("prisoner_count"), count, capacity,
                                                 getString("execution_duration_reduction"),
                                                 CityScreen::clockText(executionDuration()).c_str()));
}

void MyCityPrisonPopupLayer::updateBySecond()
{
    MyCityPopupLayer::updateBySecond();
    // Redraws the cells in view so that their remaining times keep running.
    if (m_table != nullptr) m_table->refreshVisibleCells();
}

bool MyCityPrisonPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (MyCityPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // Takes just the OK answer to the prisoner message; other results return false.
    if (messageTag != ScreenTag::kPrisonerLeft || buttonTag != BrennmarMainLayer::kOkButton) return false;
    // The user data is the list entry to take out, and it must go before the count is written.
    m_table->removeItem(userData);
    // No screen refreshes after a release or an execution: the count would still hold the prisoner.
    showCount();
    return true;
}
