#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class AttackPrepareTableView;
class CCArray;
class MILabelTTF;

// Where every army leaves the city: the troops chosen row by row, the march's purpose, time and
// size, and the launch that sends the request of the march kind.
class AttackPreparePopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kAttackPreparePopup;
    static constexpr int kAntiAttackPrompt = ScreenTag::kAntiAttackCancelPrompt;

    // The march kinds: what the target object is and which request goes out.
    enum Kind : int32_t
    {
        kLevelFight = 0,     // LevelData
        kHarvest = 1,        // WorldMapItemResource
        kAttackCity = 2,     // WorldMapItemCity; extra: the rally option
        kCamp = 3,           // WorldMapItem
        kAttackCamp = 4,     // WorldMapItemCamp
        kReinforce = 5,      // Player (the ally's summary)
        kJoinRally = 6,      // TroopArmy
        kAttackLair = 7,     // WorldMapItemLair
        kAttackWonder = 8,   // none; extra: the rally option
        kGarrisonWonder = 9  // none
    };

    ~AttackPreparePopupLayer() override;
    // Retains the target. Autoreleased.
    static AttackPreparePopupLayer* create(int32_t kind, CCObject* target, int32_t extra);
    // The extra a kind takes when the opener has none (no rally chosen).
    static int32_t defaultExtra(int32_t kind);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    const char* getHelpFileName() override { return "attack_prepare.hlp"; }

    CCArray* getTroopParams() const { return m_rows; }
    int32_t getKind() const { return m_kind; }
    int32_t getExtra() const { return m_extra; }
    CCObject* getTarget() const { return m_target; }
    AttackPrepareTableView* getTable() const { return m_table; }
    MILabelTTF* getSizeLabel() const { return m_sizeLabel; }
    MILabelTTF* getTimeLabel() const { return m_timeLabel; }
    MILabelTTF* getPurposeLabel() const { return m_purposeLabel; }

    // The march size and time again, after the amounts changed.
    void showTotals();
    std::string purposeText() const;
    std::string timeText() const;
    // The march time in milliseconds with the chosen troops; -1 without a place to march to.
    int64_t marchTime() const;

    void onMaxClicked(CCObject* sender = nullptr);
    void onLaunchClicked(CCObject* sender = nullptr);

private:
    AttackPreparePopupLayer(int32_t kind, CCObject* target, int32_t extra);
    // Whether the target is of the class the kind needs.
    bool targetFits() const;
    // The request of the kind with the chosen rows, new; null when the kind has none.
    MIProtocol* createRequest() const;
    void showFailure(MIProtocol* reply);

    int32_t m_kind;
    Retained<CCObject> m_target;
    int32_t m_extra;
    Retained<CCArray> m_rows;
    Retained<AttackPrepareTableView> m_table;
    Retained<MILabelTTF> m_purposeLabel;
    Retained<MILabelTTF> m_timeLabel;
    Retained<MILabelTTF> m_sizeLabel;
};
