#pragma once

#include "scene/CCNodeRGBA.h"

class CCSprite;
class CCSpriteBatchNode;
class CCSpriteFrame;

// A stretchable image: a rectangle of a texture cut into a three-by-three grid by cap insets.
// The corners keep their size, the edges stretch along one axis and the centre along both, so
// the node takes any content size without distorting its borders. The nine pieces are sprites
// of one batch node, so the whole image draws in one call.
class CCScale9Sprite : public CCNodeRGBA
{
public:
    CCScale9Sprite();
    ~CCScale9Sprite() override;

    // Empty: no texture until a sprite frame is set.
    static CCScale9Sprite* create();
    // Empty when the image does not load.
    static CCScale9Sprite* create(CCRect capInsets, const char* file);
    // Null for a null frame.
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* frame);

    bool init() override;
    // Lays the pieces out again at the next visit.
    void setContentSize(const CCSize& size) override;
    void visit() override;
    // Colour and opacity are kept here and handed to the nine pieces.
    GLubyte getOpacity() override;
    void setOpacity(GLubyte opacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    // The size of the source rectangle.
    virtual CCSize getOriginalSize();
    virtual CCSize getPreferredSize();
    virtual void setPreferredSize(CCSize size);
    // The insets last passed in; a zero rectangle selects the middle third.
    virtual CCRect getCapInsets();
    // Slices again, keeping the content size. Without a texture the insets are only stored.
    virtual void setCapInsets(CCRect capInsets);
    // Border widths; each setter slices again through setCapInsets.
    virtual float getInsetLeft();
    virtual void setInsetLeft(float value);
    virtual float getInsetTop();
    virtual void setInsetTop(float value);
    virtual float getInsetRight();
    virtual void setInsetRight(float value);
    virtual float getInsetBottom();
    virtual void setInsetBottom(float value);

    // A null batch node succeeds and leaves the sprite empty.
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);
    virtual bool initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets);
    // A zero rectangle means the whole image.
    virtual bool initWithFile(const char* file, CCRect rect, CCRect capInsets);
    virtual bool initWithFile(const char* file, CCRect rect);
    virtual bool initWithFile(CCRect capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    // False for a null frame.
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    // Cuts the rectangle of the batch node's texture into nine new pieces. False (nothing
    // changed) for a null batch node.
    virtual bool updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets);
    // Slices the frame with the default insets; the four inset values become 0.
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);

    CCSpriteBatchNode* getBatchNode() { return m_scale9Image; }

protected:
    void updateCapInset();
    void updatePositions();

    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    float m_insetLeft = 0.0f;
    float m_insetTop = 0.0f;
    float m_insetRight = 0.0f;
    float m_insetBottom = 0.0f;
    bool m_bSpritesGenerated = false;
    CCRect m_spriteRect;
    bool m_bSpriteFrameRotated = false;
    CCRect m_capInsetsInternal;
    bool m_positionsAreDirty = false;
    CCSpriteBatchNode* m_scale9Image = nullptr;
    CCSprite* m_topLeft = nullptr;
    CCSprite* m_top = nullptr;
    CCSprite* m_topRight = nullptr;
    CCSprite* m_left = nullptr;
    CCSprite* m_centre = nullptr;
    CCSprite* m_right = nullptr;
    CCSprite* m_bottomLeft = nullptr;
    CCSprite* m_bottom = nullptr;
    CCSprite* m_bottomRight = nullptr;
    bool m_bOpacityModifyRGB = false;
    GLubyte m_cOpacity = 255;
    ccColor3B m_tColor = {255, 255, 255};

private:
    void releasePieces();
    // Every piece that takes colour and opacity.
    template <typename Apply>
    void forEachPiece(Apply apply);
};
