#pragma once

#include <cstdint>

#include "screens/common/ScreenTags.h"
#include "screens/worldmap/MapItemPopupLayer.h"

// What the city and camp popups share: the owner named under the cell's picture, the owner's
// attack cooldown counted down every second, and the scout, add-contact and mail actions with
// their replies.
class MapItemPlayerPopupLayer : public MapItemPopupLayer
{
public:
    static constexpr int kScoutPrompt = ScreenTag::kScoutPrompt;
    // Attacking and scouting other players.
    static constexpr int32_t kHostileFeature = 5;

    // The cell's owner as completed by the player query (a city or camp always reads one).
    Player* getOwner() const;
    MILabelTTF* getCooldownLabel() const { return m_cooldown; }

    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateBySecond() override;

protected:
    explicit MapItemPlayerPopupLayer(WorldMapItem* item);
    ~MapItemPlayerPopupLayer() override;

    // The picture, the owner's name as title (marked when the hero is captive) and the coordinates.
    void addOwnerHeader(float imageY, float nameY, float coordinatesY);
    // Empty and hidden until the first second.
    void addCooldown(float x, float y);

    void onScout(CCObject* sender = nullptr);
    void onAddContact(CCObject* sender = nullptr);
    void onMail(CCObject* sender = nullptr);

    // The level the scout's cost and chance are computed for.
    virtual int32_t scoutLevel() const = 0;
    // The toast once a scout is on its way; null closes silently.
    virtual const char* scoutSentToast() const = 0;
    // Whether the reply is the success of this popup's own attack.
    virtual bool isOwnAttack(MIProtocol* protocol) const = 0;

private:
    Retained<MILabelTTF> m_cooldown;
};
