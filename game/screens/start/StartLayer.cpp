/*
 * Puts up the title screen with its music and opens the first popup on it: the loading popup on
 * the first start of the process, the welcome popup after that. s_firstStart ties the steps
 * together: the constructor loads more on a first start, create also builds the scene, and
 * onEnterTransitionDidFinish picks the popup and then clears the flag. prefetchFirstPictures names
 * the same pictures ahead of time, so that they can be decoded early.
 */
#include "screens/start/StartLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CCLog.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MIResource.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "framework/StartupPhase.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/MITableView.h"
#include "screens/main/ScreenSeams.h"
#include "screens/start/LoadingPopupLayer.h"

namespace {

bool s_firstStart = true;

// Looks only in the texture cache and loads nothing; a picture that is not there counts as height
// 0.
float textureHeight(const char* image)
{
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
    return texture != nullptr ? static_cast<float>(texture->getPixelsHigh()) : 0;
}

// The title picture covers the layer with its aspect kept: its size as fractions of the layer.
CCSize pictureSize(CCNode* layer)
{
    // Tries the full width first. A 960x640 picture on a 1280x640 layer gives a height of 1.33, so
    // it overflows at top and bottom. On a 960x720 layer the height would be 0.89, so it takes the
    // full height instead and a width of 1.125.
    const float height = imageHeightRatio("bg_0.png", 1.0f, layer);
    if (height < 1.0f) return CCSize(imageWidthRatio("bg_0.png", 1.0f, layer), 1.0f);
    return CCSize(1.0f, height);
}

// The logo, centred at the scale of the title picture; empty without the picture.
CCRect logoRect(CCNode* layer)
{
    const float pictureTexture = textureHeight("bg_0.png");
    // Also keeps the division below from dividing by zero.
    if (pictureTexture <= 0) return CCRect();
    // The logo shrinks or grows with the title picture. For a picture 640 pixels high shown at
    // 1.25 and a logo of 160 pixels, the height is 1.25 * 160 / 640 = 0.3125.
    const float height = pictureSize(layer).height * textureHeight("logo.png") / pictureTexture;
    return CCRect(0.5f, 0.5f, imageWidthRatio("logo.png", height, layer), height);
}

// The pictures of the first start screen, with whether each stays loaded for good.
template <typename Visit>
void forEachFirstPicture(Visit&& visit)
{
    // The prefetch and the constructor both walk these lists through here, so the two name the
    // same pictures.
    for (const char* image : LoadingPopupLayer::kPictures) visit(image, false);
    for (const char* image : StartLayer::kResidentImages) visit(image, true);
}

}  // namespace

void StartLayer::prefetchFirstPictures()
{
    std::vector<std::string> names = {"bg_0.png", "logo.png"};
    forEachFirstPicture([&names](const char* image, bool) { names.emplace_back(image); });
    // Then the loading popup's resident art: the worker would idle until the popup asks for it.
    const std::vector<std::string> resident = LoadingPopupLayer::fixedResidentImages();
    names.insert(names.end(), resident.begin(), resident.end());
    CCTextureCache::sharedTextureCache()->prefetchImages(names);
}

bool StartLayer::isFirstStart()
{
    return s_firstStart;
}

void StartLayer::setFirstStart(bool first)
{
    s_firstStart = first;
}

StartLayer::StartLayer()
{
    setTag(kTag);
    setConcurrentLoginPromptSuppressed(true);
    setReloginSuppressed(true);
    addImageResource("bg_0.png", false);
    addImageResource("logo.png", false);
    addMusicResource("main_title.mp3", false);
    if (!s_firstStart) return;
    forEachFirstPicture([this](const char* image, bool resident) { addImageResource(image, resident); });
    // The loading popup shows its texts before the data caches load.
    queueResourceLoads(0);
    // Runs the queued loads at once. On a first start create calls init right after this
    // constructor, and init measures the title textures in the cache.
    MIResource::runPendingLoads();
    // A failed load is only logged, and the start goes on.
    if (!StringResCache::sharedStringResCache()->load()) CCLog("the string table did not load");
}

StartLayer* StartLayer::create()
{
    auto* layer = new StartLayer();
    // Only a first start gets its scene and its init here; a later layer is returned with init not
    // yet called.
    if (s_firstStart) {
        MIMainLayer::createSceneWithLayer(layer);
        layer->init();
    }
    layer->autorelease();
    return layer;
}

bool StartLayer::init()
{
    BrennmarMainLayer::init();
    const int language = Profile::sharedProfile()->getLanguage();
    // Languages 0 and 1 keep the normal text size, the others use kForeignFontScale. It is set
    // before this layer makes its first label.
    g_globalFontScale = language == 0 || language == 1 ? 1.0f : kForeignFontScale;
    // The mute setting goes in before the music starts, so a muted player does not hear its
    // opening.
    MI::sharedMI()->setBackgroundMusicPaused(Profile::sharedProfile()->isMusicMute());
    MI::sharedMI()->playBackgroundMusic("main_title.mp3", true);

    const CCSize picture = pictureSize(this);
    MISprite::create("bg_0.png", CCRect(0.5f, 0.5f, picture.width, picture.height), this, 1);
    const CCRect logo = logoRect(this);
    // The height is 0 when either texture is missing, and the screen then goes without a logo.
    if (logo.size.height > 0) MISprite::create("logo.png", logo, this, 1);
    MILabelTTF::create(kVersion, 0.045f, CCRect(0.5f, 0.0225f, 1.0f, 0), this, 1, 2, 1)->setColor(ccColor3B{255, 204, 17});
    return true;
}

void StartLayer::onEnterTransitionDidFinish()
{
    // Set before the popup is shown, so the click sounds are in place for its buttons and tables.
    MIMenu::defaultClickSound = "common_item_click.mp3";
    MITableView::setClickSound("common_item_click.mp3");
    BrennmarMainLayer::onEnterTransitionDidFinish();
    if (s_firstStart) StartupPhase::mark("start screen entered");
    showPopup(s_firstStart ? LoadingPopupLayer::create() : ScreenSeams::createWelcomePopup());
    // Cleared only after the popup has been chosen; any earlier and the loading popup would be
    // skipped.
    s_firstStart = false;
}
