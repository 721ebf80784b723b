#pragma once

#include <string>

#include "scene/extensions/CCControl.h"

class CCDictionary;
class CCScale9Sprite;
class CCSpriteFrame;
class CCString;

// A push button: a title label over a stretchable background, with its own title, title colour,
// label and background per control state (the normal state's stand in for a state that has none).
// Pressed, it highlights and, when zooming is on, grows to 110 %.
class CCControlButton : public CCControl
{
public:
    CCControlButton();
    ~CCControlButton() override;

    static CCControlButton* create();
    // The label must have both the label and the colour protocol.
    static CCControlButton* create(CCNode* label, CCScale9Sprite* backgroundSprite);
    static CCControlButton* create(const std::string& title, const char* fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* sprite);

    // An empty 12 point title over an empty background.
    bool init() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    GLubyte getOpacity() override;
    // Also on every background of the table.
    void setOpacity(GLubyte opacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    // Highlighted or normal state, laid out anew, zooming when that is on.
    void setHighlighted(bool highlighted) override;
    // Swaps in the current state's pieces and sizes the button around them.
    void needsLayout() override;

    virtual CCString* getCurrentTitle();
    virtual ccColor3B getCurrentTitleColor();
    virtual CCNode* getTitleLabel();
    virtual void setTitleLabel(CCNode* label);
    virtual CCScale9Sprite* getBackgroundSprite();
    virtual void setBackgroundSprite(CCScale9Sprite* sprite);
    // (0, 0): the background follows the title and margins; otherwise every background takes it.
    virtual CCSize getPreferredSize();
    virtual void setPreferredSize(CCSize size);
    virtual bool getZoomOnTouchDown();
    virtual void setZoomOnTouchDown(bool zoom);
    virtual CCPoint getLabelAnchorPoint();
    virtual void setLabelAnchorPoint(CCPoint anchorPoint);
    virtual CCDictionary* getTitleDispatchTable();
    virtual void setTitleDispatchTable(CCDictionary* table);
    virtual CCDictionary* getTitleColorDispatchTable();
    virtual void setTitleColorDispatchTable(CCDictionary* table);
    virtual CCDictionary* getTitleLabelDispatchTable();
    virtual void setTitleLabelDispatchTable(CCDictionary* table);
    virtual CCDictionary* getBackgroundSpriteDispatchTable();
    virtual void setBackgroundSpriteDispatchTable(CCDictionary* table);
    virtual int getVerticalMargin();
    virtual int getHorizontalMargin();
    virtual void setMargins(int marginH, int marginV);

    virtual bool initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const char* fontName, float fontSize);
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    // Per-state entries. A getter falls back to the normal state's entry; a setter given nothing
    // clears the state's entry.
    virtual CCString* getTitleForState(CCControlState state);
    virtual void setTitleForState(CCString* title, CCControlState state);
    virtual ccColor3B getTitleColorForState(CCControlState state);
    virtual void setTitleColorForState(ccColor3B color, CCControlState state);
    virtual CCNode* getTitleLabelForState(CCControlState state);
    virtual void setTitleLabelForState(CCNode* label, CCControlState state);
    virtual void setTitleTTFForState(const char* fontName, CCControlState state);
    virtual const char* getTitleTTFForState(CCControlState state);
    virtual void setTitleTTFSizeForState(float size, CCControlState state);
    virtual float getTitleTTFSizeForState(CCControlState state);
    // A bitmap-font label of the state's title; a font that does not load clears the state's label.
    virtual void setTitleBMFontForState(const char* fntFile, CCControlState state);
    // The font file of the state's label, or "" when it is not a bitmap-font label.
    virtual const char* getTitleBMFontForState(CCControlState state);
    virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
    virtual void setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state);

    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return m_doesAdjustBackgroundImage; }
    bool isPushed() const { return m_isPushed; }

protected:
    CCString* m_currentTitle = nullptr;
    ccColor3B m_currentTitleColor = {255, 255, 255};
    bool m_doesAdjustBackgroundImage = false;
    CCNode* m_titleLabel = nullptr;
    CCScale9Sprite* m_backgroundSprite = nullptr;
    CCSize m_preferredSize;
    bool m_zoomOnTouchDown = false;
    CCPoint m_labelAnchorPoint;
    bool m_isPushed = false;
    bool m_parentInited = false;
    CCDictionary* m_titleDispatchTable = nullptr;
    CCDictionary* m_titleColorDispatchTable = nullptr;
    CCDictionary* m_titleLabelDispatchTable = nullptr;
    CCDictionary* m_backgroundSpriteDispatchTable = nullptr;
    int m_marginV = 2;
    int m_marginH = 8;

private:
    // Relays out when the entry belongs to the state shown now.
    void layoutIfCurrent(CCControlState state);
    // The state's title text, "" without one.
    const char* titleTextForState(CCControlState state);
};
