#pragma once

#include "core/math/ccTypes.h"
#include "scene/CCNodeRGBA.h"
#include "scene/CCTextureProtocol.h"

class CCTextureAtlas;

// Draws a run of equal tiles cut from one texture through a texture atlas, in one draw call,
// tinted as a whole by a colour uniform: colour and opacity changes never rewrite the quads.
class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol
{
public:
    CCAtlasNode() = default;
    ~CCAtlasNode() override;

    // False, with nothing changed, for a null texture, a tile size of 0, or a texture smaller than
    // one tile. The atlas holds at most CCTextureAtlas::kMaxQuads tiles.
    bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    void draw() override;

    // With premultiplied alpha the node colour is the given one scaled by the opacity;
    // getColor still answers the colour as it was set.
    void setOpacity(GLubyte opacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual CCTextureAtlas* getTextureAtlas();
    // Retains the new atlas, then releases the old one.
    virtual void setTextureAtlas(CCTextureAtlas* atlas);
    ccBlendFunc getBlendFunc() override;
    void setBlendFunc(ccBlendFunc blendFunc) override;
    virtual unsigned int getQuadsToDraw();
    virtual void setQuadsToDraw(unsigned int quadsToDraw);
    // Subclasses fill the atlas here.
    virtual void updateAtlasValues();
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;

    // Tile sizes are then texture pixels rather than points.
    void setIgnoreContentScaleFactor(bool ignore) { m_bIgnoreContentScaleFactor = ignore; }
    bool isIgnoreContentScaleFactor() const { return m_bIgnoreContentScaleFactor; }
    // Recomputes the tiles per row and per column from the texture size.
    void calculateMaxItems();

    unsigned int getItemsPerRow() const { return m_uItemsPerRow; }
    unsigned int getItemsPerColumn() const { return m_uItemsPerColumn; }
    unsigned int getItemWidth() const { return m_uItemWidth; }
    unsigned int getItemHeight() const { return m_uItemHeight; }
    GLint getUniformColor() const { return m_nUniformColor; }

protected:
    // Hands the quads to the sprites' queue; false when they must be drawn here.
    bool queueQuads();

    void updateBlendFunc();
    void updateOpacityModifyRGB();

    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;
    unsigned int m_uItemHeight = 0;
    ccColor3B m_tColorUnmodified = {255, 255, 255};
    CCTextureAtlas* m_pTextureAtlas = nullptr;
    bool m_bIsOpacityModifyRGB = false;
    ccBlendFunc m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    unsigned int m_uQuadsToDraw = 0;
    GLint m_nUniformColor = 0;
    bool m_bIgnoreContentScaleFactor = false;
};
