/*
 * Holds a registry of factories through which one screen area opens the screens of another without
 * including their classes. Popups, main layers and pieces sit in three maps by name, and the
 * remaining seams have one slot each, all inside a single Seams object. A set call stores or
 * clears a factory; a later create, show or replace call runs it or, if there is none, logs the
 * name and stops. Factories must therefore be registered before their screen is first asked for.
 */
#include "screens/main/ScreenSeams.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/CCLog.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "screens/common/ScreenNames.h"

namespace {

struct Seams
{
    // A default-built std::function is empty, and that is the "no factory" state which built tests
    // for.
    ScreenSeams::RewardPopup rewardPopup;
    ScreenSeams::Broadcast broadcast;
    ScreenSeams::LevelupPopup levelupPopup;
    ScreenSeams::FeatureUnlockPopup featureUnlockPopup;
    ScreenSeams::FeatureTip featureTip;
    ScreenSeams::QuestTarget questTarget;
    ScreenSeams::WelcomePopup welcomePopup;
    std::map<std::string, ScreenSeams::Popup, std::less<>> popups;
    std::map<std::string, ScreenSeams::MainLayer, std::less<>> mainLayers;
    std::map<std::string, ScreenSeams::Piece, std::less<>> pieces;
};

// The object is created on the first call, so a registration finds it ready however early it runs.
Seams& seams()
{
    static Seams instance;
    return instance;
}

// True when the seam has a factory; otherwise logs that the screen is missing.
template <typename Function>
bool built(const Function& function, const char* screen)
{
    if (function) return true;
    CCLog("not built yet: %s", screen);
    return false;
}

// Registering a name again replaces its factory, and an empty function erases the entry. The maps
// thus never hold an empty function, which is why the lookups can call what they find without
// testing it; calling an empty one would throw.
template <typename Factory>
void setNamed(std::map<std::string, Factory, std::less<>>& factories, const std::string& name, Factory factory)
{
    if (factory) {
        factories[name] = std::move(factory);
    } else {
        factories.erase(name);
    }
}

// The return type is taken from the factory's own call, so one lookup serves popups
// (MIPopupLayer*) and main layers (MILayer*). Null can mean that the name is unknown or that the
// factory itself returned null; only the first is logged.
template <typename Factory>
auto makeNamed(const std::map<std::string, Factory, std::less<>>& factories, const std::string& name, int32_t value,
               CCObject* object) -> decltype(factories.begin()->second(value, object))
{
    auto found = factories.find(name);
    if (found == factories.end()) {
        CCLog("not built yet: %s", name.c_str());
        return nullptr;
    }
    return found->second(value, object);
}

}  // namespace

void ScreenSeams::setPopup(const std::string& name, Popup factory)
{
    setNamed(seams().popups, name, std::move(factory));
}

MIPopupLayer* ScreenSeams::createPopup(const std::string& name, int32_t value, CCObject* object)
{
    return makeNamed(seams().popups, name, value, object);
}

bool ScreenSeams::showPopup(const std::string& name, int32_t value, CCObject* object, MIPopupLayer* parent)
{
    MIPopupLayer* popup = createPopup(name, value, object);
    if (popup == nullptr) return false;
    // With a parent, the popup goes through it and the current main layer is not consulted at all.
    if (parent != nullptr) {
        parent->showChildPopup(popup, 1);
        return true;
    }
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    // The popup has already been built at this point. Being autoreleased, it needs no cleanup here
    // when there is no layer to show it.
    if (screen == nullptr) return false;
    screen->showPopup(popup);
    return true;
}

void ScreenSeams::setMainLayer(const std::string& name, MainLayer factory)
{
    setNamed(seams().mainLayers, name, std::move(factory));
}

bool ScreenSeams::replaceMainLayer(const std::string& name, int32_t value, CCObject* object)
{
    MILayer* layer = makeNamed(seams().mainLayers, name, value, object);
    // Without a new layer the switch is not started, so the player stays on the present screen.
    if (layer == nullptr) return false;
    MI::sharedMI()->replaceMainLayer(layer, nullptr);
    return true;
}

void ScreenSeams::setPiece(const std::string& name, Piece factory)
{
    setNamed(seams().pieces, name, std::move(factory));
}

CCNode* ScreenSeams::createPiece(const std::string& name, const Place& place, int32_t value, CCObject* object)
{
    // Repeats the lookup of makeNamed because a piece's factory takes the place as an extra first
    // argument.
    auto found = seams().pieces.find(name);
    if (found == seams().pieces.end()) {
        CCLog("not built yet: %s", name.c_str());
        return nullptr;
    }
    return found->second(place, value, object);
}

void ScreenSeams::setRewardPopup(RewardPopup factory)
{
    seams().rewardPopup = std::move(factory);
}

void ScreenSeams::setBroadcast(Broadcast factory)
{
    seams().broadcast = std::move(factory);
}

void ScreenSeams::setLevelupPopup(LevelupPopup factory)
{
    seams().levelupPopup = std::move(factory);
}

void ScreenSeams::setFeatureUnlockPopup(FeatureUnlockPopup factory)
{
    seams().featureUnlockPopup = std::move(factory);
}

void ScreenSeams::setFeatureTip(FeatureTip factory)
{
    seams().featureTip = std::move(factory);
}

void ScreenSeams::setQuestTarget(QuestTarget factory)
{
    seams().questTarget = std::move(factory);
}

void ScreenSeams::setWelcomePopup(WelcomePopup factory)
{
    seams().welcomePopup = std::move(factory);
}

void ScreenSeams::reset()
{
    // Assigning a fresh object empties the maps and slots together, so a seam added to Seams later
    // is covered without a change here.
    seams() = Seams();
}

std::vector<std::string> ScreenSeams::registeredNames()
{
    const Seams& all = seams();
    std::vector<std::string> names;
    for (const auto& [name, factory] : all.popups) names.push_back(name);
    for (const auto& [name, factory] : all.mainLayers) names.push_back(name);
    for (const auto& [name, factory] : all.pieces) names.push_back(name);
    // The single slots have no key of their own, so each is paired with the same screen name that
    // its log line uses. A new slot must be added to this table to be listed.
    const std::pair<bool, const char*> named[] = {
        {static_cast<bool>(all.rewardPopup), ScreenNames::kRewardPopupLayer},
        {static_cast<bool>(all.broadcast), ScreenNames::kBroadcastSprite},
        {static_cast<bool>(all.levelupPopup), ScreenNames::kLevelupPopupLayer},
        {static_cast<bool>(all.featureUnlockPopup), ScreenNames::kFeatureUnlockPopupLayer},
        {static_cast<bool>(all.featureTip), ScreenNames::kFeatureTipLayer},
        {static_cast<bool>(all.questTarget), ScreenNames::kGoToQuestTarget},
        {static_cast<bool>(all.welcomePopup), ScreenNames::kWelcomePopupLayer},
    };
    for (const auto& [set, name] : named) {
        if (set) names.emplace_back(name);
    }
    // Each map is sorted in itself, but the lists are appended one after another: popups A and C
    // followed by a main layer B give A, C, B until this sort. A name used in two maps is listed
    // twice.
    std::sort(names.begin(), names.end());
    return names;
}

void ScreenSeams::showRewardPopup(CCArray* rewards, const char* titleKey, int resultTag, MIPopupLayer* over)
{
    if (built(seams().rewardPopup, ScreenNames::kRewardPopupLayer))
        seams().rewardPopup(rewards, titleKey, resultTag, over);
}

void ScreenSeams::showBroadcast(const char* text)
{
    // The slot is tested before the call, as in the other show functions; without a factory the
    // text is dropped, not kept for later.
    if (built(seams().broadcast, ScreenNames::kBroadcastSprite)) seams().broadcast(text);
}

void ScreenSeams::showLevelupPopup(int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points,
                                   MIPopupLayer* over)
{
    if (built(seams().levelupPopup, ScreenNames::kLevelupPopupLayer))
        seams().levelupPopup(oldLevel, level, oldPoints, points, over);
}

void ScreenSeams::showFeatureUnlockPopup(FeatureUnlockLevel* entry)
{
    if (built(seams().featureUnlockPopup, ScreenNames::kFeatureUnlockPopupLayer))
        seams().featureUnlockPopup(entry);
}

void ScreenSeams::showFeatureTip(int32_t groupId)
{
    if (built(seams().featureTip, ScreenNames::kFeatureTipLayer)) seams().featureTip(groupId);
}

void ScreenSeams::goToQuestTarget(CCObject* quest)
{
    if (built(seams().questTarget, ScreenNames::kGoToQuestTarget)) seams().questTarget(quest);
}

MIPopupLayer* ScreenSeams::createWelcomePopup()
{
    // The caller has to accept null, which stands for a missing factory as well as for a factory
    // with nothing to show.
    return built(seams().welcomePopup, ScreenNames::kWelcomePopupLayer) ? seams().welcomePopup() : nullptr;
}
