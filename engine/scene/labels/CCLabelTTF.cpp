/*
 * Renders a text with a system font into a texture and shows that texture as a sprite. The setters
 * store a changed value and call updateTexture, which gathers the settings through
 * _prepareTextDefinition, draws the text and fits the sprite's rectangle to the picture. Each
 * render draws the whole text, so the setters first compare with the stored value.
 */
#include "scene/labels/CCLabelTTF.h"

#include "core/CCDirector.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccShaders.h"
#include "core/textures/CCTexture2D.h"

CCLabelTTF::~CCLabelTTF()
{
    delete m_pFontName;
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize)
{
    return create(string, fontName, fontSize, CCSizeZero, 1, 0);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize,
                               const CCSize& dimensions, int hAlignment, int vAlignment)
{
    auto* label = new CCLabelTTF();
    // The label's only reference is dropped on failure and handed to the autorelease pool on
    // success.
    if (!label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CCLabelTTF::init()
{
    return initWithString("", "Helvetica", 12.0f, CCSizeZero, 0, 0);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize,
                                const CCSize& dimensions, int hAlignment, int vAlignment)
{
    if (!CCSprite::init()) return false;

    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));

    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    delete m_pFontName;
    // A copy is kept, so the caller's string need not outlive the call.
    m_pFontName = new std::string(fontName);
    m_fFontSize = fontSize;

    // Comes last because it renders with the settings above. On a new label an empty text equals
    // the stored one, so nothing is rendered.
    setString(string);
    return true;
}

void CCLabelTTF::setString(const char* label)
{
    if (m_string == label) return;
    m_string = label;
    updateTexture();
}

const char* CCLabelTTF::getString()
{
    return m_string.c_str();
}

void CCLabelTTF::setFontSize(float fontSize)
{
    if (fontSize == m_fFontSize) return;
    m_fFontSize = fontSize;
    // An empty label just remembers the size; the next text is drawn with it.
    if (!m_string.empty()) updateTexture();
}

void CCLabelTTF::setFontName(const char* fontName)
{
    // The early return also covers the label's own getFontName pointer, which the delete below
    // would leave dangling.
    if (*m_pFontName == fontName) return;
    delete m_pFontName;
    m_pFontName = new std::string(fontName);
    if (!m_string.empty()) updateTexture();
}

bool CCLabelTTF::updateTexture()
{
    const ccFontDefinition definition = _prepareTextDefinition(true);
    // A texture of this label's alone is drawn into again: one of the same size keeps its GL
    // storage (a status line whose text changes every frame).
    CCTexture2D* own = getTexture();
    // A count of 1 means the sprite is the sole holder. Drawing into a texture held elsewhere
    // would change the picture there too. If the rendering fails, control falls through to a new
    // texture.
    if (own != nullptr && own->retainCount() == 1 && own->initWithString(m_string.c_str(), definition)) {
        const CCSize size = own->getContentSize();
        setTextureRect(CCRect(0.0f, 0.0f, size.width, size.height));
        return true;
    }
    auto* texture = new CCTexture2D();
    // A text that cannot be rendered leaves the texture empty: the label then shows nothing.
    texture->initWithString(m_string.c_str(), definition);
    // The sprite must take its reference before the release below, which would otherwise destroy
    // the texture.
    setTexture(texture);
    const CCSize size = texture->getContentSize();
    setTextureRect(CCRect(0.0f, 0.0f, size.width, size.height));
    // The sprite holds the only reference now.
    texture->release();
    return true;
}

ccFontDefinition CCLabelTTF::_prepareTextDefinition(bool adjustForResolution)
{
    const float factor = adjustForResolution ? CCDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    ccFontDefinition definition;
    // The fraction is cut off after scaling: size 12.5 gives 12 at factor 1 and 25 at factor 2.
    definition.m_fontSize = static_cast<int>(m_fFontSize * factor);
    definition.m_fontName = getFontName();
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    // Dimensions of (0, 0) stay zero at any factor and so keep meaning a box as large as the text.
    definition.m_dimensions = CCSize(m_tDimensions.width * factor, m_tDimensions.height * factor);

    definition.m_stroke.m_strokeEnabled = m_strokeEnabled;
    // When the stroke is off its colour and size keep the definition's defaults; the shadow below
    // is handled alike.
    if (m_strokeEnabled) {
        definition.m_stroke.m_strokeColor = m_strokeColor;
        definition.m_stroke.m_strokeSize = m_strokeSize * factor;
    }
    definition.m_shadow.m_shadowEnabled = m_shadowEnabled;
    if (m_shadowEnabled) {
        definition.m_shadow.m_shadowBlur = m_shadowBlur;
        definition.m_shadow.m_shadowOpacity = m_shadowOpacity;
        definition.m_shadow.m_shadowOffset =
            CCSize(m_shadowOffset.width * factor, m_shadowOffset.height * factor);
    }
    definition.m_fontFillColor = m_textFillColor;
    return definition;
}
