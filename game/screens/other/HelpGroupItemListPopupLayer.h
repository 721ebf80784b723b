#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/other/HelpGroupListPopupLayer.h"

class HelpGroup;

// The topics of one help group; a topic opens its help viewer.
class HelpGroupItemListPopupLayer : public HelpGroupListPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kHelpTopicList;

    explicit HelpGroupItemListPopupLayer(HelpGroup* group);
    ~HelpGroupItemListPopupLayer() override;
    // Autoreleased.
    static HelpGroupItemListPopupLayer* create(HelpGroup* group);

    bool show(int argument) override;

    HelpGroup* getGroup() const { return m_group; }

protected:
    void onRowTouched(CCObject* item) override;

private:
    HelpGroup* m_group = nullptr;
};
