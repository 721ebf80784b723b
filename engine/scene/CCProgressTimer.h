#pragma once

#include "core/math/ccTypes.h"
#include "scene/CCNodeRGBA.h"

class CCSprite;

enum CCProgressTimerType
{
    kCCProgressTimerTypeRadial = 0,
    kCCProgressTimerTypeBar = 1,
};

// Shows part of a sprite by a percentage: a clockwise sweep from twelve o'clock around a midpoint,
// or a bar growing from a midpoint along the axes its change rate selects. It builds its own
// vertices from the sprite's quad and draws them with the sprite's texture and blend function.
class CCProgressTimer : public CCNodeRGBA
{
public:
    CCProgressTimer() = default;
    ~CCProgressTimer() override;

    // Null when initialisation fails.
    static CCProgressTimer* create(CCSprite* sprite);
    bool initWithSprite(CCSprite* sprite);

    void draw() override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual CCPoint getMidpoint();
    // Clamped to the unit square.
    virtual void setMidpoint(const CCPoint& midpoint);
    virtual CCPoint getBarChangeRate();
    virtual void setBarChangeRate(const CCPoint& rate);

    // Clamped to 0..100; setting the current value rebuilds nothing.
    void setPercentage(float percentage);
    float getPercentage() const { return m_fPercentage; }
    // A different sprite or type drops the vertices until the next update.
    void setSprite(CCSprite* sprite);
    CCSprite* getSprite() const { return m_pSprite; }
    void setType(CCProgressTimerType type);
    CCProgressTimerType getType() const { return m_eType; }

    int getVertexDataCount() const { return m_nVertexDataCount; }
    const ccV2F_C4B_T2F* getVertexData() const { return m_pVertexData; }

protected:
    void updateProgress();
    void updateRadial();
    void updateBar();
    void updateColor();
    CCPoint boundaryTexCoord(char index);
    ccTex2F textureCoordFromAlphaPoint(CCPoint alpha);
    ccVertex2F vertexFromAlphaPoint(CCPoint alpha);
    void freeVertexData();
    // Position and texture coordinate of one vertex from a point of the unit square.
    void setVertex(int index, const CCPoint& alpha);

    CCProgressTimerType m_eType = kCCProgressTimerTypeRadial;
    float m_fPercentage = 0.0f;
    CCSprite* m_pSprite = nullptr;
    int m_nVertexDataCount = 0;
    ccV2F_C4B_T2F* m_pVertexData = nullptr;
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
    // Set only by a subclass, before the first update: the vertices already made are not resized.
    bool m_bReverseDirection = false;
};
