#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCSprite;
class MILabelTTF;

// The casino building's popup: the normal and the advanced blackjack table with their stakes, the
// chips the casino has produced (a glowing gift claims them) and the chips held (with a way to the
// chip shop). Choosing a table asks the server for a round and gives way to the table.
class MyCityCasinoSelectMultiPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kCasinoTableChoice;
    static constexpr int kTableCount = 2;

    static MyCityCasinoSelectMultiPopupLayer* create();

    MyCityCasinoSelectMultiPopupLayer();
    ~MyCityCasinoSelectMultiPopupLayer() override;

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override { return "casino_select_multi.hlp"; }

    // The sender's tag is the table index.
    void onTableSelected(CCObject* sender);
    void onGiftButton(CCObject* sender);
    void onPlusButton(CCObject* sender);

    CCSprite* getGiftGlow() { return m_giftGlow; }
    MILabelTTF* getProducedLabel() { return m_producedLabel; }
    MILabelTTF* getHeldLabel() { return m_heldLabel; }

private:
    Retained<CCSprite> m_giftGlow;
    Retained<MILabelTTF> m_producedLabel;
    Retained<MILabelTTF> m_heldLabel;
};
