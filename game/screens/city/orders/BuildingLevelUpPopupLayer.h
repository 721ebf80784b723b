#pragma once

#include <cstdint>
#include <vector>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class MILabelTTF;

// The page before a building is built or upgraded, or a research started or raised: what the
// next level costs and requires, what it changes, how long it takes, and the button that sends
// the order. A success plays its sound and closes the page; a refusal is told as a toast.
class BuildingLevelUpPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kLevelUpPopup;
    static constexpr int32_t kBuilding = 0;
    static constexpr int32_t kResearch = 1;

    // Kind 0 a building id, 1 a research id. Autoreleased.
    static BuildingLevelUpPopupLayer* create(int32_t kind, int32_t id);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void showLayerFeatureTip() override;
    const char* getHelpFileName() override;

    void onConfirm(CCObject* sender = nullptr);

    int32_t getKind() const { return m_kind; }
    int32_t getId() const { return m_id; }
    // Null when the next level is unknown (nothing to confirm).
    ButtonLabelTTF* getConfirmButton() const { return m_confirm; }
    // The labels of the page, children of it, in display order.
    const std::vector<MILabelTTF*>& getPrerequisiteLabels() const { return m_prerequisiteLabels; }
    const std::vector<MILabelTTF*>& getEffectLabels() const { return m_effectLabels; }
    const std::vector<CCNode*>& getCostSprites() const { return m_costSprites; }
    MILabelTTF* getTimeLabel() const { return m_timeLabel; }

private:
    BuildingLevelUpPopupLayer(int32_t kind, int32_t id);

    int32_t m_kind;
    int32_t m_id;
    ButtonLabelTTF* m_confirm = nullptr;
    std::vector<MILabelTTF*> m_prerequisiteLabels;
    std::vector<MILabelTTF*> m_effectLabels;
    std::vector<CCNode*> m_costSprites;
    MILabelTTF* m_timeLabel = nullptr;
};
