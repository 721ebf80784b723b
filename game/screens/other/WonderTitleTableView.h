#pragma once

#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

class WonderTitleData;

// The wonder's titles, one per row: its picture, name and holder, and a button to its detail.
class WonderTitleTableView : public ListTableView
{
public:
    static constexpr int kImageTag = ScreenTag::kWonderTitleImage;
    static constexpr int kNameTag = ScreenTag::kWonderTitleName;
    static constexpr int kOwnerTag = ScreenTag::kWonderTitleOwner;
    static constexpr int kDetailTag = ScreenTag::kWonderTitleDetail;

    // Added to the parent, whose target player the detail popups take. Autoreleased.
    static WonderTitleTableView* create(const CCRect& relativeRect, float visibleCellCount, int touchPriority,
                                        CCNode* parent);

    // "owner:<name>", or the text of "none" when nobody holds it.
    static std::string ownerText(WonderTitleData* title);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    // Touching a row does nothing; its button opens the detail.
    void onItemTouched(CCNode*, CCObject*) override {}

    void onDetailClicked(CCObject* sender);
    // The picture's rectangle in the first row built, in the row's fractions.
    const CCRect& getFirstImageRect() const { return m_firstImageRect; }

private:
    CCRect m_firstImageRect;
    bool m_imageRectKnown = false;
};
