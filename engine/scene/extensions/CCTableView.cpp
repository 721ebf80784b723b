/*
 * Shows a long row of cells while keeping nodes only for those near the view. reloadData() asks
 * the data source for the count and sizes, lays the cells end to end and sizes the container.
 * Container moves then reach scrollViewDidScroll(), which turns the visible stretch into an index
 * range, recycles cells outside it and fetches missing ones. A shown cell is in both m_pCellsUsed,
 * sorted by index, and m_pIndices, and the two must change together. The data source must be set
 * before the first reload.
 */
#include "scene/extensions/CCTableView.h"

#include "core/CCTouch.h"
#include "scene/extensions/CCArrayForObjectSorting.h"
#include "scene/extensions/CCTableViewCell.h"
#include "scene/extensions/CCTableViewDataSource.h"
#include "scene/extensions/CCTableViewDelegate.h"

namespace {

constexpr unsigned int kNoIndex = CCTableViewCell::kNoIndex;

CCTableViewCell* cellAt(CCArray* cells, unsigned int index)
{
    return static_cast<CCTableViewCell*>(cells->objectAtIndex(index));
}

}  // namespace

CCTableView::CCTableView() = default;

CCTableView::~CCTableView()
{
    delete m_pIndices;
    m_pCellsUsed->release();
    m_pCellsFreed->release();
}

bool CCTableView::initWithViewSize(CCSize size, CCNode* container)
{
    // Runs first because it clears the delegate and allows both directions, which the lines below
    // then replace. Being its own scroll delegate is how the table hears of container moves.
    if (!CCScrollView::initWithViewSize(size, container)) return false;

    m_pCellsUsed = new CCArrayForObjectSorting();
    m_pCellsFreed = new CCArrayForObjectSorting();
    m_pIndices = new std::set<unsigned int>();
    m_eVordering = kCCTableViewFillBottomUp;
    setDirection(kCCScrollViewDirectionVertical);

    CCScrollView::setDelegate(this);
    return true;
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder order)
{
    if (m_eVordering == order) return;
    m_eVordering = order;
    if (m_pCellsUsed->count() > 0) reloadData();
}

void CCTableView::reloadData()
{
    // Makes _updateContentSize() put the content back to its start.
    m_eOldDirection = kCCScrollViewDirectionNone;

    for (unsigned int i = 0; i < m_pCellsUsed->count(); ++i) {
        CCTableViewCell* cell = cellAt(m_pCellsUsed, i);
        if (cell == m_pTouchedCell) abandonTouchedCell();
        if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
        m_pCellsFreed->addObject(cell);
        cell->reset();
        if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
    }

    // Emptied before the layout below, which can already scroll and fill the view; indices left
    // here would pass for shown cells.
    m_pIndices->clear();
    m_pCellsUsed->release();
    m_pCellsUsed = new CCArrayForObjectSorting();

    _updateCellPositions();
    _updateContentSize();
    if (m_uCellCount > 0) scrollViewDidScroll(this);
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx)
{
    if (m_pIndices->find(idx) == m_pIndices->end()) return nullptr;
    return dynamic_cast<CCTableViewCell*>(m_pCellsUsed->objectWithObjectID(idx));
}

void CCTableView::updateCellAtIndex(unsigned int idx)
{
    if (idx == kNoIndex || m_uCellCount == 0 || idx > m_uCellCount - 1) return;

    // The old cell is recycled first, so the data source can get it back from dequeueCell(). The
    // new one needs its index before _addCellIfNecessary(), which files it by that index.
    if (CCTableViewCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

CCTableViewCell* CCTableView::dequeueCell()
{
    if (m_pCellsFreed->count() == 0) return nullptr;
    CCTableViewCell* cell = cellAt(m_pCellsFreed, 0);
    // Retained because the array may hold the last reference; autorelease() balances it, so the
    // caller does not own the cell.
    cell->retain();
    m_pCellsFreed->removeObjectAtIndex(0);
    cell->autorelease();
    return cell;
}

// Layout.

void CCTableView::_updateCellPositions()
{
    m_uCellCount = m_pDataSource->numberOfCellsInTableView(this);
    // Running sums, one entry more than there are cells: heights 40, 60 and 50 give 0, 40, 100,
    // 150. Cell i spans entries i and i + 1, and the last entry is the whole extent.
    m_vCellsPositions.assign(static_cast<size_t>(m_uCellCount) + 1, 0.0f);
    if (m_uCellCount == 0) return;

    float running = 0.0f;
    for (unsigned int i = 0; i < m_uCellCount; ++i) {
        m_vCellsPositions[i] = running;
        const CCSize size = m_pDataSource->tableCellSizeForIndex(this, i);
        running += m_eDirection == kCCScrollViewDirectionHorizontal ? size.width : size.height;
    }
    m_vCellsPositions[m_uCellCount] = running;
}

void CCTableView::_updateContentSize()
{
    CCSize size(0, 0);
    if (m_uCellCount > 0) {
        const float extent = m_vCellsPositions[m_uCellCount];
        size = m_eDirection == kCCScrollViewDirectionHorizontal ? CCSize(extent, m_tViewSize.height)
                                                                : CCSize(m_tViewSize.width, extent);
    }
    setContentSize(size);

    if (m_eOldDirection != m_eDirection) {
        if (m_eDirection == kCCScrollViewDirectionHorizontal) {
            setContentOffset(CCPoint(0, 0));
        } else {
            // The top of the content at the top of the view.
            setContentOffset(CCPoint(0, minContainerOffset().y));
        }
        m_eOldDirection = m_eDirection;
    }
}

CCPoint CCTableView::__offsetFromIndex(unsigned int index)
{
    const float start = m_vCellsPositions[index];
    return m_eDirection == kCCScrollViewDirectionHorizontal ? CCPoint(start, 0) : CCPoint(0, start);
}

// Cells are placed by their lower corner, so the top-down flip subtracts the cell's height too: in
// content 150 high, a first cell of 40 lands at 150 - 0 - 40 = 110.
CCPoint CCTableView::_offsetFromIndex(unsigned int index)
{
    CCPoint offset = __offsetFromIndex(index);
    if (m_eVordering == kCCTableViewFillTopDown) {
        const CCSize cellSize = m_pDataSource->tableCellSizeForIndex(this, index);
        offset.y = getContainer()->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

// Binary search over the running sums. With 0, 40, 100, 150 the first probe is cell 1, so 70 gives
// 1, and so does 40, since both ends of a cell count. A position before the start gives 0, one
// past the end kNoIndex. The bounds are signed because high can reach -1.
unsigned int CCTableView::__indexFromOffset(CCPoint offset)
{
    long low = 0;
    long high = static_cast<long>(m_uCellCount) - 1;
    const float search = m_eDirection == kCCScrollViewDirectionHorizontal ? offset.x : offset.y;

    while (high >= low) {
        const long index = low + (high - low) / 2;
        const float cellStart = m_vCellsPositions[static_cast<size_t>(index)];
        const float cellEnd = m_vCellsPositions[static_cast<size_t>(index) + 1];
        if (search >= cellStart && search <= cellEnd) return static_cast<unsigned int>(index);
        if (search < cellStart) {
            high = index - 1;
        } else {
            low = index + 1;
        }
    }
    return low <= 0 ? 0 : kNoIndex;
}

unsigned int CCTableView::_indexFromOffset(CCPoint offset)
{
    if (m_eVordering == kCCTableViewFillTopDown) {
        offset.y = getContainer()->getContentSize().height - offset.y;
    }
    const unsigned int index = __indexFromOffset(offset);
    if (index == kNoIndex || m_uCellCount == 0 || index > m_uCellCount - 1) return kNoIndex;
    return index;
}

void CCTableView::scrollViewDidScroll(CCScrollView* /*view*/)
{
    const unsigned int count = m_uCellCount;
    if (count == 0) return;
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidScroll(this);

    const unsigned int maxIdx = count - 1;
    const float scaleX = getContainer()->getScaleX();
    const float scaleY = getContainer()->getScaleY();

    // Container coordinates at the view's lower-left corner.
    CCPoint offset = getContentOffset() * -1.0f;

    // A top-down table has its lowest visible index at the upper edge, so the search starts there.
    // With ten cells of 50, a view 200 high and the container at -300, the upper edge is 300 + 200
    // = 500, flipped to 0, cell 0; the lower edge, 300, flips to 200 and gives cell 4.
    if (m_eVordering == kCCTableViewFillTopDown) offset.y += m_tViewSize.height / scaleY;
    unsigned int startIdx = _indexFromOffset(offset);
    if (startIdx == kNoIndex) startIdx = maxIdx;

    if (m_eVordering == kCCTableViewFillTopDown) {
        offset.y -= m_tViewSize.height / scaleY;
    } else {
        offset.y += m_tViewSize.height / scaleY;
    }
    offset.x += m_tViewSize.width / scaleX;
    unsigned int endIdx = _indexFromOffset(offset);
    if (endIdx == kNoIndex) endIdx = maxIdx;

    // The array is sorted, so cells out of range sit at its ends, and each loop stops at the first
    // one to keep.
    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = cellAt(m_pCellsUsed, 0);
        if (cell->getIdx() >= startIdx) break;
        _moveCellOutOfSight(cell);
    }
    while (m_pCellsUsed->count() > 0) {
        CCTableViewCell* cell = cellAt(m_pCellsUsed, m_pCellsUsed->count() - 1);
        const unsigned int idx = cell->getIdx();
        if (idx > maxIdx || idx <= endIdx) break;
        _moveCellOutOfSight(cell);
    }

    for (unsigned int i = startIdx; i <= endIdx; ++i) {
        if (m_pIndices->find(i) == m_pIndices->end()) updateCellAtIndex(i);
    }
}

// Empty because setZoomScale() moves the container right after this call, and that move reaches
// scrollViewDidScroll().
void CCTableView::scrollViewDidZoom(CCScrollView* /*view*/) {}

// Cells.

void CCTableView::_moveCellOutOfSight(CCTableViewCell* cell)
{
    // A pressed cell that leaves the view is no longer the one under the finger.
    if (cell == m_pTouchedCell) abandonTouchedCell();
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);

    // Added to the freed array first, so the cell keeps an owner while the used array and the
    // container let go. Its index is read before reset().
    m_pCellsFreed->addObject(cell);
    m_pCellsUsed->removeSortedObject(cell);
    m_pIndices->erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void CCTableView::_setIndexForCell(unsigned int index, CCTableViewCell* cell)
{
    cell->setAnchorPoint(CCPoint(0, 0));
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

void CCTableView::_addCellIfNecessary(CCTableViewCell* cell)
{
    if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
    m_pCellsUsed->insertSortedObject(cell);
    m_pIndices->insert(cell->getIdx());
}

// The pointer is cleared before the delegate is called, so a reload started there does not find
// the cell still pressed.
void CCTableView::abandonTouchedCell()
{
    CCTableViewCell* cell = m_pTouchedCell;
    m_pTouchedCell = nullptr;
    if (cell && m_pTableViewDelegate) m_pTableViewDelegate->tableCellUnhighlight(this, cell);
}

// Touches.

bool CCTableView::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    if (!isVisible()) return false;

    // The base class goes first because heldTouches() must count this touch. One finger presses
    // the cell under it; a second makes the gesture a pinch and drops the press.
    const bool claimed = CCScrollView::ccTouchBegan(touch, event);
    if (heldTouches() == 1) {
        const CCPoint point = getContainer()->convertTouchToNodeSpace(touch);
        const unsigned int index = _indexFromOffset(point);
        m_pTouchedCell = index == kNoIndex ? nullptr : cellAtIndex(index);
        if (m_pTouchedCell && m_pTableViewDelegate) m_pTableViewDelegate->tableCellHighlight(this, m_pTouchedCell);
    } else if (m_pTouchedCell) {
        abandonTouchedCell();
    }
    return claimed;
}

void CCTableView::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    if (!isVisible()) return;
    // Runs first so that isTouchMoved() reflects this move: passing the drag threshold turns the
    // press into a scroll.
    CCScrollView::ccTouchMoved(touch, event);
    if (m_pTouchedCell && isTouchMoved()) abandonTouchedCell();
}

// Like the scroll view, the table lets go of a touch that ends while it is hidden; a hidden
// table releases its pressed cell but reports no tap.
void CCTableView::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    if (m_pTouchedCell) {
        if (!isVisible()) {
            abandonTouchedCell();
        } else {
            CCTableViewCell* cell = m_pTouchedCell;
            // Cleared first: the delegate may reload the table.
            m_pTouchedCell = nullptr;
            // boundingBox() is in the parent's coordinates, so its origin is taken to world space
            // before the touch is tested.
            CCRect bb = boundingBox();
            if (m_pParent) bb.origin = m_pParent->convertToWorldSpace(bb.origin);
            if (bb.containsPoint(touch->getLocation()) && m_pTableViewDelegate) {
                m_pTableViewDelegate->tableCellUnhighlight(this, cell);
                m_pTableViewDelegate->tableCellTouched(this, cell);
            }
        }
    }
    CCScrollView::ccTouchEnded(touch, event);
}

// A cancelled press is unhighlighted but not reported as a tap.
void CCTableView::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    CCScrollView::ccTouchCancelled(touch, event);
    if (m_pTouchedCell) abandonTouchedCell();
}
