/*
 * Builds and runs a push button whose look depends on its control state. Four dictionaries, keyed
 * by the state's integer value, hold titles, title colours, labels and backgrounds, and a lookup
 * falls back to the normal state's entry. The labels and backgrounds registered per state are
 * hidden children, and needsLayout picks the ones for m_eState, sizes the button around them and
 * shows them. Setters change a table or a flag and then ask for a layout, which does nothing until
 * the shared initialiser has accepted its arguments. Touch handlers drive m_isPushed and the
 * highlight first and send the control event last, so that actions see the updated button.
 */
#include "scene/extensions/CCControlButton.h"

#include "core/CCDictElement.h"
#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "scene/actions/CCScaleTo.h"
#include "scene/ccObjectHelpers.h"
#include "scene/extensions/CCColor3bObject.h"
#include "scene/extensions/CCScale9Sprite.h"
#include "scene/labels/CCLabelBMFont.h"
#include "scene/labels/CCLabelProtocol.h"
#include "scene/labels/CCLabelTTF.h"

namespace {

// The action that zooms the button.
constexpr int kZoomActionTag = static_cast<int>(0xCCCB0001u);

const ccColor3B kWhite = {255, 255, 255};

// Looks up the state's own entry, then the normal one. With no highlighted entry, key 2 (1 << 1)
// finds nothing and key 1 is tried; null comes back when that is empty too. The static_cast does
// no checking, so a table must hold objects of the one type it is read as.
template <typename T>
T* entry(CCDictionary* table, CCControlState state)
{
    if (!table) return nullptr;
    auto* value = static_cast<T*>(table->objectForKey(static_cast<int>(state)));
    if (!value) value = static_cast<T*>(table->objectForKey(static_cast<int>(CCControlStateNormal)));
    return value;
}

// Shared by the create functions. A new object starts with one reference: a failed init gives it
// up and yields null, while success hands it to the autorelease pool, so the caller must retain
// the button or add it to a parent to keep it.
template <typename Init>
CCControlButton* createButton(Init init)
{
    auto* button = new CCControlButton();
    if (!init(button)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

}  // namespace

CCControlButton::CCControlButton() = default;

CCControlButton::~CCControlButton()
{
    // Members can still be null here, because an init that fails early leaves the tables and
    // pieces unset.
    for (CCObject* held : std::initializer_list<CCObject*>{
             m_currentTitle, m_titleLabel, m_titleDispatchTable, m_titleColorDispatchTable,
             m_titleLabelDispatchTable, m_backgroundSpriteDispatchTable, m_backgroundSprite}) {
        if (held) held->release();
    }
}

CCControlButton* CCControlButton::create()
{
    return createButton([](CCControlButton* b) { return b->init(); });
}

CCControlButton* CCControlButton::create(CCNode* label, CCScale9Sprite* backgroundSprite)
{
    return createButton([&](CCControlButton* b) { return b->initWithLabelAndBackgroundSprite(label, backgroundSprite); });
}

CCControlButton* CCControlButton::create(const std::string& title, const char* fontName, float fontSize)
{
    return createButton(
        [&](CCControlButton* b) { return b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize); });
}

CCControlButton* CCControlButton::create(CCScale9Sprite* sprite)
{
    return createButton([&](CCControlButton* b) { return b->initWithBackgroundSprite(sprite); });
}

bool CCControlButton::init()
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Helvetica", 12), CCScale9Sprite::create());
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(const std::string& title, const char* fontName,
                                                          float fontSize)
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title.c_str(), fontName, fontSize),
                                            CCScale9Sprite::create());
}

// A null sprite makes the shared initialiser return false, so the matching create gives null.
bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite)
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Arial", 30), sprite);
}

// The initialiser the other init functions end in. It fails on a null sprite or on a node lacking
// either protocol; a null node fails too, since dynamic_cast of null is null.
bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* node, CCScale9Sprite* backgroundSprite)
{
    if (!CCControl::init()) return false;
    auto* label = dynamic_cast<CCLabelProtocol*>(node);
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    if (!label || !rgba || !backgroundSprite) return false;

    // From here on needsLayout works. Setters reached before this point, while there are no
    // tables, return from it early.
    m_parentInited = true;
    setTitleDispatchTable(CCDictionary::create());
    setTitleColorDispatchTable(CCDictionary::create());
    setTitleLabelDispatchTable(CCDictionary::create());
    setBackgroundSpriteDispatchTable(CCDictionary::create());

    CCLayer::setTouchEnabled(true);
    m_isPushed = false;
    m_zoomOnTouchDown = true;
    // The template argument is spelled out because no type can be deduced from nullptr.
    ccRetainAssign<CCString>(m_currentTitle, nullptr);

    setAdjustBackgroundImage(true);
    setPreferredSize(CCSizeZero);
    m_zoomOnTouchDown = true;

    // A CCLayer ignores its anchor point when positioned unless told otherwise; with this the
    // button's position means its centre.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    setTitleLabel(node);
    setBackgroundSprite(backgroundSprite);

    // The background table is still empty and the label is not yet a child, so white does not
    // overwrite the label's own colour, which is read below.
    setColor(kWhite);
    setOpacity(255);
    setOpacityModifyRGB(true);

    // The label's own text and colour become the normal entries. The colour has to be stored
    // before the label is registered: registering triggers a layout, which paints the label with
    // the stored colour, and that would be white while the table is empty.
    setTitleForState(CCString::create(label->getString() ? label->getString() : ""), CCControlStateNormal);
    setTitleColorForState(rgba->getColor(), CCControlStateNormal);
    setTitleLabelForState(node, CCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);

    // Layouts triggered by the calls above used the member's default anchor, so the centre is set
    // now and the button laid out once more.
    setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
    needsLayout();
    return true;
}

// Plain accessors.

CCString* CCControlButton::getCurrentTitle()
{
    return m_currentTitle;
}

ccColor3B CCControlButton::getCurrentTitleColor()
{
    return m_currentTitleColor;
}

CCNode* CCControlButton::getTitleLabel()
{
    return m_titleLabel;
}

// Retains the label but neither adds it as a child nor registers it. needsLayout overwrites the
// member with the table's entry, so a lasting change goes through setTitleLabelForState.
void CCControlButton::setTitleLabel(CCNode* label)
{
    ccRetainAssign(m_titleLabel, label);
}

CCScale9Sprite* CCControlButton::getBackgroundSprite()
{
    return m_backgroundSprite;
}

// Replaced by the table's entry at the next layout, as with the title label.
void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite)
{
    ccRetainAssign(m_backgroundSprite, sprite);
}

CCDictionary* CCControlButton::getTitleDispatchTable()
{
    return m_titleDispatchTable;
}
// Swaps the table without a layout. Its values must be CCString objects under integer state keys,
// as entry casts them unchecked.
void CCControlButton::setTitleDispatchTable(CCDictionary* table)
{
    ccRetainAssign(m_titleDispatchTable, table);
}
CCDictionary* CCControlButton::getTitleColorDispatchTable()
{
    return m_titleColorDispatchTable;
}
void CCControlButton::setTitleColorDispatchTable(CCDictionary* table)
{
    ccRetainAssign(m_titleColorDispatchTable, table);
}
CCDictionary* CCControlButton::getTitleLabelDispatchTable()
{
    return m_titleLabelDispatchTable;
}
// Replacing the table does not add or remove children; setTitleLabelForState does both along with
// its table entry.
void CCControlButton::setTitleLabelDispatchTable(CCDictionary* table)
{
    ccRetainAssign(m_titleLabelDispatchTable, table);
}
CCDictionary* CCControlButton::getBackgroundSpriteDispatchTable()
{
    return m_backgroundSpriteDispatchTable;
}
void CCControlButton::setBackgroundSpriteDispatchTable(CCDictionary* table)
{
    ccRetainAssign(m_backgroundSpriteDispatchTable, table);
}

CCSize CCControlButton::getPreferredSize()
{
    return m_preferredSize;
}

// One zero side still counts as a fixed size: (0, 40) turns adjusting off, and needsLayout then
// fills the missing width from the title. The size is also kept in m_preferredSize for backgrounds
// registered later.
void CCControlButton::setPreferredSize(CCSize size)
{
    if (size.width == 0 && size.height == 0) {
        m_doesAdjustBackgroundImage = true;
    } else {
        m_doesAdjustBackgroundImage = false;
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element)
        {
            static_cast<CCScale9Sprite*>(element->getObject())->setPreferredSize(size);
        }
    }
    m_preferredSize = size;
    needsLayout();
}

// Changes the flag alone; the stored preferred size and those of the sprites stay as they are.
void CCControlButton::setAdjustBackgroundImage(bool adjust)
{
    m_doesAdjustBackgroundImage = adjust;
    needsLayout();
}

bool CCControlButton::getZoomOnTouchDown()
{
    return m_zoomOnTouchDown;
}

void CCControlButton::setZoomOnTouchDown(bool zoom)
{
    m_zoomOnTouchDown = zoom;
}

CCPoint CCControlButton::getLabelAnchorPoint()
{
    return m_labelAnchorPoint;
}

// Stored as well as applied, because needsLayout applies it again. It does not lay out by itself.
void CCControlButton::setLabelAnchorPoint(CCPoint anchorPoint)
{
    m_labelAnchorPoint = anchorPoint;
    if (m_titleLabel) m_titleLabel->setAnchorPoint(anchorPoint);
}

int CCControlButton::getVerticalMargin()
{
    return m_marginV;
}

int CCControlButton::getHorizontalMargin()
{
    return m_marginH;
}

// The margins count on both sides of the title, and matter only while the background adjusts to
// it.
void CCControlButton::setMargins(int marginH, int marginV)
{
    m_marginV = marginV;
    m_marginH = marginH;
    needsLayout();
}

// Per-state entries.

void CCControlButton::layoutIfCurrent(CCControlState state)
{
    if (getState() == state) needsLayout();
}

CCString* CCControlButton::getTitleForState(CCControlState state)
{
    // Without a table the result is an empty string; with a table but no entry for the state or
    // for normal it is null.
    if (!m_titleDispatchTable) return CCString::create("");
    return entry<CCString>(m_titleDispatchTable, state);
}

void CCControlButton::setTitleForState(CCString* title, CCControlState state)
{
    // A null title just removes the entry, after which the normal state's title stands in.
    if (!m_titleDispatchTable) return;
    m_titleDispatchTable->removeObjectForKey(static_cast<int>(state));
    if (title) m_titleDispatchTable->setObject(title, static_cast<int>(state));
    layoutIfCurrent(state);
}

ccColor3B CCControlButton::getTitleColorForState(CCControlState state)
{
    auto* colour = entry<CCColor3bObject>(m_titleColorDispatchTable, state);
    // White when neither the state nor normal has a colour.
    return colour ? colour->value : kWhite;
}

void CCControlButton::setTitleColorForState(ccColor3B color, CCControlState state)
{
    if (!m_titleColorDispatchTable) return;
    m_titleColorDispatchTable->removeObjectForKey(static_cast<int>(state));
    m_titleColorDispatchTable->setObject(CCColor3bObject::create(color), static_cast<int>(state));
    layoutIfCurrent(state);
}

CCNode* CCControlButton::getTitleLabelForState(CCControlState state)
{
    return entry<CCNode>(m_titleLabelDispatchTable, state);
}

// Replaces the label both in the table and among the children, which have to stay in step. The new
// label must not already have a parent, as addChild requires. Null clears the entry.
void CCControlButton::setTitleLabelForState(CCNode* label, CCControlState state)
{
    if (!m_titleLabelDispatchTable) return;
    // The same label may be set again: it must outlive its own removal.
    if (label) label->retain();
    if (auto* previous = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(static_cast<int>(state)))) {
        removeChild(previous, true);
        m_titleLabelDispatchTable->removeObjectForKey(static_cast<int>(state));
    }
    if (label) {
        m_titleLabelDispatchTable->setObject(label, static_cast<int>(state));
        // Hidden until needsLayout picks it, so labels of other states do not show through.
        label->setVisible(false);
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // Order 1 puts the title above the backgrounds, which are added at their default order.
        addChild(label, 1);
        // Balances the retain above; the table and the child list now hold the label.
        label->release();
    }
    layoutIfCurrent(state);
}

// The pointer belongs to the title string, so use it at once and do not keep it.
const char* CCControlButton::titleTextForState(CCControlState state)
{
    CCString* title = getTitleForState(state);
    return title ? title->getCString() : "";
}

// The new label starts at size 12 whatever the old one had, so set the size after the font.
void CCControlButton::setTitleTTFForState(const char* fontName, CCControlState state)
{
    setTitleLabelForState(CCLabelTTF::create(titleTextForState(state), fontName, 12), state);
}

const char* CCControlButton::getTitleTTFForState(CCControlState state)
{
    auto* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontName() : "";
}

// The lookup falls back, so for a state without its own label this resizes the normal state's
// label. Give the state a label first to change it alone. Labels of another kind are left as they
// are.
void CCControlButton::setTitleTTFSizeForState(float size, CCControlState state)
{
    if (auto* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state))) {
        label->setFontSize(size);
        layoutIfCurrent(state);
    }
}

float CCControlButton::getTitleTTFSizeForState(CCControlState state)
{
    auto* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontSize() : 0.0f;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, CCControlState state)
{
    // A null label (the font did not load) clears the entry, so the normal state's label shows.
    setTitleLabelForState(fntFile ? CCLabelBMFont::create(titleTextForState(state), fntFile) : nullptr, state);
}

const char* CCControlButton::getTitleBMFontForState(CCControlState state)
{
    auto* label = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
    return label ? label->getFntFile() : "";
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state)
{
    return entry<CCScale9Sprite>(m_backgroundSpriteDispatchTable, state);
}

// Works like setTitleLabelForState, with the sprite retained across the removal in case it is the
// one already registered.
void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state)
{
    if (!m_backgroundSpriteDispatchTable) return;
    const CCSize oldPreferredSize = m_preferredSize;
    if (sprite) sprite->retain();
    if (auto* previous =
            static_cast<CCNode*>(m_backgroundSpriteDispatchTable->objectForKey(static_cast<int>(state)))) {
        removeChild(previous, true);
        m_backgroundSpriteDispatchTable->removeObjectForKey(static_cast<int>(state));
    }
    if (sprite) {
        m_backgroundSpriteDispatchTable->setObject(sprite, static_cast<int>(state));
        sprite->setVisible(false);
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addChild(sprite);
        // A fixed size set earlier is passed on to the newcomer: for (100, 40) it gets (101, 41)
        // and then (100, 40). With (0, 0) the sprite keeps its own preferred size.
        if (oldPreferredSize.width != 0 || oldPreferredSize.height != 0) {
            // A size it differs from first, so the sprite always lays out anew.
            sprite->setPreferredSize(CCSize(oldPreferredSize.width + 1, oldPreferredSize.height + 1));
            sprite->setPreferredSize(oldPreferredSize);
        }
        sprite->release();
    }
    layoutIfCurrent(state);
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state)
{
    setBackgroundSpriteForState(spriteFrame ? CCScale9Sprite::createWithSpriteFrame(spriteFrame) : nullptr, state);
}

// State.

void CCControlButton::setEnabled(bool enabled)
{
    // The base call comes first because it sets the state that the layout reads.
    CCControl::setEnabled(enabled);
    needsLayout();
}

void CCControlButton::setSelected(bool selected)
{
    // The state stays the same; the flag matters to setHighlighted, which does not enlarge a
    // selected button, and to ccTouchMoved, which drops the highlight.
    CCControl::setSelected(selected);
    needsLayout();
}

// State and flag are both updated before the layout and the zoom, which read them.
void CCControlButton::setHighlighted(bool highlighted)
{
    m_eState = highlighted ? CCControlStateHighlighted : CCControlStateNormal;
    CCControl::setHighlighted(highlighted);
    // Stops a zoom still running, so that a quick press and release does not leave two actions
    // setting the scale.
    if (CCAction* action = getActionByTag(kZoomActionTag)) stopAction(action);
    needsLayout();
    if (m_zoomOnTouchDown) {
        // The target is absolute, so a scale given to the button from outside is replaced by 1.1
        // or 1.0.
        const float scale = isHighlighted() && isEnabled() && !isSelected() ? 1.1f : 1.0f;
        CCAction* zoom = CCScaleTo::create(0.05f, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

GLubyte CCControlButton::getOpacity()
{
    return m_realOpacity;
}

// Reaches hidden backgrounds too, so a change of state does not bring back an old opacity.
void CCControlButton::setOpacity(GLubyte opacity)
{
    CCLayerRGBA::setOpacity(opacity);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element)
    {
        static_cast<CCScale9Sprite*>(element->getObject())->setOpacity(opacity);
    }
}

const ccColor3B& CCControlButton::getColor()
{
    return m_realColor;
}

// Tints the backgrounds of the table. Title colours come from their own table and are put back at
// each layout that has a label.
void CCControlButton::setColor(const ccColor3B& color)
{
    CCLayerRGBA::setColor(color);
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable, element)
    {
        static_cast<CCScale9Sprite*>(element->getObject())->setColor(color);
    }
}

// Runs in a fixed order: hide the old pieces, fetch the state's, set the text, measure, size the
// background, size the button, then centre and show. A step moved ahead of the one it measures
// would use stale sizes.
void CCControlButton::needsLayout()
{
    if (!m_parentInited) return;
    if (m_titleLabel) m_titleLabel->setVisible(false);
    if (m_backgroundSprite) m_backgroundSprite->setVisible(false);
    setLabelAnchorPoint(m_labelAnchorPoint);

    // Retained, so the title survives removal of its table entry until the next layout.
    ccRetainAssign(m_currentTitle, getTitleForState(m_eState));
    m_currentTitleColor = getTitleColorForState(m_eState);

    // A provisional centre from the old size. Both pieces share it so that the union of their
    // rectangles below is not widened by an offset between them.
    const CCSize& size = getContentSize();
    const CCPoint centre(size.width * 0.5f, size.height * 0.5f);

    setTitleLabel(getTitleLabelForState(m_eState));
    // The text goes in before the label is measured. With no title the label keeps the text it
    // has.
    if (auto* label = dynamic_cast<CCLabelProtocol*>(m_titleLabel); label && m_currentTitle)
        label->setString(m_currentTitle->getCString());
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_titleLabel)) rgba->setColor(m_currentTitleColor);
    if (m_titleLabel) m_titleLabel->setPosition(centre);

    setBackgroundSprite(getBackgroundSpriteForState(m_eState));
    if (m_backgroundSprite) m_backgroundSprite->setPosition(centre);

    const CCSize titleSize = m_titleLabel ? m_titleLabel->boundingBox().size : CCSizeZero;
    if (m_backgroundSprite) {
        if (m_doesAdjustBackgroundImage) {
            // A title of 60 x 20 with the default margins 8 and 2 gives a background of 76 x 24.
            m_backgroundSprite->setContentSize(
                CCSize(titleSize.width + m_marginH * 2.0f, titleSize.height + m_marginV * 2.0f));
        } else {
            // Each side falls back by itself: a preferred size of (0, 40) with a 60 x 20 title
            // becomes 60 x 40.
            CCSize preferred = m_backgroundSprite->getPreferredSize();
            if (preferred.width <= 0) preferred.width = titleSize.width;
            if (preferred.height <= 0) preferred.height = titleSize.height;
            m_backgroundSprite->setContentSize(preferred);
        }
    }

    const CCRect titleRect = m_titleLabel ? m_titleLabel->boundingBox() : CCRectZero;
    const CCRect backgroundRect = m_backgroundSprite ? m_backgroundSprite->boundingBox() : CCRectZero;
    // The button covers both pieces, even when the title is larger than a fixed background. With
    // centred anchors, a 60 x 20 title over a 50 x 40 background gives 60 x 40.
    setContentSize(CCRectUnion(titleRect, backgroundRect).size);

    // The size may have changed, so the pieces move to the new centre, (30, 20) for 60 x 40,
    // before they are shown.
    const CCSize& newSize = getContentSize();
    const CCPoint newCentre(newSize.width * 0.5f, newSize.height * 0.5f);
    if (m_titleLabel) {
        m_titleLabel->setPosition(newCentre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(newCentre);
        m_backgroundSprite->setVisible(true);
    }
}

// Touches.

bool CCControlButton::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/)
{
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    m_isPushed = true;
    // Done before the event goes out, so an action on touch down finds the button pressed and
    // highlighted.
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* touch, CCEvent* /*event*/)
{
    // A button disabled or selected in the middle of a touch loses its highlight and sends no drag
    // events.
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    // The highlight doubles as the memory of whether the finger was inside at the last move.
    // Leaving sends DragExit once, further moves outside send DragOutside, coming back sends
    // DragEnter, and moves within send DragInside.
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    } else if (inside && isHighlighted()) {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    } else if (!inside && isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(CCTouch* touch, CCEvent* /*event*/)
{
    m_isPushed = false;
    setHighlighted(false);
    // The position is tested after the normal state's layout is back, so that size decides between
    // inside and outside. Sending comes last because an action may remove the button.
    sendActionsForControlEvents(isTouchInside(touch) ? CCControlEventTouchUpInside : CCControlEventTouchUpOutside);
}

// Resets the button as a release does, but sends neither of the touch-up events, so an action
// bound to those does not fire.
void CCControlButton::ccTouchCancelled(CCTouch* /*touch*/, CCEvent* /*event*/)
{
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(CCControlEventTouchCancel);
}
