#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/math/CCGeometry.h"

class CCArray;
class CCNode;
class CCObject;
class MILayer;
class FeatureUnlockLevel;
class MIPopupLayer;

// The ways in from the main-layer base to screens that other screen areas build, by the names of
// ScreenNames. Each one logs "not built yet: <screen>" and shows nothing until the area that
// builds the screen registers its factory; an empty function puts the log back.
class ScreenSeams
{
public:
    // A popup of another area by its class name, autoreleased and not yet shown; null shows
    // nothing. What value and object mean is the popup's own (a building id, an order, a group).
    using Popup = std::function<MIPopupLayer*(int32_t value, CCObject* object)>;
    static void setPopup(const std::string& name, Popup factory);
    static MIPopupLayer* createPopup(const std::string& name, int32_t value = 0, CCObject* object = nullptr);
    // The popup from createPopup shown on the current main layer or, with a parent popup, in its
    // place (the parent closes and the popup follows). False when nothing was shown.
    static bool showPopup(const std::string& name, int32_t value = 0, CCObject* object = nullptr,
                          MIPopupLayer* parent = nullptr);
    // A full-screen main layer of another area by class name (autoreleased), and the switch to it
    // through the facade. False when nothing was switched to.
    using MainLayer = std::function<MILayer*(int32_t value, CCObject* object)>;
    static void setMainLayer(const std::string& name, MainLayer factory);
    static bool replaceMainLayer(const std::string& name, int32_t value = 0, CCObject* object = nullptr);
    // A piece of a screen that another area builds (a badge, a strip, a list), by class name, in
    // place, as its own create does: it covers the rectangle (fractions of the parent: centre x,
    // centre y, width, height), registers its menus and tables at the touch priority and is added
    // to the parent, which every caller gives. Autoreleased; null when not built yet.
    struct Place
    {
        CCRect rect;
        CCNode* parent = nullptr;
        int touchPriority = 0;
    };
    using Piece = std::function<CCNode*(const Place& place, int32_t value, CCObject* object)>;
    static void setPiece(const std::string& name, Piece factory);
    static CCNode* createPiece(const std::string& name, const Place& place, int32_t value = 0,
                               CCObject* object = nullptr);

    // The reward popup of the rewards on the current main layer, or over a popup as its child
    // (mode 0), titled with the text of the key. Its confirmation comes back to the current main
    // layer as a message-box answer under the result tag, unless that is kNoResultTag.
    static constexpr int kNoResultTag = -1;
    using RewardPopup =
        std::function<void(CCArray* rewards, const char* titleKey, int resultTag, MIPopupLayer* over)>;
    // The broadcast banner of the running scene.
    using Broadcast = std::function<void(const char* text)>;
    // The hero's level-up popup: levels and skill points before and now; opened by the popup it
    // comes over (its child) or, without one, on the current main layer.
    using LevelupPopup =
        std::function<void(int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points, MIPopupLayer* over)>;
    // The popup announcing what a building level unlocks.
    using FeatureUnlockPopup = std::function<void(FeatureUnlockLevel* entry)>;
    // The guide tip of a tip group.
    using FeatureTip = std::function<void(int32_t groupId)>;
    // Leads the player to where the quest is done.
    using QuestTarget = std::function<void(CCObject* quest)>;
    // The first popup of a later start screen, autoreleased and not yet shown; null shows nothing.
    using WelcomePopup = std::function<MIPopupLayer*()>;

    static void setRewardPopup(RewardPopup factory);
    static void setBroadcast(Broadcast factory);
    static void setLevelupPopup(LevelupPopup factory);
    static void setFeatureUnlockPopup(FeatureUnlockPopup factory);
    static void setFeatureTip(FeatureTip factory);
    static void setQuestTarget(QuestTarget factory);
    static void setWelcomePopup(WelcomePopup factory);
    // Every seam back to its log line.
    static void reset();
    // The names of every seam with a factory (the named ones by the screen they show), sorted.
    static std::vector<std::string> registeredNames();

    static void showRewardPopup(CCArray* rewards, const char* titleKey = "get_reward", int resultTag = kNoResultTag,
                                MIPopupLayer* over = nullptr);
    static void showBroadcast(const char* text);
    static void showLevelupPopup(int32_t oldLevel, int32_t level, int32_t oldPoints, int32_t points,
                                 MIPopupLayer* over = nullptr);
    static void showFeatureUnlockPopup(FeatureUnlockLevel* entry);
    static void showFeatureTip(int32_t groupId);
    static void goToQuestTarget(CCObject* quest);
    static MIPopupLayer* createWelcomePopup();
};
