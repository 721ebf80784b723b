#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/math/CCGeometry.h"
#include "scene/extensions/CCTableView.h"
#include "scene/extensions/CCTableViewDataSource.h"
#include "scene/extensions/CCTableViewDelegate.h"

class CCArray;
class CCMenuItem;
class MISprite;

// The list widget of the screens: the engine's table view as its own delegate and data source,
// fed with an array of data items. It lays a fixed number of cells into its view, can show
// several items per cell, keeps a selection, reports single and double taps and pulls beyond
// either end, and shows arrows while rows lie beyond the view. Subclasses build and fill cells.
class MITableView : public CCTableView, public CCTableViewDelegate, public CCTableViewDataSource
{
public:
    // Two presses on one item node within this many milliseconds are a double tap.
    static constexpr int64_t kDoubleTapMillis = 300;

    MITableView();
    ~MITableView() override;

    // The click played on every handled touch; empty plays nothing.
    static void setClickSound(const char* file);
    static const std::string& getClickSound();

    // Direction 0 horizontal, 1 vertical; fill order 0 top-down, 1 bottom-up. Selection mode 0
    // selects without limit and refills nothing, 1 keeps one item, n keeps at most n.
    virtual bool initWithParams(const CCRect& relativeRect, int visibleCellCount, CCNode* parent, int selectionMode,
                                int itemsPerCell, int direction, int verticalFillOrder);

    // Builds a new cell's content once; the touchable item nodes go into the array.
    virtual void createCellItems(CCTableViewCell* cell, CCArray* itemNodes);
    // Shows a data item (null past the end of the data) at a position of a cell with item nodes.
    virtual void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes);
    // Shows a data item in a one-item cell without item nodes.
    virtual void fillCell(CCTableViewCell* cell, CCObject* item);
    virtual void onItemTouched(CCNode* node, CCObject* item);
    virtual void onItemDoubleTapped(CCObject* item);
    // Takes the data item of an on-screen cell out, keeping the rows in view where they were.
    virtual void removeItemAtIndex(int index);
    // Reads the data again keeping the visible rows in place while rows are added before them.
    virtual void reloadKeepingOffset(int index);
    virtual void updateCellAtIndex(int index, CCTableViewCell* cell);
    using CCTableView::updateCellAtIndex;
    // Brings the item's cell to the middle of the view, within the content.
    virtual void scrollToItem(CCObject* item);
    virtual void onPullBeyondStart();
    virtual void onPullBeyondEnd();
    virtual int getItemsPerCell() const { return m_itemsPerCell; }
    virtual void setItemsPerCell(int count) { m_itemsPerCell = count; }
    int getTouchPriority() override { return m_touchPriority; }
    void setTouchPriority(int priority) override;

    // Data source and delegate.
    CCSize cellSizeForTable(CCTableView* table) override;
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(CCTableView* table) override;
    void tableCellTouched(CCTableView* table, CCTableViewCell* cell) override;
    void tableCellHighlight(CCTableView*, CCTableViewCell*) override {}
    void tableCellUnhighlight(CCTableView*, CCTableViewCell*) override {}
    void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) override;
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView*) override {}
    virtual void handleCellTouched(CCNode* node);

    void registerWithTouchDispatcher() override;
    void setVisible(bool visible) override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // Retains the array (null: no data); reloads when reload is 1.
    void setData(CCArray* data, int reload);
    CCArray* getData() { return m_data; }
    // The live array: removing an item deselects it.
    CCArray* getSelectedItems() { return m_selection; }
    void removeItem(CCObject* item);
    // Fills every cell on screen again.
    void refreshVisibleCells();
    // Arrows in the parent just above and below the table; the table is in its parent already.
    void addScrollArrows(const char* upImage, const char* downImage);
    MISprite* getUpArrow() { return m_upArrow; }
    MISprite* getDownArrow() { return m_downArrow; }
    // In world space, through the parent the table is placed in.
    CCRect getWorldBoundingBox();
    int getVisibleCellCount() const { return m_visibleCellCount; }
    int getSelectionMode() const { return m_selectionMode; }

private:
    void updateArrows();
    void countDownRefresh(float dt);
    void recycleAllCells();
    void forgetPressed();
    bool isShownOnScreen();
    int dataCount() const;
    // The data index a node's tag stands for, or -1.
    int dataIndexOfNode(CCNode* node);

    MISprite* m_upArrow = nullptr;
    MISprite* m_downArrow = nullptr;
    int m_refreshCountdown = 0;
    int m_visibleCellCount = 1;
    int m_itemsPerCell = 1;
    int m_selectionMode = 1;
    CCMenuItem* m_pressedItem = nullptr;
    CCMenuItem* m_lastTappedItem = nullptr;
    int64_t m_lastTapTime = 0;
    CCArray* m_data = nullptr;
    CCArray* m_selection = nullptr;
    // Each cell (retained) with the item nodes its createCellItems made.
    std::unordered_map<CCTableViewCell*, CCArray*> m_cellItems;
    int m_touchPriority = 1;
    bool m_inScroll = false;
    // Set while the visible cells are refilled with the rows they show.
    bool m_refilling = false;
};
