#pragma once

#include <set>
#include <vector>

#include "scene/extensions/CCScrollView.h"
#include "scene/extensions/CCScrollViewDelegate.h"

class CCArrayForObjectSorting;
class CCTableViewCell;
class CCTableViewDataSource;
class CCTableViewDelegate;

enum CCTableViewVerticalFillOrder
{
    // Index 0 at the top of the container.
    kCCTableViewFillTopDown = 0,
    // Index 0 at the bottom.
    kCCTableViewFillBottomUp = 1,
};

// A scroll view over a long list of rows that keeps only the visible ones in the node tree: rows
// that scroll out of sight go to a free list, from which the data source takes them back through
// dequeueCell. The table is its own scroll view delegate.
class CCTableView : public CCScrollView, public CCScrollViewDelegate
{
public:
    CCTableView();
    ~CCTableView() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    // Recomputes the visible cells.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;

    // Vertical, filled bottom-up.
    bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDataSource* getDataSource() { return m_pDataSource; }
    void setDelegate(CCTableViewDelegate* delegate) { m_pTableViewDelegate = delegate; }
    CCTableViewDelegate* getDelegate() { return m_pTableViewDelegate; }

    // A change reloads a table that shows cells.
    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
    CCTableViewVerticalFillOrder getVerticalFillOrder() const { return m_eVordering; }

    // Recycles every shown cell, reads the rows again and shows the top (or the start).
    void reloadData();
    // The shown cell with that index, or null.
    CCTableViewCell* cellAtIndex(unsigned int idx);
    // Asks the data source for the cell again; indices out of range are ignored.
    void updateCellAtIndex(unsigned int idx);
    // A recycled cell (autoreleased), or null.
    CCTableViewCell* dequeueCell();

    // The rows the positions were last built for.
    unsigned int numberOfCells() const { return m_uCellCount; }
    // Shown cells, in index order.
    CCArrayForObjectSorting* getUsedCells() { return m_pCellsUsed; }
    CCTableViewCell* getTouchedCell() { return m_pTouchedCell; }

protected:
    void _updateCellPositions();
    void _updateContentSize();
    CCPoint __offsetFromIndex(unsigned int index);
    CCPoint _offsetFromIndex(unsigned int index);
    // The row at the offset; CCTableViewCell::kNoIndex past the last.
    unsigned int __indexFromOffset(CCPoint offset);
    unsigned int _indexFromOffset(CCPoint offset);
    void _moveCellOutOfSight(CCTableViewCell* cell);
    void _setIndexForCell(unsigned int index, CCTableViewCell* cell);
    void _addCellIfNecessary(CCTableViewCell* cell);

    // Not owned.
    CCTableViewCell* m_pTouchedCell = nullptr;
    CCTableViewVerticalFillOrder m_eVordering = kCCTableViewFillBottomUp;
    std::set<unsigned int>* m_pIndices = nullptr;
    // Start of each row along the scroll axis, and the total extent last.
    std::vector<float> m_vCellsPositions;
    CCArrayForObjectSorting* m_pCellsUsed = nullptr;
    CCArrayForObjectSorting* m_pCellsFreed = nullptr;
    CCTableViewDataSource* m_pDataSource = nullptr;
    CCTableViewDelegate* m_pTableViewDelegate = nullptr;
    CCScrollViewDirection m_eOldDirection = kCCScrollViewDirectionNone;

private:
    // Tells the delegate the pressed cell is let go and forgets it.
    void abandonTouchedCell();

    // Kept with the positions: a data source whose count changes between reloads must not make
    // the table read past them.
    unsigned int m_uCellCount = 0;
};
