/*
 * Shows what the next level of a building or a research costs, requires and changes, and starts it
 * on request. subjectOf turns the kind and id into one Subject, so show lays out the page the same
 * way for both. onConfirm only sends the request; the page does not change the player's data
 * itself. The answer comes back to handleNetworkResult, which closes the page on success and keeps
 * it open on failure. Without a next level the page has no button and no time.
 */
#include "screens/city/orders/BuildingLevelUpPopupLayer.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingPrerequisiteGroup.h"
#include "data/Cost.h"
#include "data/Effect.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/StringResCache.h"
#include "data/city/UpgradeLevel.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/city/ProtocolResearchLevelUp.h"
#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr ccColor3B kTextColor{95, 78, 60};
constexpr ccColor3B kUnmetColor{255, 0, 0};
const CCRect kBoxInsets(6, 5, 17, 15);

// What the page shows of a building or a research at the player's level.
struct Subject
{
    // The defaults are also what subjectOf returns for an id the caches do not know: no name,
    // level 0 and no next level, so show draws no costs, effects or button.
    const char* name = "";
    int32_t level = 0;
    CCArray* levels = nullptr;
    UpgradeLevel* next = nullptr;
    int64_t duration = 0;
    const Building* building = nullptr;
    const Research* research = nullptr;

    // The effect matching the given one at the player's present level. Entries count from 0: at
    // level 3 the present values are looked up with 2, while subjectOf asks for the next level
    // with 3. Null means there is nothing to compare with, and show treats the effect as new.
    Effect* currentEffect(const Effect* effect) const
    {
        if (building != nullptr) return building->findEffectAtLevel(level - 1, effect);
        if (research != nullptr) return research->findEffectAtLevel(level - 1, effect);
        return nullptr;
    }
};

Subject subjectOf(int32_t kind, int32_t id, Player* player)
{
    Subject subject;
    if (kind == BuildingLevelUpPopupLayer::kBuilding) {
        Building* building = BuildingCache::sharedBuildingCache()->getBuilding(id);
        if (building == nullptr) return subject;
        subject.building = building;
        subject.name = textOf(building->getName());
        subject.level = player->getBuildingLevel(id);
        subject.levels = building->getLevels();
    } else if (kind == BuildingLevelUpPopupLayer::kResearch) {
        Research* research = ResearchCache::sharedResearchCache()->getResearch(id);
        if (research == nullptr) return subject;
        subject.research = research;
        subject.name = textOf(research->getName());
        subject.level = player->getResearchLevel(id);
        subject.levels = research->getLevels();
    }
    // Null when no level follows, which leaves the duration at 0 and the page without a confirm
    // button.
    subject.next = UpgradeLevel::levelAt(subject.levels, subject.level);
    if (subject.next != nullptr) {
        subject.duration = subject.building != nullptr ? player->getBuildDuration(subject.next->getDuration())
                                                       : player->getResearchDuration(subject.next->getDuration());
    }
    return subject;
}

}  // namespace

BuildingLevelUpPopupLayer::BuildingLevelUpPopupLayer(int32_t kind, int32_t id) : m_kind(kind), m_id(id)
{
    setTag(kTag);
}

BuildingLevelUpPopupLayer* BuildingLevelUpPopupLayer::create(int32_t kind, int32_t id)
{
    auto* popup = new BuildingLevelUpPopupLayer(kind, id);
    popup->autorelease();
    return popup;
}

const char* BuildingLevelUpPopupLayer::getHelpFileName()
{
    if (m_kind == kBuilding) return "building_level_up.hlp";
    if (m_kind == kResearch) return "research_level_up.hlp";
    return "";
}

void BuildingLevelUpPopupLayer::showLayerFeatureTip()
{
    // The id goes into the lookup along with the page's tag, so a tip can belong to one building
    // or research.
    FeatureTipGroup* group = FeatureUnlockCache::sharedFeatureUnlockCache()->findTriggeredTipGroup(kTag, m_id);
    if (group != nullptr) ScreenSeams::showFeatureTip(group->getId());
}

bool BuildingLevelUpPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    Player* player = Player::sharedPlayer();
    const Subject subject = subjectOf(m_kind, m_id, player);
    // The panel's width for its fixed height of 0.8; the sideways positions below build on it, so
    // the layout follows the picture's shape.
    const float p = imageWidthRatio("bg_popup_10.png", 0.8f, this);
    const float wb = imageWidthRatio("bg_button_7.png", 0.1f, this);
    const float wa = imageWidthRatio("tag_arrow_left.png", 0.0684f, this);
    // A tenth of the panel inside its left edge: with p = 0.5 the edge is at 0.25 and left at 0.3.
    const float left = 0.5f - 0.4f * p;

    // The level to be reached, so a building at level 3 reads Lv4.
    addTitle(safeFormat("%s Lv%d", subject.name, subject.level + 1).c_str(), 0.715f);
    addCloseAndHelpButtons(p, 0.715f);
    MISprite::create("bg_popup_10.png", CCRect(0.5f, 0.4575f, p, 0.8f), this, 1);
    auto label = [&](const char* text, float font, const CCRect& rect, int hAlign) {
        MILabelTTF* made = MILabelTTF::create(text, font, rect, this, 1, hAlign, 1);
        made->setColor(kTextColor);
        return made;
    };

    label(getString("level_up_requirement"), 0.04f, CCRect(0.5f, 0.7695f, 0.9f * p, 0.08f), 0);
    MIScale9Sprite::create("bg_text_4.png", CCRect(0.5f, 0.6127f, 0.9f * p, 0.2336f), kBoxInsets, this, 1);

    // Costs two to a row, left column first.
    const float column = 0.4f * p;
    // Starts one row too high, as the first cost steps down before it is placed: 0.7609 - 0.076 =
    // 0.6849.
    float costY = 0.7609f;
    CCArray* costs = subject.next != nullptr ? subject.next->getCosts() : nullptr;
    for (unsigned i = 0; costs != nullptr && i < costs->count(); ++i) {
        auto* cost = dynamic_cast<Cost*>(costs->objectAtIndex(i));
        if (cost == nullptr) continue;
        if (i % 2 == 0) costY -= 0.076f;
        // Column centres, at 0.5 - 0.2p and 0.5 + 0.2p, evenly about the middle.
        const float x = i % 2 == 0 ? left + column / 2 : left + 1.5f * column;
        CostSprite* sprite = CostSprite::create(cost->getId(), cost->getAmount(), 0, 1, CCRect(x, costY, column, 0.076f),
                                                getTouchPriority(), this);
        if (sprite == nullptr) continue;
        sprite->setTextColor(kTextColor);
        m_costSprites.push_back(sprite);
    }

    CCArray* groups = subject.next != nullptr ? subject.next->getPrerequisiteGroups() : nullptr;
    // Follows the last cost row: three costs fill two rows, so costY is 0.6089 and the first
    // prerequisite sits at 0.5367.
    float groupY = costY - 0.0722f;
    for (unsigned i = 0; groups != nullptr && i < groups->count(); ++i) {
        auto* group = dynamic_cast<BuildingPrerequisiteGroup*>(groups->objectAtIndex(i));
        if (group == nullptr) continue;
        // Centre and width together put the text's left edge at 0.5 + 0.05p - 0.45p, which is
        // left.
        MILabelTTF* text = label(group->getText().c_str(), 0.03762f, CCRect(0.5f + 0.05f * p, groupY, 0.9f * p, 0.0684f), 0);
        if (text != nullptr) {
            // Red is only a notice: the confirm button is made all the same, and a refusal comes
            // back as a reply.
            text->setColor(group->isSatisfied(*player) ? kTextColor : kUnmetColor);
            m_prerequisiteLabels.push_back(text);
        }
        groupY -= 0.0684f;
    }

    label(getString("level_up_result"), 0.04f, CCRect(0.5f, 0.4559f, 0.9f * p, 0.08f), 0);
    MIScale9Sprite::create("bg_text_4.png", CCRect(0.5f, 0.3067f, 0.9f * p, 0.2184f), kBoxInsets, this, 1);

    // Only what changes, or what is new and not nothing.
    CCArray* effects = subject.next != nullptr ? subject.next->getEffects() : nullptr;
    float effectY = 0.3751f;
    for (unsigned i = 0; effects != nullptr && i < effects->count(); ++i) {
        auto* effect = dynamic_cast<Effect*>(effects->objectAtIndex(i));
        if (effect == nullptr) continue;
        const Effect* current = subject.currentEffect(effect);
        // An effect the present level has is listed if its value differs, 10 to 15 but not 10 to
        // 10; a new one if it is not 0.
        const bool changes = current != nullptr ? current->getParam() != effect->getParam() : effect->getParam() != 0;
        // Skipped before effectY moves, so the shown rows close up without gaps.
        if (!changes) continue;
        const char* before = effect->getNameAndValueText(current);
        // Measured, because the arrow and the new value start where this text ends.
        const float tw = textWidthRatio(before, 0.03762f, 0.0684f, this);
        MILabelTTF* name = label(before, 0.03762f, CCRect(left + tw / 2, effectY, tw, 0.0684f), 1);
        MISprite::create("tag_arrow_left.png", CCRect(left + tw + wa / 2, effectY, wa, 0.0684f), this, 1);
        // Left-aligned right after the arrow.
        MILabelTTF* after =
            label(effect->getValueText(), 0.03762f, CCRect(left + tw + wa + 0.45f * p, effectY, 0.9f * p, 0.0684f), 0);
        if (name != nullptr) m_effectLabels.push_back(name);
        if (after != nullptr) m_effectLabels.push_back(after);
        effectY -= 0.0684f;
    }

    if (subject.next != nullptr) {
        // Level 0 means not yet built or researched: it reads build or research, any higher level
        // reads upgrade.
        const char* confirmKey = subject.level > 0 ? "upgrade" : m_kind == kBuilding ? "build" : "research";
        // Half the button's width is taken off, so its right edge stays at 0.5 + 0.45p whatever
        // the width.
        m_confirm = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(confirmKey),
                                           CCRect(0.5f + 0.45f * p - wb / 2, 0.1395f, wb, 0.1f), getTouchPriority(),
                                           this, this, menu_selector(BuildingLevelUpPopupLayer::onConfirm));
        m_confirm->setTextColor(ccColor3B{255, 255, 255});
        const std::string time =
            safeFormat("%s:%s", getString(m_kind == kBuilding ? "build_time" : "research_time"),
                       MyCityPopupLayer::clockText(subject.duration).c_str());
        // Right-aligned, ending at the button's left edge.
        m_timeLabel = label(time.c_str(), 0.04f, CCRect(0.5f - wb, 0.1395f, 0.9f * p, 0.08f), 2);
    }
    return true;
}

// Sends and returns; the page stays open until the answer arrives. When the player has no data for
// the id, nothing is sent.
void BuildingLevelUpPopupLayer::onConfirm(CCObject*)
{
    Player* player = Player::sharedPlayer();
    MI* mi = MI::sharedMI();
    if (m_kind == kBuilding) {
        if (BuildingData* building = player->getBuildingData(m_id))
            mi->sendProtocol(new ProtocolBuildingLevelUp(building), true);
    } else if (m_kind == kResearch) {
        if (ResearchData* research = player->getResearchData(m_id))
            mi->sendProtocol(new ProtocolResearchLevelUp(research), true);
    }
}

bool BuildingLevelUpPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool building = replyOf<ProtocolBuildingLevelUp>(protocol) != nullptr;
    // Replies to other requests are left for other receivers.
    if (!building && replyOf<ProtocolResearchLevelUp>(protocol) == nullptr) return false;
    if (protocol->getResult() == 0) {
        MI::sharedMI()->playEffect(building ? "start_build_building.mp3" : "start_research.mp3", false);
        onCloseButton();
        // The building popup below, the academy and the HUD take the new order too.
        return false;
    }
    // Stays null for an error code not listed below: no toast then, but the reply still counts as
    // handled.
    const char* key = nullptr;
    switch (protocol->getErrorCode()) {
        case ErrorCode::kAlreadyUnderway:
            key = building ? "build_queue_full" : "research_queue_full";
            break;
        case ErrorCode::kLimitReached:
            key = building ? "building_level_reach_max" : "research_level_reaches_max";
            break;
        case ErrorCode::kRefused:
            key = building ? "build_prerequisite_not_meet" : "research_prerequisite_not_meet";
            break;
        case ErrorCode::kNotEnough:
            key = building ? "build_not_enough_resource" : "research_not_enough_resource";
            break;
        default:
            break;
    }
    if (key != nullptr) ToastSprite::showToast(getString(key));
    // A failure ends here, with the page left open so the player can try again.
    return true;
}
