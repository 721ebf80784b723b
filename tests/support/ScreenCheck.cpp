#include "support/ScreenCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "core/CCActionManager.h"
#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/math/CCAffineTransform.h"
#include "core/shaders/CCQuadQueue.h"
#include "platform/CCGL.h"
#include "platform/linux/CCFreeTypeFont.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"
#include "scene/CCSprite.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/extensions/CCScrollView.h"
#include "scene/particles/CCParticleSystem.h"
#include "scene/labels/CCLabelTTF.h"
#include "support/GLTestContext.h"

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

CCRect bounds(const CCRect& a, const CCRect& b)
{
    const float x = std::min(a.getMinX(), b.getMinX());
    const float y = std::min(a.getMinY(), b.getMinY());
    return CCRect(x, y, std::max(a.getMaxX(), b.getMaxX()) - x, std::max(a.getMaxY(), b.getMaxY()) - y);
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
    // Carried by an action that ends (a blow, a shard, a pop): where it is now is a moment of its
    // flight, not its place.
    bool moving;
    // Its subtree in the draw order: drawn[begin] to drawn[end - 1], this node among them.
    size_t begin;
    size_t end;
};

class Walker
{
public:
    Walker(const CCSize& window, CCNode* root) : m_window(0, 0, window.width, window.height), m_root(root) {}

    void walk(CCNode* node, CCScrollView* scroll, CCRect clip, bool onMap, bool moving = false)
    {
        if (!node->isVisible()) return;
        // The screen itself has come to rest before it is looked at; only what moves on it counts.
        if (!moving && node != m_root) moving = runsAnEndingAction(node);
        node->sortAllChildren();
        if (auto* view = dynamic_cast<CCScrollView*>(node); view != nullptr && view->isClippingToBounds()) {
            const CCSize size = view->getViewSize();
            const CCRect rect =
                CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), view->nodeToWorldTransform());
            clip = scroll != nullptr ? intersection(clip, rect) : rect;
            scroll = view;
            onMap = false;
        }
        const size_t begin = drawn.size();
        const CCRect rect = worldRect(node);
        const bool larger = rect.size.width > m_window.size.width + kSlack ||
                            rect.size.height > m_window.size.height + kSlack;
        CCArray* children = node->getChildren();
        unsigned int i = 0;
        for (; children != nullptr && i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (child->getZOrder() >= 0) break;
            walk(child, scroll, clip, onMap || larger, moving);
        }
        const size_t self = drawn.size();
        drawn.push_back(Drawn{node, rect, scroll, clip, onMap, moving, begin, 0});
        for (; children != nullptr && i < children->count(); ++i)
            walk(static_cast<CCNode*>(children->objectAtIndex(i)), scroll, clip, onMap || larger, moving);
        drawn[self].end = drawn.size();
    }

    std::vector<Drawn> drawn;

private:
    // An untagged action that is not a loop: one that will leave the node somewhere else.
    static bool runsAnEndingAction(CCNode* node)
    {
        CCAction* action = CCDirector::sharedDirector()->getActionManager()->getActionByTag(-1, node);
        return action != nullptr && dynamic_cast<CCRepeatForever*>(action) == nullptr;
    }

    CCRect m_window;
    CCNode* m_root;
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
    if (!drawsPicture(item.node) || isLabelCopy(item.node) || item.moving) return;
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

// How design points map to pixels of the window.
struct Viewport
{
    static Viewport current()
    {
        Viewport view;
        glGetIntegerv(GL_VIEWPORT, view.box);
        const CCSize window = CCDirector::sharedDirector()->getWinSize();
        view.sx = static_cast<float>(view.box[2]) / window.width;
        view.sy = static_cast<float>(view.box[3]) / window.height;
        return view;
    }

    GLint box[4] = {0, 0, 0, 0};
    float sx = 1;
    float sy = 1;
};

// Pixels of the window in the rectangle of design points, read after drawing the scene. The draw
// is scissored to the rectangle: software GL fills only those pixels, which match a whole frame's.
class Frame
{
public:
    Frame(const CCRect& points, const Viewport& view) : m_viewport(view)
    {
        x = view.box[0] + static_cast<int>(std::floor(points.getMinX() * view.sx));
        y = view.box[1] + static_cast<int>(std::floor(points.getMinY() * view.sy));
        w = std::max(0, view.box[0] + static_cast<int>(std::ceil(points.getMaxX() * view.sx)) - x);
        h = std::max(0, view.box[1] + static_cast<int>(std::ceil(points.getMaxY() * view.sy)) - y);
    }

    bool empty() const { return w <= 0 || h <= 0; }

    // The smallest frame holding both.
    Frame joined(const Frame& other) const
    {
        if (empty()) return other;
        if (other.empty()) return *this;
        Frame both = *this;
        both.x = std::min(x, other.x);
        both.y = std::min(y, other.y);
        both.w = std::max(x + w, other.x + other.w) - both.x;
        both.h = std::max(y + h, other.y + other.h) - both.y;
        return both;
    }

    // Whether the two share a pixel.
    bool meets(const Frame& other) const
    {
        return !empty() && !other.empty() && x < other.x + other.w && other.x < x + w && y < other.y + other.h &&
               other.y < y + h;
    }

    // Into the buffer, which keeps its memory from one draw to the next.
    void draw(std::vector<unsigned char>& pixels) const
    {
        // The scene's own clips are cut with this box and converted in points, which may round a
        // pixel off their edge: the margin keeps that outside what is read.
        constexpr int kMargin = 2;
        const GLint* box = m_viewport.box;
        const int left = std::max(box[0], x - kMargin);
        const int bottom = std::max(box[1], y - kMargin);
        const int right = std::min(box[0] + box[2], x + w + kMargin);
        const int top = std::min(box[1] + box[3], y + h + kMargin);
        CCQuadQueue::flush();
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, bottom, std::max(0, right - left), std::max(0, top - bottom));
        GLTestContext::drawRunningScene();
        glDisable(GL_SCISSOR_TEST);
        pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (!pixels.empty()) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }
    }

    // Calls the function with the offset of each of this frame's pixels in the pixels of the
    // larger frame.
    template <typename Visit>
    void eachPixelIn(const Frame& outer, Visit visit) const
    {
        const int left = std::max(x, outer.x), right = std::min(x + w, outer.x + outer.w);
        const int bottom = std::max(y, outer.y), top = std::min(y + h, outer.y + outer.h);
        for (int row = bottom; row < top; ++row) {
            for (int column = left; column < right; ++column)
                visit((static_cast<size_t>(row - outer.y) * static_cast<size_t>(outer.w) +
                       static_cast<size_t>(column - outer.x)) *
                      4);
        }
    }

    int x = 0, y = 0, w = 0, h = 0;

private:
    Viewport m_viewport;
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

// Where the item's own drawing may put pixels: its box, or anywhere for particles.
CCRect reachOf(const Drawn& item, const CCRect& window)
{
    return dynamic_cast<CCParticleSystem*>(item.node) != nullptr ? window : item.rect;
}

// Mostly covered by the glyph when the label is drawn white and black: edges blend with what is
// under them.
bool isGlyph(const unsigned char* white, const unsigned char* black)
{
    int difference = 0;
    for (size_t c = 0; c < 3; ++c) difference += std::abs(int(white[c]) - int(black[c]));
    return difference >= 3 * 160;
}

// One of the buffers the check reads pixels into, kept for the life of the process.
std::vector<unsigned char>& pixelBuffer(size_t which)
{
    static std::vector<unsigned char>* const buffers = new std::vector<unsigned char>[3];
    return buffers[which];
}

// A label judged by its pixels.
struct Subject
{
    size_t index;
    CCLabelTTF* label;
    Frame frame;
    // Where the label and everything below it in the tree put pixels.
    Frame reach;
    // Images drawn after it over its box (by index), and the items hiding them takes away.
    std::vector<size_t> above;
    std::vector<bool> hiddenWithAbove;
    // Pixels where its own colour shows, as offsets into the pixels of its round's box.
    std::vector<size_t> glyphs;
    size_t uncovered = 0;
    double contrast = 0;
};

// Judges the labels from a few draws of the whole window. Labels far enough apart not to touch
// each other's pixels are changed together in one draw (drawn white, drawn black, hidden), which
// reads for each what drawing it alone would; labels that overlap go to later rounds.
class LabelCheck
{
public:
    LabelCheck(const std::string& screen, std::vector<std::string>& faults, const std::vector<Drawn>& drawn,
               const CCRect& window)
        : m_screen(screen), m_faults(faults), m_drawn(drawn), m_windowRect(window), m_view(Viewport::current()),
          m_subjectAt(drawn.size(), kNone)
    {
        for (size_t i = 0; i < drawn.size(); ++i) collect(i);
    }

    void measure()
    {
        std::vector<Subject*> all;
        for (Subject& subject : m_subjects) all.push_back(&subject);
        for (const std::vector<Subject*>& round : rounds(all, [&](const std::vector<Subject*>& round, Subject* s) {
                 return apartFromAll(round, *s);
             })) {
            measureShown(round);
        }
        std::vector<Subject*> covered;
        for (Subject* subject : all) {
            if (!subject->above.empty()) covered.push_back(subject);
        }
        for (const std::vector<Subject*>& round : rounds(covered, [&](const std::vector<Subject*>& round, Subject* s) {
                 return coverableWith(round, *s);
             })) {
            measureUncovered(round);
        }
    }

    // The faults of the label drawn at the index, if it is one judged.
    void report(size_t index)
    {
        if (m_subjectAt[index] == kNone) return;
        Subject& subject = m_subjects[m_subjectAt[index]];
        if (!subject.above.empty()) reportCovered(subject);
        if (!subject.glyphs.empty() && subject.contrast < kMinimumContrast) {
            std::ostringstream rule;
            rule.precision(2);
            rule << std::fixed << "contrast " << subject.contrast << " : 1 against what is under it";
            m_faults.push_back(m_screen + ": " + describe(subject.label) + ": " + rule.str());
        }
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    void collect(size_t index)
    {
        const Drawn& item = m_drawn[index];
        CCLabelTTF* label = asLabel(item.node);
        if (label == nullptr || isLabelCopy(label) || !drawsPicture(label)) return;
        const std::string text = label->getString();
        if (text.find_first_not_of(" \n") == std::string::npos) return;
        CCRect area = intersection(item.rect, m_windowRect);
        if (item.scroll != nullptr) area = intersection(area, item.clip);
        if (area.size.width <= 0 || area.size.height <= 0) return;
        const Frame frame(area, m_view);
        if (frame.empty()) return;
        CCRect reach = item.rect;
        for (size_t i = item.begin; i < item.end; ++i) reach = bounds(reach, reachOf(m_drawn[i], m_windowRect));
        Subject subject{index, label, frame, Frame(reach, m_view), {}, {}, {}, 0, 0};
        for (size_t i = index + 1; i < m_drawn.size(); ++i) {
            const Drawn& later = m_drawn[i];
            if (!drawsPicture(later.node) || asLabel(later.node) != nullptr || isBelow(later.node, label)) continue;
            // The map scrolls under what stands above it (the HUD, a list slid out): where its
            // names fall under those is the player's scrolling, not the layout.
            if (item.onMap && !later.onMap) continue;
            if (overlaps(later.rect, area)) subject.above.push_back(i);
        }
        if (!subject.above.empty()) {
            subject.hiddenWithAbove.assign(m_drawn.size(), false);
            for (size_t i : subject.above) {
                for (size_t j = m_drawn[i].begin; j < m_drawn[i].end; ++j) subject.hiddenWithAbove[j] = true;
            }
        }
        m_subjectAt[index] = m_subjects.size();
        m_subjects.push_back(std::move(subject));
    }

    // A draw of the scene costs about what filling this many pixels of its box does (software GL
    // under the sanitizers): a box grown by more costs more than a round of its own.
    static constexpr long kPixelsPerDraw = 64 * 1024;

    static long area(const Frame& frame) { return frame.empty() ? 0 : long(frame.w) * long(frame.h); }

    // The subjects in rounds, each joining the round it fits whose box it grows least; every round
    // fills its whole box, so rounds of labels far apart would fill the window between them.
    template <typename Fits>
    static std::vector<std::vector<Subject*>> rounds(const std::vector<Subject*>& subjects, Fits fits)
    {
        std::vector<std::vector<Subject*>> found;
        std::vector<Frame> boxes;
        for (Subject* subject : subjects) {
            size_t best = found.size();
            long leastGrowth = kPixelsPerDraw;
            for (size_t r = 0; r < found.size(); ++r) {
                if (!fits(found[r], subject)) continue;
                const long growth = area(boxes[r].joined(subject->frame)) - area(boxes[r]) - area(subject->frame);
                if (growth <= leastGrowth) {
                    best = r;
                    leastGrowth = growth;
                }
            }
            if (best == found.size()) {
                found.push_back({subject});
                boxes.push_back(subject->frame);
            } else {
                found[best].push_back(subject);
                boxes[best] = boxes[best].joined(subject->frame);
            }
        }
        return found;
    }

    // Neither changes a pixel of the other's box when drawn in another colour or hidden.
    static bool apartFromAll(const std::vector<Subject*>& round, const Subject& subject)
    {
        return std::none_of(round.begin(), round.end(), [&](const Subject* other) {
            return other->reach.meets(subject.frame) || subject.reach.meets(other->frame);
        });
    }

    // Hiding the images above every label of the round, the label added, changes for no label of
    // the round what hiding only its own would: it hides none of them, nor anything drawn over them.
    bool coverableWith(const std::vector<Subject*>& round, const Subject& subject) const
    {
        if (!apartFromAll(round, subject)) return false;
        std::vector<bool> hidden = subject.hiddenWithAbove;
        for (const Subject* other : round) {
            for (size_t i = 0; i < hidden.size(); ++i) hidden[i] = hidden[i] || other->hiddenWithAbove[i];
        }
        if (!unchangedBy(hidden, subject)) return false;
        return std::all_of(round.begin(), round.end(), [&](const Subject* other) { return unchangedBy(hidden, *other); });
    }

    bool unchangedBy(const std::vector<bool>& hidden, const Subject& subject) const
    {
        for (size_t i = 0; i < hidden.size(); ++i) {
            if (!hidden[i] || subject.hiddenWithAbove[i]) continue;
            if (i == subject.index) return false;
            // Hidden below the label, it only changes what the label blends with.
            if (i > subject.index && Frame(reachOf(m_drawn[i], m_windowRect), m_view).meets(subject.frame))
                return false;
        }
        return true;
    }

    // Where the round's labels are: all its draws fill and read only these pixels.
    Frame boxOf(const std::vector<Subject*>& round) const
    {
        Frame box = round.front()->frame;
        for (const Subject* subject : round) box = box.joined(subject->frame);
        return box;
    }

    // The round's box drawn with its labels in the colour (hidden without one) and the nodes
    // hidden.
    void drawRound(const std::vector<Subject*>& round, const Frame& box, const ccColor3B* colour,
                   const std::vector<CCNode*>& hidden, std::vector<unsigned char>& pixels)
    {
        std::vector<ccColor3B> colours;
        colours.reserve(round.size());
        for (Subject* subject : round) {
            colours.push_back(subject->label->getColor());
            if (colour != nullptr) {
                subject->label->setColor(*colour);
            } else {
                subject->label->setVisible(false);
            }
        }
        for (CCNode* node : hidden) node->setVisible(false);
        box.draw(pixels);
        for (CCNode* node : hidden) node->setVisible(true);
        for (size_t i = 0; i < round.size(); ++i) {
            round[i]->label->setColor(colours[i]);
            round[i]->label->setVisible(true);
        }
    }

    void drawWhiteAndBlack(const std::vector<Subject*>& round, const Frame& box, const std::vector<CCNode*>& hidden)
    {
        const ccColor3B white{255, 255, 255};
        const ccColor3B black{0, 0, 0};
        drawRound(round, box, &white, hidden, m_white);
        drawRound(round, box, &black, hidden, m_black);
    }

    void measureShown(const std::vector<Subject*>& round)
    {
        const Frame box = boxOf(round);
        drawWhiteAndBlack(round, box, {});
        drawRound(round, box, nullptr, {}, m_under);
        for (Subject* subject : round) {
            subject->glyphs.clear();
            subject->frame.eachPixelIn(box, [&](size_t i) {
                if (isGlyph(&m_white[i], &m_black[i])) subject->glyphs.push_back(i);
            });
            if (subject->glyphs.empty()) continue;
            const ccColor3B colour = subject->label->getDisplayedColor();
            const unsigned char text[3] = {colour.r, colour.g, colour.b};
            std::vector<double> ratios;
            ratios.reserve(subject->glyphs.size());
            for (size_t i : subject->glyphs) ratios.push_back(contrastRatio(text, &m_under[i]));
            std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
            subject->contrast = ratios[ratios.size() / 2];
        }
    }

    void measureUncovered(const std::vector<Subject*>& round)
    {
        std::vector<CCNode*> hidden;
        for (const Subject* subject : round) {
            for (size_t i : subject->above) hidden.push_back(m_drawn[i].node);
        }
        std::sort(hidden.begin(), hidden.end());
        hidden.erase(std::unique(hidden.begin(), hidden.end()), hidden.end());
        const Frame box = boxOf(round);
        drawWhiteAndBlack(round, box, hidden);
        for (Subject* subject : round) {
            subject->uncovered = 0;
            subject->frame.eachPixelIn(box, [&](size_t i) {
                if (isGlyph(&m_white[i], &m_black[i])) ++subject->uncovered;
            });
        }
    }

    // Only on a fault: which of the images hides the text, each drawn away alone in the label's box.
    void reportCovered(const Subject& subject)
    {
        const size_t shown = subject.glyphs.size();
        auto hides = [&](size_t uncovered) { return uncovered > shown + std::max<size_t>(3, uncovered / 10); };
        if (!hides(subject.uncovered)) return;
        for (size_t i : subject.above) {
            CCNode* node = m_drawn[i].node;
            node->setVisible(false);
            const ccColor3B colour = subject.label->getColor();
            subject.label->setColor(ccColor3B{255, 255, 255});
            subject.frame.draw(m_white);
            subject.label->setColor(ccColor3B{0, 0, 0});
            subject.frame.draw(m_black);
            subject.label->setColor(colour);
            node->setVisible(true);
            size_t uncovered = 0;
            for (size_t p = 0; p + 3 < m_white.size(); p += 4) {
                if (isGlyph(&m_white[p], &m_black[p])) ++uncovered;
            }
            if (hides(uncovered))
                m_faults.push_back(m_screen + ": " + describe(subject.label) + ": covered by " + describe(node));
        }
    }

    const std::string& m_screen;
    std::vector<std::string>& m_faults;
    const std::vector<Drawn>& m_drawn;
    CCRect m_windowRect;
    Viewport m_view;
    std::vector<Subject> m_subjects;
    std::vector<size_t> m_subjectAt;
    // Kept from check to check: a window's pixels are megabytes, which the sanitizers' allocator
    // maps afresh and fills for each new buffer.
    std::vector<unsigned char>& m_white = pixelBuffer(0);
    std::vector<unsigned char>& m_black = pixelBuffer(1);
    std::vector<unsigned char>& m_under = pixelBuffer(2);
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
    screen_check::Walker walker(size, root);
    walker.walk(root, nullptr, CCRect(0, 0, 0, 0), false);
    screen_check::LabelCheck labels(screen, faults, walker.drawn, window);
    labels.measure();
    for (size_t i = 0; i < walker.drawn.size(); ++i) {
        const screen_check::Drawn& item = walker.drawn[i];
        screen_check::checkPlacement(item, window, faults, screen);
        CCLabelTTF* label = screen_check::asLabel(item.node);
        if (label != nullptr && !screen_check::isLabelCopy(label)) screen_check::checkTextFits(label, faults, screen);
        labels.report(i);
    }
    // The window holds the labels drawn white and black: whatever reads it next sees an ordinary
    // frame again.
    GLTestContext::redrawBeforeNextRead();
    return faults;
}
