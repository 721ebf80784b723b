/*
 * Shows an array of data items as recycled rows and turns taps into selection, callbacks and
 * sound. The table is its own data source and delegate: the engine asks it for cells, it builds or
 * reuses them, and subclass hooks fill them. Tags link a touched node back to its data item. Touch
 * handling follows one pressed cell and menu item from touch down to release, and refills,
 * recycling, drags and second fingers must all keep that pair consistent. Data changes recycle the
 * cells first and then correct the scroll offset.
 */
#include "framework/ui/MITableView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "scene/extensions/CCArrayForObjectSorting.h"
#include "scene/extensions/CCTableViewCell.h"
#include "scene/menus/CCMenu.h"
#include "scene/menus/CCMenuItem.h"

namespace {

// One sound is shared by all tables.
std::string& clickSound()
{
    static std::string sound;
    return sound;
}

// Seconds between the checks for the end of a scroll movement.
constexpr float kRefreshCheckSeconds = 0.5f;

}  // namespace

MITableView::MITableView()
{
    m_selection = new CCArray();
    m_selection->init();
}

MITableView::~MITableView()
{
    // The map holds a reference to each cell it has ever made and to that cell's item array, so
    // both are dropped here.
    for (auto& [cell, items] : m_cellItems) {
        items->release();
        cell->release();
    }
    m_selection->release();
    if (m_data != nullptr) m_data->release();
}

void MITableView::setClickSound(const char* file)
{
    clickSound() = file != nullptr ? file : "";
}

const std::string& MITableView::getClickSound()
{
    return clickSound();
}

bool MITableView::initWithParams(const CCRect& relativeRect, int visibleCellCount, CCNode* parent,
                                 int selectionMode, int itemsPerCell, int direction, int verticalFillOrder)
{
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    // At least 1, because cellSizeForTable divides by it. These fields are stored before
    // setDataSource, so that any question from the engine finds them ready.
    m_visibleCellCount = visibleCellCount > 0 ? visibleCellCount : 1;
    m_itemsPerCell = itemsPerCell;
    m_selectionMode = selectionMode;
    if (!initWithViewSize(rect.size)) return false;
    setPosition(rect.origin);
    setDataSource(this);
    setDelegate(static_cast<CCTableViewDelegate*>(this));
    setDirection(direction == 0 ? kCCScrollViewDirectionHorizontal : kCCScrollViewDirectionVertical);
    setVerticalFillOrder(verticalFillOrder == 0 ? kCCTableViewFillTopDown : kCCTableViewFillBottomUp);
    // With the anchor in the middle, the position set above is the centre of the rectangle.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

// Hook called once for each new cell. What it puts in the array must be menu items, because the
// touch code casts the entries to CCMenuItem.
void MITableView::createCellItems(CCTableViewCell*, CCArray*) {}
// Hook called for each data slot of a cell; the item is null for slots past the end of the data,
// so an override has to clear or hide them.
void MITableView::fillCellItem(CCTableViewCell*, CCObject*, int, CCArray*) {}
// Hook used instead of fillCellItem when a cell shows one data item and has no menu items.
void MITableView::fillCell(CCTableViewCell*, CCObject*) {}
void MITableView::onItemTouched(CCNode*, CCObject*) {}
// Hook called only in selection modes other than 0, and before the second tap itself is handled.
void MITableView::onItemDoubleTapped(CCObject*) {}
void MITableView::onPullBeyondStart() {}
void MITableView::onPullBeyondEnd() {}

void MITableView::setTouchPriority(int priority)
{
    // Stores only; registerWithTouchDispatcher reads it the next time the table registers.
    m_touchPriority = priority;
}

int MITableView::dataCount() const
{
    return m_data != nullptr ? static_cast<int>(m_data->count()) : 0;
}

CCSize MITableView::cellSizeForTable(CCTableView*)
{
    const CCSize view = getViewSize();
    const float count = static_cast<float>(m_visibleCellCount);
    if (getDirection() == kCCScrollViewDirectionHorizontal) return CCSize(view.width / count, view.height);
    return CCSize(view.width, view.height / count);
}

unsigned int MITableView::numberOfCellsInTableView(CCTableView*)
{
    const int count = dataCount();
    if (count == 0 || m_itemsPerCell <= 0) return 0;
    // Rounds up: 7 items at 3 per cell give (7 - 1) / 3 + 1 = 3 cells. Empty data is handled
    // above.
    return static_cast<unsigned int>((count - 1) / m_itemsPerCell + 1);
}

CCTableViewCell* MITableView::tableCellAtIndex(CCTableView*, unsigned int index)
{
    // A reused cell keeps its menu items and its entry in m_cellItems; only its contents are
    // filled again below.
    CCTableViewCell* cell = dequeueCell();
    if (cell == nullptr) {
        cell = new CCTableViewCell();
        cell->autorelease();
        cell->setContentSize(cellSizeForTable(this));
        auto* items = new CCArray();
        items->init();
        // This reference keeps the cell alive as a map key, even while the engine has it in
        // neither its used nor its free list.
        cell->retain();
        m_cellItems[cell] = items;
        createCellItems(cell, items);
        if (items->count() > 0) {
            CCMenu* menu = CCMenu::createWithArray(items);
            menu->setPosition(CCPointZero);
            cell->addChild(menu, getZOrder());
            // The table swallows the touches and drives the items itself.
            menu->setTouchPriority(1);
        }
    }
    updateCellAtIndex(static_cast<int>(index), cell);
    return cell;
}

void MITableView::updateCellAtIndex(int index, CCTableViewCell* cell)
{
    // Throws for a cell that tableCellAtIndex did not create.
    CCArray* items = m_cellItems.at(cell);
    const int itemNodes = static_cast<int>(items->count());
    if (m_itemsPerCell == 1 && itemNodes == 0) {
        // A tag is the table's tag plus the data index plus 1, which dataIndexOfNode reverses.
        // Here the cell itself is the touch target, so it carries the tag.
        cell->setTag(index + getTag() + 1);
        if (index >= dataCount()) {
            cell->setVisible(false);
            return;
        }
        cell->setVisible(true);
        fillCell(cell, m_data->objectAtIndex(static_cast<unsigned int>(index)));
        return;
    }
    // With a table tag of 100 and 3 menu items per cell, row 2 gets tags 107 to 109, which stand
    // for data items 6 to 8. This matches the data only while a cell has as many menu items as
    // m_itemsPerCell.
    const int base = index * itemNodes;
    for (int i = 0; i < itemNodes; ++i) {
        static_cast<CCNode*>(items->objectAtIndex(static_cast<unsigned int>(i)))->setTag(getTag() + base + i + 1);
    }
    for (int i = 0; i < m_itemsPerCell; ++i) {
        // With 7 items at 3 per cell, row 2 covers indices 6, 7 and 8, and the last two are passed
        // on as null.
        const int dataIndex = index * m_itemsPerCell + i;
        CCObject* item =
            dataIndex < dataCount() ? m_data->objectAtIndex(static_cast<unsigned int>(dataIndex)) : nullptr;
        fillCellItem(cell, item, i, items);
    }
}

int MITableView::dataIndexOfNode(CCNode* node)
{
    const int t = node->getTag() - getTag();
    // Rejects nodes without a data item behind them, such as the spare menu items of the last row.
    if (t <= 0 || t > dataCount()) return -1;
    return t - 1;
}

void MITableView::tableCellTouched(CCTableView*, CCTableViewCell* cell)
{
    // updateCellAtIndex tags a cell only when it has no menu items. A cell left at -1 is ignored
    // here, and its items act through ccTouchEnded instead.
    if (cell->getTag() == -1) return;
    handleCellTouched(cell);
}

// Selects the node's data item, plays the sound, calls the hook and redraws the rows if the table
// shows a selection. Mode 1 replaces the earlier choice. The limit of higher modes is not checked
// here; ccTouchEnded checks it for menu items before calling.
void MITableView::handleCellTouched(CCNode* node)
{
    const int index = dataIndexOfNode(node);
    if (index < 0) return;
    CCObject* item = m_data->objectAtIndex(static_cast<unsigned int>(index));
    if (!m_selection->containsObject(item)) {
        if (m_selectionMode == 1) m_selection->removeAllObjects();
        m_selection->addObject(item);
    }
    if (!clickSound().empty()) MI::sharedMI()->playEffect(clickSound().c_str(), false);
    onItemTouched(node, item);
    if (m_selectionMode > 0) refreshVisibleCells();
}

void MITableView::refreshVisibleCells()
{
    // A refill leaves every row where it was: a press in progress stays on its row and item, in
    // whichever cell now shows that row, so the tap still counts when the finger lifts.
    const unsigned int pressedRow = m_pTouchedCell != nullptr ? m_pTouchedCell->getIdx() : CCTableViewCell::kNoIndex;
    int pressedPlace = -1;
    if (m_pTouchedCell != nullptr && m_pressedItem != nullptr) {
        const unsigned int place = m_cellItems.at(m_pTouchedCell)->indexOfObject(m_pressedItem);
        if (place != CC_INVALID_INDEX) pressedPlace = static_cast<int>(place);
    }
    // Copied because refilling a row takes its index out of the engine's set and puts it back,
    // which would upset a loop over the set itself.
    const std::vector<unsigned int> indices(m_pIndices->begin(), m_pIndices->end());
    // Tells tableCellWillRecycle that the rows come straight back, so it leaves the press alone.
    m_refilling = true;
    for (unsigned int index : indices) CCTableView::updateCellAtIndex(index);
    m_refilling = false;
    if (pressedRow == CCTableViewCell::kNoIndex) return;
    CCTableViewCell* cell = cellAtIndex(pressedRow);
    if (cell == nullptr) {
        forgetPressed();
        return;
    }
    m_pTouchedCell = cell;
    tableCellHighlight(this, cell);
    if (pressedPlace < 0) return;
    CCArray* items = m_cellItems[cell];
    auto* item = static_cast<CCMenuItem*>(items->objectAtIndex(static_cast<unsigned int>(pressedPlace)));
    // The row may now be shown by another cell, whose item at the same place takes over the
    // pressed look.
    if (item != m_pressedItem) m_pressedItem->unselected();
    m_pressedItem = item;
    item->selected();
}

void MITableView::tableCellWillRecycle(CCTableView*, CCTableViewCell* cell)
{
    // Any other recycling (a reload, a removal, the row scrolled away) changes what lies under the
    // finger: the press goes with its cell, and its item is no longer drawn pressed.
    if (m_refilling || m_pressedItem == nullptr) return;
    if (!m_cellItems.at(cell)->containsObject(m_pressedItem)) return;
    m_pressedItem->unselected();
    m_pressedItem = nullptr;
}

void MITableView::scrollViewDidScroll(CCScrollView*)
{
    // The engine's table tells its delegate, which is this table, of the scroll it handles.
    if (m_inScroll) return;
    // The first movement starts the timer and refills the rows at once; later ones only push the
    // countdown back to 2. The count is set before the refill, so a scroll caused by the refill
    // does not start a second timer.
    if (m_refreshCountdown < 1) {
        m_refreshCountdown = 2;
        schedule(schedule_selector(MITableView::countDownRefresh), kRefreshCheckSeconds);
        refreshVisibleCells();
    }
    m_refreshCountdown = 2;
    if (numberOfCellsInTableView(this) == 0) return;
    updateArrows();
    // The flag stops the engine's call back to this delegate from recursing without end.
    m_inScroll = true;
    CCTableView::scrollViewDidScroll(this);
    m_inScroll = false;
}

void MITableView::countDownRefresh(float)
{
    // The first tick after the last movement lowers the count from 2 to 1 and the next one ends
    // it, so the final refill comes between half a second and one second after scrolling stops.
    if (m_refreshCountdown <= 1) {
        m_refreshCountdown = 0;
        unschedule(schedule_selector(MITableView::countDownRefresh));
        refreshVisibleCells();
        return;
    }
    --m_refreshCountdown;
}

void MITableView::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, true);
}

void MITableView::setVisible(bool visible)
{
    CCTableView::setVisible(visible);
    if (visible) {
        updateArrows();
    } else {
        // The arrows are children of the table's parent, so hiding the table does not hide them.
        if (m_upArrow != nullptr) m_upArrow->setVisible(false);
        if (m_downArrow != nullptr) m_downArrow->setVisible(false);
    }
}

bool MITableView::isShownOnScreen()
{
    for (CCNode* node = this; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void MITableView::forgetPressed()
{
    // The highlight is removed while the pointers are still set; a caller may have either one
    // null.
    if (m_pTouchedCell != nullptr) tableCellUnhighlight(this, m_pTouchedCell);
    if (m_pressedItem != nullptr) m_pressedItem->unselected();
    m_pTouchedCell = nullptr;
    m_pressedItem = nullptr;
}

bool MITableView::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    if (!isShownOnScreen()) return false;
    // Calls the scroll view's handler, not the table's, because this class tracks the pressed cell
    // itself.
    const bool claimed = CCScrollView::ccTouchBegan(touch, event);
    // Only a single finger can press. A second one turns the gesture into something else, so the
    // press is dropped below.
    if (heldTouches() == 1) {
        const CCPoint point = getContainer()->convertTouchToNodeSpace(touch);
        const unsigned int index = _indexFromOffset(point);
        m_pTouchedCell = nullptr;
        m_pressedItem = nullptr;
        if (index == CCTableViewCell::kNoIndex) return claimed;
        m_pTouchedCell = cellAtIndex(index);
        if (m_pTouchedCell == nullptr) return claimed;
        tableCellHighlight(this, m_pTouchedCell);
        const CCPoint inCell = m_pTouchedCell->convertTouchToNodeSpace(touch);
        CCArray* items = m_cellItems.at(m_pTouchedCell);
        for (unsigned int i = 0; i < items->count(); ++i) {
            auto* item = static_cast<CCMenuItem*>(items->objectAtIndex(i));
            // The menu lies at the cell's origin, so a point in the cell can be compared with an
            // item's box directly. The first match wins if items overlap.
            if (item->boundingBox().containsPoint(inCell)) {
                m_pressedItem = item;
                item->selected();
                break;
            }
        }
    } else if (m_pTouchedCell != nullptr || m_pressedItem != nullptr) {
        forgetPressed();
    }
    return claimed;
}

void MITableView::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CCScrollView::ccTouchMoved(touch, event);
    // Once the press is forgotten, ccTouchEnded treats the release as the end of a drag and no
    // longer as a tap.
    if (m_pTouchedCell != nullptr && isTouchMoved()) forgetPressed();
}

void MITableView::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    CCScrollView::ccTouchCancelled(touch, event);
    if (m_pTouchedCell != nullptr) forgetPressed();
}

void MITableView::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    if (!isVisible()) {
        forgetPressed();
        CCScrollView::ccTouchEnded(touch, event);
        return;
    }
    if (m_pTouchedCell != nullptr) {
        CCTableViewCell* cell = m_pTouchedCell;
        CCMenuItem* pressed = m_pressedItem;
        // Cleared first: a handler may reload the table.
        m_pTouchedCell = nullptr;
        m_pressedItem = nullptr;
        // A finger lifted outside the table's box does not touch the cell.
        if (getWorldBoundingBox().containsPoint(touch->getLocation())) {
            tableCellUnhighlight(this, cell);
            tableCellTouched(this, cell);
        }
        if (pressed != nullptr) {
            pressed->unselected();
            // The cell is still valid even if the handler above reloaded the table, because
            // m_cellItems holds a reference to it. The finger must lift on the item it pressed.
            if (pressed->boundingBox().containsPoint(cell->convertTouchToNodeSpace(touch))) {
                if (m_selectionMode == 0) {
                    pressed->activate();
                    handleCellTouched(pressed);
                } else {
                    const int index = dataIndexOfNode(pressed);
                    if (index >= 0) {
                        CCObject* item = m_data->objectAtIndex(static_cast<unsigned int>(index));
                        // In mode 3 with three items chosen, a tap on a fourth does nothing, while
                        // a tap on one of the three still acts.
                        const bool mayAct = m_selection->containsObject(item) || m_selectionMode == 1 ||
                                            static_cast<int>(m_selection->count()) < m_selectionMode;
                        if (pressed == m_lastTappedItem && currentTimeMillis() - m_lastTapTime <= kDoubleTapMillis) {
                            onItemDoubleTapped(item);
                        }
                        if (mayAct) {
                            pressed->activate();
                            handleCellTouched(pressed);
                        }
                    }
                }
            }
        }
        m_lastTapTime = currentTimeMillis();
        // Null when the tap hit no menu item, so such a tap between two others breaks up a double
        // tap.
        m_lastTappedItem = pressed;
    } else {
        // A drag: any overshoot along y at release is a pull beyond an end.
        const float y = getContentOffset().y;
        const float contentHeight = getContainer()->getContentSize().height;
        const float viewHeight = getViewSize().height;
        // Content 1000 high in a view of 400 rests between -600 at the top and 0 at the bottom, so
        // -620 is past the start and 20 past the end. Content 300 high rests at 100, and a move
        // either way counts as a pull.
        if (contentHeight >= viewHeight) {
            if (y > 0) {
                onPullBeyondEnd();
            } else if (y < viewHeight - contentHeight) {
                onPullBeyondStart();
            }
        } else if (y > viewHeight - contentHeight) {
            onPullBeyondEnd();
        } else if (y < viewHeight - contentHeight) {
            onPullBeyondStart();
        }
    }
    CCScrollView::ccTouchEnded(touch, event);
}

void MITableView::setData(CCArray* data, int reload)
{
    // Retained before the old array is released, so passing the current array again is harmless.
    // The selection is left as it is.
    if (data != nullptr) data->retain();
    if (m_data != nullptr) m_data->release();
    m_data = data;
    if (reload == 1) reloadData();
    updateArrows();
}

void MITableView::removeItem(CCObject* item)
{
    if (m_data == nullptr) return;
    const unsigned int index = m_data->indexOfObject(item);
    if (index == CC_INVALID_INDEX) return;
    removeItemAtIndex(static_cast<int>(index));
}

void MITableView::recycleAllCells()
{
    // Each call takes the cell out of the used list, which is what ends the loop; the cells go
    // back for reuse.
    while (m_pCellsUsed != nullptr && m_pCellsUsed->count() > 0) {
        auto* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(m_pCellsUsed->count() - 1));
        _moveCellOutOfSight(cell);
    }
}

void MITableView::removeItemAtIndex(int index)
{
    // The index is used both as a row and as a data index, which agree when each cell shows one
    // item. A row that has no cell at the moment is left in the data.
    if (index < 0 || numberOfCellsInTableView(this) == 0 ||
        index >= static_cast<int>(numberOfCellsInTableView(this))) {
        return;
    }
    if (cellAtIndex(static_cast<unsigned int>(index)) == nullptr) return;
    const float oldHeight = getContainer()->getContentSize().height;
    // Cells go back before the data changes, because the rows after the removed one shift by one.
    recycleAllCells();
    m_data->removeObjectAtIndex(static_cast<unsigned int>(index));
    // Positions come first, since the engine derives the content size from them.
    _updateCellPositions();
    _updateContentSize();
    const float newHeight = getContainer()->getContentSize().height;
    const float viewHeight = getViewSize().height;
    const float offsetY = getContentOffset().y;
    if (getVerticalFillOrder() == kCCTableViewFillBottomUp) {
        // Bottom-up rows keep their offset while the content still reaches past the view's top,
        // and only need laying out. Otherwise the content slides until its top meets the view's
        // top.
        if (oldHeight >= viewHeight && viewHeight < newHeight + offsetY) {
            scrollViewDidScroll(this);
        } else {
            setContentOffset(CCPoint(getContentOffset().x, viewHeight - newHeight), true);
        }
    } else if (newHeight > viewHeight) {
        // Keeps the distance from the top: going from 1000 to 900 high at offset -300 gives -200.
        // From offset -50 the result is 50, past the end, so the table jumps there and then slides
        // back to 0.
        const float c = oldHeight - newHeight + offsetY;
        if (c > 0) {
            setContentOffset(CCPoint(getContentOffset().x, c));
            setContentOffset(CCPoint(getContentOffset().x, 0), true);
        } else {
            setContentOffset(CCPoint(getContentOffset().x, c));
        }
    } else {
        // Content that fits in the view is aligned with its top: 300 high in a view of 400 gives
        // an offset of 100.
        setContentOffset(CCPoint(getContentOffset().x, viewHeight - newHeight));
    }
    updateArrows();
}

void MITableView::reloadKeepingOffset(int index)
{
    if (index < 0 || index >= static_cast<int>(numberOfCellsInTableView(this))) return;
    const float oldHeight = getContainer()->getContentSize().height;
    recycleAllCells();
    _updateCellPositions();
    _updateContentSize();
    const float newHeight = getContainer()->getContentSize().height;
    if (getVerticalFillOrder() == kCCTableViewFillBottomUp && oldHeight >= getViewSize().height) {
        scrollViewDidScroll(this);
    } else {
        const CCPoint offset = getContentOffset();
        // Moves the offset by the change in height so the rows at the top stay put: growing from
        // 1000 to 1200 at offset -300 gives -500.
        setContentOffset(CCPoint(offset.x, offset.y - (newHeight - oldHeight)));
    }
    updateArrows();
}

void MITableView::scrollToItem(CCObject* item)
{
    if (m_data == nullptr || item == nullptr || m_itemsPerCell <= 0) return;
    const unsigned int dataIndex = m_data->indexOfObject(item);
    if (dataIndex == CC_INVALID_INDEX) return;
    const float index = static_cast<float>(static_cast<int>(dataIndex) / m_itemsPerCell);
    const bool horizontal = getDirection() == kCCScrollViewDirectionHorizontal;
    const CCSize cell = cellSizeForTable(this);
    const float s = horizontal ? cell.width : cell.height;
    const float content = horizontal ? getContainer()->getContentSize().width : getContainer()->getContentSize().height;
    const float view = horizontal ? getViewSize().width : getViewSize().height;
    if (content <= view) return;
    // Centres the row where the ends allow it. Row 5 of height 100 in a view of 400 starts at 50 +
    // 500 - 200 = 350, while row 0 would give -150 and is held at 0.
    const float start = std::max(0.0f, std::min(s / 2 + index * s - view / 2, content - view));
    if (horizontal) {
        setContentOffset(CCPoint(-start, 0));
    } else if (getVerticalFillOrder() == kCCTableViewFillBottomUp) {
        setContentOffset(CCPoint(0, -start));
    } else {
        // Top-down rows count from the top: the same distance measured from the other end.
        setContentOffset(CCPoint(0, -(content - view - start)));
    }
}

void MITableView::addScrollArrows(const char* upImage, const char* downImage)
{
    // The table must already be in its parent and in place, as the arrows are positioned once from
    // its current box.
    CCNode* parent = getParent();
    const CCSize p = parent->getContentSize();
    const CCRect box = boundingBox();
    const float x = getPositionX();
    const float y = getPositionY();
    const float w = box.size.width;
    const float h = box.size.height;
    // Each arrow is 4% of the parent's height and lies inside the table's edge, apart from one
    // point that sticks out. The shift of 0.02 is half that height.
    m_upArrow = MISprite::create(upImage, CCRect(x / p.width, (y + h / 2 + 1) / p.height - 0.02f, w / p.width, 0.04f),
                                 parent, 1);
    m_upArrow->setZOrder(getZOrder() + 1);
    m_downArrow = MISprite::create(
        downImage, CCRect(x / p.width, (y - h / 2 - 1) / p.height + 0.02f, w / p.width, 0.04f), parent, 1);
    m_downArrow->setZOrder(getZOrder() + 1);
    updateArrows();
}

void MITableView::updateArrows()
{
    if (m_upArrow == nullptr || m_downArrow == nullptr) return;
    if (dataCount() == 0) {
        m_upArrow->setVisible(false);
        m_downArrow->setVisible(false);
        return;
    }
    // How much content lies below the view. With content 1000 and view 400, offset 0 gives 0 and
    // hides the down arrow, while -600 gives 600 and hides the up arrow.
    const float beyond = std::trunc(-getContentOffset().y);
    m_downArrow->setVisible(beyond > 0);
    // Whole points on both sides: rows of a fractional height left the up arrow over the first row
    // at the top of the list.
    m_upArrow->setVisible(beyond < std::trunc(getContainer()->getContentSize().height - getViewSize().height));
}

CCRect MITableView::getWorldBoundingBox()
{
    CCRect box = boundingBox();
    // Needs a parent. Only the origin is converted; the size stays in the parent's units.
    box.origin = getParent()->convertToWorldSpace(box.origin);
    return box;
}
