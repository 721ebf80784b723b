/*
 * Builds a message box and runs its opening and closing animations. buildContent places panel,
 * text, divider and buttons in fractions of the layer and hands the buttons back through the
 * array. close starts the shrinking and returns at once; onCloseFinished reports the answer and
 * removes the box when that animation has ended.
 */
#include "framework/ui/BrennmarMessageLayer.h"

#include "core/CCArray.h"
#include "framework/FrameworkHooks.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "scene/CCLayerColor.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCSequence.h"

namespace {

const ccColor3B kTextColour{116, 100, 84};
const ccColor3B kButtonTextColour{255, 204, 17};
constexpr float kButtonY = 0.34925f;
constexpr float kButtonHeight = 0.09f;

// A button of the box with its label over it, on the menu's level.
CCMenuItem* addButton(MIMessageLayer* box, float x, float width, const char* text)
{
    // Button and label share one rectangle, so the text lies over the image. The button gets no
    // target or handler here; it is only returned for the array.
    const CCRect rect(x, kButtonY, width, kButtonHeight);
    MIMenuItemImage* button =
        MIMenuItemImage::create("bg_button_7.png", "bg_button_7.png", rect, box, nullptr, nullptr);
    MILabelTTF* label = MILabelTTF::create(text, 0.045f, rect, box, 0, 1, 1);
    label->setColor(kButtonTextColour);
    box->addChild(label, 1);
    return button;
}

}  // namespace

bool BrennmarMessageLayer::buildContent(CCArray* buttons, const char* text, int mode, int /*extra*/,
                                        CCObject* /*userData*/, int /*tag*/)
{
    // Width follows from the image's proportions at the chosen height; text and divider then scale
    // with the panel.
    const float panelWidth = imageWidthRatio("bg_popup_13.png", 0.45f, this);
    const float buttonWidth = imageWidthRatio("bg_button_7.png", kButtonHeight, this);
    MISprite::create("bg_popup_13.png", CCRect(0.5f, 0.5f, panelWidth, 0.45f), this, 1);
    MILabelTTF* label = MILabelTTF::create(
        text, 0.0421875f, CCRect(0.5f, 0.561875f, 0.9f * panelWidth, 0.28125f), this, 1, 0, 1);
    label->setColor(kTextColour);
    // Three points high whatever the screen.
    const float height = getContentSize().height;
    // The height is a fraction of the layer's: 3 points of 600 give 0.005. A layer without height
    // gets 0 rather than a division by zero.
    MISprite::create("line_gray.png",
                     CCRect(0.5f, 0.40775f, 0.918f * panelWidth, height > 0 ? 3 / height : 0), this, 1);

    if (mode == 1) {
        // The gap between the buttons is a tenth of the panel. With a panel of 0.6 and buttons of
        // 0.2 the offset is 0.13, so the centres lie at 0.37 and 0.63. OK goes into the array
        // before cancel; a mode other than 0 or 1 adds no button.
        const float offset = 0.05f * panelWidth + buttonWidth / 2;
        buttons->addObject(addButton(this, 0.5f - offset, buttonWidth, FrameworkHooks::text("ok")));
        buttons->addObject(addButton(this, 0.5f + offset, buttonWidth, FrameworkHooks::text("cancel")));
    } else if (mode == 0) {
        buttons->addObject(addButton(this, 0.5f, buttonWidth, FrameworkHooks::text("ok")));
    }
    setClickSound("common_button_click.mp3");
    return true;
}

void BrennmarMessageLayer::playShowAnimation(bool /*returning*/)
{
    // Set before the action runs, so the box is not drawn at full size first.
    setScale(kPopStartScale);
    runAction(createPopInAction());
    CCLayerColor* dim = getDimLayer();
    if (dim != nullptr && dim->getParent() != nullptr) dim->getParent()->reorderChild(dim, getZOrder() - 1);
}

void BrennmarMessageLayer::close(int /*mode*/)
{
    runAction(CCSequence::create(createPopOutAction(),
                                 CCCallFunc::create(this, callfunc_selector(BrennmarMessageLayer::onCloseFinished)),
                                 nullptr));
}

void BrennmarMessageLayer::onCloseFinished()
{
    // Leaving the stage may drop the last reference before the answer is out.
    retain();
    // Reported while the box is still in its parent.
    reportResult();
    removeFromParentAndCleanup(true);
    release();
}
