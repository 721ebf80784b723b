#pragma once

#include <cstdint>
#include <string>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCString;
class SelectPortraitTableView;

// Picks one image of a numbered series (the hero's portrait, an alliance badge) with its price;
// OK sends the change or hands the number back to the screen that asked.
class SelectPortraitPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kSelectPortraitPopup;
    // What OK does: change the hero's portrait, change the player's alliance's badge, or hand the
    // number back (to the alliance creation).
    static constexpr int kHeroPortrait = ScreenTag::kPlayerPopup;
    static constexpr int kAllianceBadge = ScreenTag::kAlliancePortraitChoice;
    static constexpr int kHandBack = ScreenTag::kNoAlliancePopup;
    static constexpr int kNoCost = -1;

    ~SelectPortraitPopupLayer() override;
    // The cost property (kNoCost shows the text instead), ids 0 to highestId through the name
    // format (one %d), the frame over each, the purpose and its object (the alliance for a badge,
    // not retained). Autoreleased.
    static SelectPortraitPopupLayer* create(int32_t costId, int64_t costAmount, const char* text, int32_t highestId,
                                            const char* imageFormat, const char* frameImage, int32_t purpose,
                                            CCObject* extra);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onOkClicked(CCObject* sender = nullptr);
    void onCancelClicked(CCObject* sender = nullptr);

    SelectPortraitTableView* getTable() const { return m_table; }
    // The id of the chosen image, or -1.
    int32_t chosenId();

private:
    SelectPortraitPopupLayer() = default;

    int32_t m_costId = kNoCost;
    int64_t m_costAmount = 0;
    Retained<CCString> m_text;
    int32_t m_highestId = 0;
    std::string m_imageFormat;
    std::string m_frameImage;
    int32_t m_purpose = 0;
    CCObject* m_extra = nullptr;
    Retained<SelectPortraitTableView> m_table;
};
