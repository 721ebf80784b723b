#pragma once

#include <string>

#include "screens/common/ListTableView.h"

// A grid of numbered images, four a row, one of them ticked when chosen.
class SelectPortraitTableView : public ListTableView
{
public:
    static constexpr int kTag = 1801000;
    static constexpr int kPerRow = 4;
    static constexpr int kPortraitTag = 1801010;
    static constexpr int kTickTag = 1801020;
    static constexpr int kFrameTag = 1801030;

    // The frame image is drawn over every image and sizes the items; single selection, added to
    // the parent. Autoreleased.
    static SelectPortraitTableView* create(const char* frameImage, const CCRect& relativeRect, float visibleRows,
                                           int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    explicit SelectPortraitTableView(const char* frameImage) : m_frameImage(frameImage != nullptr ? frameImage : "") {}
    // The items' width and the gap between them, in fractions of the row.
    float itemWidth(CCNode* cell) const;
    float itemX(CCNode* cell, int position) const;

    std::string m_frameImage;
};
