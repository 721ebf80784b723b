#include "support/ScreenCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/math/CCAffineTransform.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCQuadQueue.h"
#include "platform/CCGL.h"
#include "platform/linux/CCFreeTypeFont.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"
#include "scene/CCSprite.h"
#include "scene/extensions/CCScrollView.h"
#include "scene/labels/CCLabelTTF.h"

// Named, not anonymous: unity batches join this file with others.
namespace screen_check {

constexpr double kMinimumContrast = 3.0;
// Rounding of positions and glyph edges.
constexpr float kSlack = 1.0f;

CCLabelTTF* asLabel(CCNode* node)
{
    return dynamic_cast<CCLabelTTF*>(node);
}

// A shadow or outline copy follows its label and is judged with it.
bool isLabelCopy(CCNode* node)
{
    return asLabel(node) != nullptr && asLabel(node->getParent()) != nullptr;
}

std::string where(const CCRect& rect)
{
    std::ostringstream out;
    out << " at (" << std::lround(rect.getMinX()) << ", " << std::lround(rect.getMinY()) << ") size "
        << std::lround(rect.size.width) << " x " << std::lround(rect.size.height);
    return out.str();
}

std::string describe(CCNode* node)
{
    std::ostringstream out;
    out << className(node) << " tag " << node->getTag();
    if (CCLabelTTF* label = asLabel(node)) out << " \"" << label->getString() << "\"";
    return out.str();
}

CCRect worldRect(CCNode* node)
{
    const CCSize size = node->getContentSize();
    return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
}

bool contains(const CCRect& outer, const CCRect& inner)
{
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool overlaps(const CCRect& a, const CCRect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

CCRect intersection(const CCRect& a, const CCRect& b)
{
    const float x = std::max(a.getMinX(), b.getMinX());
    const float y = std::max(a.getMinY(), b.getMinY());
    const float xx = std::min(a.getMaxX(), b.getMaxX());
    const float yy = std::min(a.getMaxY(), b.getMaxY());
    return xx > x && yy > y ? CCRect(x, y, xx - x, yy - y) : CCRect(0, 0, 0, 0);
}

bool isVisibleOnStage(CCNode* node)
{
    for (CCNode* at = node; at != nullptr; at = at->getParent()) {
        if (!at->isVisible()) return false;
    }
    return true;
}

bool isBelow(CCNode* node, CCNode* ancestor)
{
    for (CCNode* at = node; at != nullptr; at = at->getParent()) {
        if (at == ancestor) return true;
    }
    return false;
}

// A node as drawn: in the order of the draw, with the clip its scroll view puts on it.
struct Drawn
{
    CCNode* node;
    CCRect rect;
    // The scroll view clipping it, or null.
    CCScrollView* scroll;
    CCRect clip;
    // Below a node larger than the window (a map that scrolls under the window).
    bool onMap;
};

class Walker
{
public:
    explicit Walker(const CCSize& window) : m_window(0, 0, window.width, window.height) {}

    void walk(CCNode* node, CCScrollView* scroll, CCRect clip, bool onMap)
    {
        if (!node->isVisible()) return;
        node->sortAllChildren();
        if (auto* view = dynamic_cast<CCScrollView*>(node); view != nullptr && view->isClippingToBounds()) {
            const CCSize size = view->getViewSize();
            const CCRect rect =
                CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), view->nodeToWorldTransform());
            clip = scroll != nullptr ? intersection(clip, rect) : rect;
            scroll = view;
            onMap = false;
        }
        const CCRect rect = worldRect(node);
        const bool larger = rect.size.width > m_window.size.width + kSlack ||
                            rect.size.height > m_window.size.height + kSlack;
        CCArray* children = node->getChildren();
        unsigned int i = 0;
        for (; children != nullptr && i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (child->getZOrder() >= 0) break;
            walk(child, scroll, clip, onMap || larger);
        }
        drawn.push_back(Drawn{node, rect, scroll, clip, onMap});
        for (; children != nullptr && i < children->count(); ++i)
            walk(static_cast<CCNode*>(children->objectAtIndex(i)), scroll, clip, onMap || larger);
    }

    std::vector<Drawn> drawn;

private:
    CCRect m_window;
};

// Whether the node puts pixels on the screen itself (not only through its children).
bool drawsPicture(CCNode* node)
{
    auto* sprite = dynamic_cast<CCSprite*>(node);
    if (sprite == nullptr || sprite->getTexture() == nullptr) return false;
    if (sprite->getDisplayedOpacity() == 0) return false;
    const CCSize size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    if (CCLabelTTF* label = asLabel(node)) return label->getString()[0] != '\0';
    return true;
}

// The rule for nodes out of the window or their clip.
void checkPlacement(const Drawn& item, const CCRect& window, std::vector<std::string>& faults,
                    const std::string& screen)
{
    if (!drawsPicture(item.node) || isLabelCopy(item.node)) return;
    const CCRect& rect = item.rect;
    // Backgrounds and dim layers cover the whole window; a map scrolls under it.
    if (item.onMap || contains(rect, window)) return;
    if (item.scroll != nullptr) {
        // Scrolled out of the view: not drawn at all. Along the scrolling a row may be cut by
        // the clip; across it, nothing may stick out.
        if (!overlaps(rect, item.clip)) return;
        const CCScrollViewDirection direction = item.scroll->getDirection();
        const bool alongX = direction == kCCScrollViewDirectionHorizontal || direction == kCCScrollViewDirectionBoth;
        const bool alongY = direction == kCCScrollViewDirectionVertical || direction == kCCScrollViewDirectionBoth;
        const bool outX = rect.getMinX() < item.clip.getMinX() - kSlack || rect.getMaxX() > item.clip.getMaxX() + kSlack;
        const bool outY = rect.getMinY() < item.clip.getMinY() - kSlack || rect.getMaxY() > item.clip.getMaxY() + kSlack;
        if ((outX && !alongX) || (outY && !alongY))
            faults.push_back(screen + ": " + describe(item.node) + ": outside its scroll view's clip" + where(rect));
        return;
    }
    if (!contains(window, rect))
        faults.push_back(screen + ": " + describe(item.node) + ": outside the window" + where(rect));
}

bool hasWideCharacters(const std::string& text)
{
    // CJK text breaks between any two characters, so it has no words to measure.
    for (unsigned char c : text) {
        if (c >= 0xE3) return true;
    }
    return false;
}

// The rule for texts that do not fit their box.
void checkTextFits(CCLabelTTF* label, std::vector<std::string>& faults, const std::string& screen)
{
    const CCSize box = label->getDimensions();
    const std::string text = label->getString();
    if (box.width <= 0 || text.empty()) return;
    const float factor = CCDirector::sharedDirector()->getContentScaleFactor();
    const int pixelSize = static_cast<int>(label->getFontSize() * factor);
    std::string name = label->getFontName();
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    std::unique_ptr<CCFreeTypeFont> font = CCFreeTypeFont::fontWithName(name.c_str(), pixelSize);
    if (!font) font = CCFreeTypeFont::systemFontOfSize(pixelSize);
    if (!font) return;
    const float width = box.width * factor;
    const float height = box.height * factor;
    if (!hasWideCharacters(text)) {
        std::string word;
        std::istringstream words(text);
        while (words >> word) {
            if (font->sizeWithFont(word, CCSize(0, 0)).width > width + kSlack) {
                faults.push_back(screen + ": " + describe(label) + ": text wider than its box");
                return;
            }
        }
    }
    if (height > 0 && calculateStringSize(text.c_str(), font.get(), CCSize(width, 0)).height > height + kSlack)
        faults.push_back(screen + ": " + describe(label) + ": text taller than its box");
}

// Pixels of the window in the rectangle of design points, read after drawing the scene. The draw
// is scissored to the rectangle: software GL fills only those pixels, which match a whole frame's.
class Frame
{
public:
    explicit Frame(const CCRect& points)
    {
        CCDirector* director = CCDirector::sharedDirector();
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        const CCSize window = director->getWinSize();
        const float sx = static_cast<float>(m_viewport[2]) / window.width;
        const float sy = static_cast<float>(m_viewport[3]) / window.height;
        x = m_viewport[0] + static_cast<int>(std::floor(points.getMinX() * sx));
        y = m_viewport[1] + static_cast<int>(std::floor(points.getMinY() * sy));
        w = std::max(0, m_viewport[0] + static_cast<int>(std::ceil(points.getMaxX() * sx)) - x);
        h = std::max(0, m_viewport[1] + static_cast<int>(std::ceil(points.getMaxY() * sy)) - y);
    }

    // Into the buffer, which keeps its memory from one draw to the next.
    void draw(std::vector<unsigned char>& pixels) const
    {
        // The scene's own clips are cut with this box and converted in points, which may round a
        // pixel off their edge: the margin keeps that outside what is read.
        constexpr int kMargin = 2;
        const int left = std::max(m_viewport[0], x - kMargin);
        const int bottom = std::max(m_viewport[1], y - kMargin);
        const int right = std::min(m_viewport[0] + m_viewport[2], x + w + kMargin);
        const int top = std::min(m_viewport[1] + m_viewport[3], y + h + kMargin);
        CCQuadQueue::flush();
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        kmGLPushMatrix();
        if (CCNode* scene = CCDirector::sharedDirector()->getRunningScene()) scene->visit();
        kmGLPopMatrix();
        CCQuadQueue::flush();
        glDisable(GL_SCISSOR_TEST);
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (!pixels.empty()) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
    }

    int x = 0, y = 0, w = 0, h = 0;

private:
    GLint m_viewport[4] = {0, 0, 0, 0};
};

double channel(unsigned char value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const unsigned char rgb[3])
{
    return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
}

class LabelCheck
{
public:
    LabelCheck(const std::string& screen, std::vector<std::string>& faults) : m_screen(screen), m_faults(faults) {}

    // The label drawn at the index, against everything drawn after it.
    void run(const std::vector<Drawn>& drawn, size_t index, const CCRect& window)
    {
        const Drawn& item = drawn[index];
        CCLabelTTF* label = asLabel(item.node);
        if (label == nullptr || isLabelCopy(label) || !drawsPicture(label)) return;
        const std::string text = label->getString();
        if (text.find_first_not_of(" \n") == std::string::npos) return;
        CCRect area = intersection(item.rect, window);
        if (item.scroll != nullptr) area = intersection(area, item.clip);
        if (area.size.width <= 0 || area.size.height <= 0) return;
        const Frame frame(area);
        if (frame.w <= 0 || frame.h <= 0) return;
        glyphPixels(label, frame, m_glyphs);
        const std::vector<size_t>& glyphs = m_glyphs;

        // Images drawn later over the label's box.
        std::vector<CCNode*> above;
        for (size_t i = index + 1; i < drawn.size(); ++i) {
            const Drawn& later = drawn[i];
            if (!drawsPicture(later.node) || asLabel(later.node) != nullptr || isBelow(later.node, label)) continue;
            if (overlaps(later.rect, area)) above.push_back(later.node);
        }
        if (!above.empty()) checkCovered(label, above, frame, glyphs.size());
        if (!glyphs.empty()) checkContrast(label, frame, glyphs);
    }

private:
    // The pixels where the label's own colour shows: drawn white and drawn black, they differ.
    void glyphPixels(CCLabelTTF* label, const Frame& frame, std::vector<size_t>& glyphs)
    {
        const ccColor3B colour = label->getColor();
        label->setColor(ccColor3B{255, 255, 255});
        frame.draw(m_white);
        label->setColor(ccColor3B{0, 0, 0});
        frame.draw(m_black);
        label->setColor(colour);
        glyphs.clear();
        for (size_t i = 0; i + 3 < m_white.size(); i += 4) {
            int difference = 0;
            for (size_t c = 0; c < 3; ++c) difference += std::abs(int(m_white[i + c]) - int(m_black[i + c]));
            // Mostly covered by the glyph: edges blend with what is under them.
            if (difference >= 3 * 160) glyphs.push_back(i);
        }
    }

    void checkCovered(CCLabelTTF* label, const std::vector<CCNode*>& above, const Frame& frame, size_t shown)
    {
        auto withHidden = [&](const std::vector<CCNode*>& nodes) {
            for (CCNode* node : nodes) node->setVisible(false);
            glyphPixels(label, frame, m_uncovered);
            const size_t count = m_uncovered.size();
            for (CCNode* node : nodes) node->setVisible(true);
            return count;
        };
        auto hides = [&](size_t uncovered) { return uncovered > shown + std::max<size_t>(3, uncovered / 10); };
        if (!hides(withHidden(above))) return;
        for (CCNode* node : above) {
            if (hides(withHidden({node})))
                m_faults.push_back(m_screen + ": " + describe(label) + ": covered by " + describe(node));
        }
    }

    void checkContrast(CCLabelTTF* label, const Frame& frame, const std::vector<size_t>& glyphs)
    {
        label->setVisible(false);
        frame.draw(m_under);
        const std::vector<unsigned char>& under = m_under;
        label->setVisible(true);
        const ccColor3B colour = label->getDisplayedColor();
        const unsigned char text[3] = {colour.r, colour.g, colour.b};
        std::vector<double> ratios;
        ratios.reserve(glyphs.size());
        for (size_t i : glyphs) ratios.push_back(contrastRatio(text, &under[i]));
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
        const double median = ratios[ratios.size() / 2];
        if (median < kMinimumContrast) {
            std::ostringstream rule;
            rule.precision(2);
            rule << std::fixed << "contrast " << median << " : 1 against what is under it";
            m_faults.push_back(m_screen + ": " + describe(label) + ": " + rule.str());
        }
    }

    const std::string& m_screen;
    std::vector<std::string>& m_faults;
    // Reused from label to label.
    std::vector<unsigned char> m_white, m_black, m_under;
    std::vector<size_t> m_glyphs, m_uncovered;
};

}  // namespace screen_check

std::string className(const CCNode* node)
{
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

double contrastRatio(const unsigned char a[3], const unsigned char b[3])
{
    const double la = screen_check::luminance(a);
    const double lb = screen_check::luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> checkScreen(const std::string& screen, CCNode* root)
{
    std::vector<std::string> faults;
    CCDirector* director = CCDirector::sharedDirector();
    if (root == nullptr || director->getRunningScene() == nullptr || !screen_check::isVisibleOnStage(root))
        return faults;
    const CCSize size = director->getWinSize();
    const CCRect window(0, 0, size.width, size.height);
    screen_check::Walker walker(size);
    walker.walk(root, nullptr, CCRect(0, 0, 0, 0), false);
    screen_check::LabelCheck labels(screen, faults);
    for (size_t i = 0; i < walker.drawn.size(); ++i) {
        const screen_check::Drawn& item = walker.drawn[i];
        screen_check::checkPlacement(item, window, faults, screen);
        CCLabelTTF* label = screen_check::asLabel(item.node);
        if (label != nullptr && !screen_check::isLabelCopy(label)) screen_check::checkTextFits(label, faults, screen);
        labels.run(walker.drawn, i, window);
    }
    // The framebuffer holds an ordinary frame again, for tests that read it next.
    std::vector<unsigned char> pixels;
    screen_check::Frame(window).draw(pixels);
    return faults;
}
