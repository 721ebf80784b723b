#pragma once

#include <cstdint>
#include <string>

#include "screens/common/Retained.h"
#include "screens/main/BrennmarMainLayer.h"

class AmountSprite;
class CampaignEnemyData;
class CCArray;
class HeroFaceSprite;
class LevelCombatData;
class LevelFloorSprite;
class LevelSlotDrop;
class MILabelAtlas;
class RewardSprite;

// The full-screen scene of one level or lair fight: the floor on the left of the background and
// the HUD column on its right (floor, stars, hero, rule, strength, mana, back). The fight is the
// shared one installed by the reply that started it; the scene reports its result and leaves for
// the campaign, the world map or the city.
class LevelCombatMainLayer : public BrennmarMainLayer
{
public:
    static constexpr int kTag = ScreenTag::kLevelCombat;
    static constexpr int kLeaveTag = ScreenTag::kLevelCombatLeavePrompt;
    static constexpr int kNextFloorTag = ScreenTag::kLevelCombatNextFloorPrompt;
    static constexpr int kReportTag = ScreenTag::kLevelCombatReportPrompt;
    static constexpr int kReturnArmyTag = ScreenTag::kLevelCombatReturnArmyPrompt;

    ~LevelCombatMainLayer() override;
    // The scene of the shared fight; null when there is none or it has no floor to play.
    static LevelCombatMainLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void updateByData() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    LevelCombatData* getFight() const { return m_fight; }
    LevelFloorSprite* getFloor() const { return m_floor; }
    int32_t getStyle() const { return m_style; }

    // HUD feedback.
    void showStrengthChange(int64_t change);
    // Shows the strength; at 0 or below the defeat popup opens, once per fight.
    void setStrengthDisplay(int64_t strength);
    void refreshFloorLabel();
    void refreshStars();
    void refreshManaDisplay();
    // Fill of star i (0-2) in percent from the fight's progress and the campaign's thresholds.
    static float starPercent(LevelCombatData* fight, int32_t star);
    float playEnemyAttack(int64_t damage, int32_t enemyType, const CCPoint& from, int64_t strength, float start);
    float playPlayerAttack(const CCPoint& to, float start);
    float playWeaponFlight(const CCPoint& from, const CCPoint& to, float start);
    void playManaDrain(float start);
    void playShards(const char* image, const CCPoint& from, float start);
    // A reward found on the floor: a copy of it jumps from there to the hero.
    void flyReward(RewardSprite* shown);
    // The turn (clockwise degrees) pointing a picture drawn heading right from one point to another.
    static float headingTo(const CCPoint& from, const CCPoint& to);
    void reportResult();
    // What the city opens when the fight is left for it (ScreenNames::enterActionValue).
    void setCityEnterAction(int32_t value) { m_cityEnterAction = value; }

    // Popups the floor opens.
    void showEnemyDetail(CampaignEnemyData* enemy);
    void showItemDetail(const char* image, const char* text);
    // The detail of an enemy kind or the tip of a drop kind, the first time the account sees it.
    void showFirstSightOf(CampaignEnemyData* enemy);
    void showFirstTipOf(LevelSlotDrop* drop);
    // The picture and text of a drop kind, shown on a long touch.
    void showDropDetail(LevelSlotDrop* drop);

    void onHeroFaceClicked(CCObject* sender);
    void onRuleClicked(CCObject* sender);
    void onBackClicked(CCObject* sender);

private:
    LevelCombatMainLayer(LevelCombatData* fight, int32_t style);
    void buildHud();
    // A window wider than 3:2 shows the fight at 3:2 in its middle, bars at its sides.
    void letterboxWide();
    // The strength's digits at the scale of the layout.
    void showStrength(int64_t strength);
    void refreshStrength();
    CCPoint heroPoint();
    // The tip once per account; false when it was shown before. A fight follows a login, which
    // always leaves an account current.
    static bool firstTime(int32_t tipId);
    void leave();
    void showVictory(MIProtocol* reply);
    // The picture, text and first-time tip (0 for none) of a drop; false for what has none. Only for
    // a drop its cell shows: a scroll the data lacks is never shown.
    bool describeDrop(LevelSlotDrop* drop, std::string& image, std::string& text, int32_t& tip);

    LevelCombatData* m_fight;
    int32_t m_style;
    bool m_defeatShown = false;
    int32_t m_cityEnterAction = 0;
    // The HUD's scales after layout, which their pops return to.
    float m_starScale = 1.0f;
    float m_lightStarScale = 1.0f;
    float m_heroFaceScale = 1.0f;
    float m_strengthScale = 1.0f;
    float m_manaScale = 1.0f;
    Retained<MILabelAtlas> m_floorLabel;
    Retained<CCArray> m_lightStars;
    Retained<CCArray> m_greyStars;
    Retained<HeroFaceSprite> m_heroFace;
    Retained<AmountSprite> m_strength;
    Retained<MILabelAtlas> m_mana;
    Retained<CCNode> m_manaIcon;
    Retained<LevelFloorSprite> m_floor;
};
