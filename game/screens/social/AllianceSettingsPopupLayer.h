#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class Alliance;
class MILabelTTF;
class MIMenuItemImage;
class MIRadioGroup;
class MISprite;

// An officer changes the alliance's name, portrait and recruiting: open with a requirement, or
// by application.
class AllianceSettingsPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kAllianceSettingsPopup;

    ~AllianceSettingsPopupLayer() override;
    static AllianceSettingsPopupLayer* create(Alliance* alliance);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;

    void onChangeName(CCObject* sender);
    void onChangePortrait(CCObject* sender);
    void onChangeRequirement(CCObject* sender);
    void onOpenRecruit(CCObject* sender);
    void onApplyRecruit(CCObject* sender);

    Alliance* getAlliance() const { return m_alliance; }
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MILabelTTF* getDetailLabel() const { return m_detailLabel; }
    // The off items, which take the touch; the selected type's is hidden.
    MIMenuItemImage* getOpenItem() const { return m_openItem; }
    MIMenuItemImage* getApplyItem() const { return m_applyItem; }

private:
    explicit AllianceSettingsPopupLayer(Alliance* alliance);
    void sendType(int32_t type);

    // Held while open: the alliance popup that opened this one may close first.
    // The alliance popup below holds it, and the portraits, while this popup is open.
    Alliance* m_alliance;
    CCRect m_portraitRect;
    Retained<MISprite> m_portrait;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MILabelTTF> m_detailLabel;
    Retained<MIMenuItemImage> m_openItem;
    Retained<MIMenuItemImage> m_applyItem;
    Retained<MISprite> m_openOn;
    Retained<MISprite> m_applyOn;
    Retained<MIRadioGroup> m_radio;
};
