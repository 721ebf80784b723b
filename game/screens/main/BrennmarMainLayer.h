#pragma once

#include <cstdint>
#include <functional>

#include "framework/ui/BrennmarPopupHost.h"
#include "screens/common/ScreenTags.h"

class CCNode;
class WorldMap;

// Base of every full-screen main layer of the game: letterboxing on screens taller than 3:2, the
// global reactions to replies, pushes and socket events (reconnection and re-login after a lost
// connection), the answers to its own message boxes, the server-shutdown bar and a one-second
// tick for its children.
class BrennmarMainLayer : public BrennmarPopupHost
{
public:
    // Message boxes every main layer answers.
    static constexpr int kNoAnswerTag = -1;
    static constexpr int kOpenShopTag = -100;
    static constexpr int kQuitTag = -101;
    static constexpr int kBuyLairAttackTimesTag = -103;
    static constexpr int kOkButton = 1001;
    // The shutdown bar's container on the scene.
    static constexpr int kShutdownBarTag = ScreenTag::kShutdownBar;
    static constexpr int kShutdownBarZOrder = 10000;
    static constexpr int kBorderZOrder = 1;
    // A refused connect fails at once: failed reconnection attempts follow one another after this
    // pause rather than in a busy loop.
    static constexpr float kReconnectPause = 1.0f;

    BrennmarMainLayer() = default;
    ~BrennmarMainLayer() override = default;

    // Letterboxing; the layer must already be in its scene.
    bool init() override;
    // Current main layer, the shutdown bar when one is announced, the one-second tick, the tip.
    void onEnterTransitionDidFinish() override;
    // Swallowed.
    void keyBackClicked() override {}

    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    bool handleSocketEvent(int type, CCObject* object) override;

    // A popup has finished appearing.
    void onPopupShown() override;
    // The last open popup starts closing.
    void onAllPopupsClosed() override;
    // After the closing animation of the last open popup: the guide tip triggered for this
    // layer's tag.
    void showLayerFeatureTip() override;

    bool isConcurrentLoginPromptSuppressed() const { return m_concurrentLoginPromptSuppressed; }
    void setConcurrentLoginPromptSuppressed(bool suppressed) { m_concurrentLoginPromptSuppressed = suppressed; }
    bool isReloginSuppressed() const { return m_reloginSuppressed; }
    void setReloginSuppressed(bool suppressed) { m_reloginSuppressed = suppressed; }

    // Tells the player that the property or item is missing: a toast, or a box that offers the
    // lair attack times or the shop group selling it.
    static void showNotEnoughPrompt(int32_t id);
    // Ends the director and the process. Tests put another action in place (null restores it).
    static void quitGame();
    static void setQuitAction(std::function<void()> action);
    // The server shuts down this many milliseconds from now (0 or less: no shutdown). The time
    // is kept as a deadline, so every later screen shows what is left of it.
    static void setServerShutdownRemaining(int64_t millis);
    // What is left until the announced shutdown, 0 when none is announced or it has passed.
    static int64_t getServerShutdownRemaining();
    static bool isServerShutdownAnnounced();
    // The channel platform logged out: back to the start screen on the next frame.
    static void onPlatformLogout();
    // The channel platform logged in: the game login follows when it was asked for.
    static void onPlatformLoggedIn(MIMainLayer* layer);
    // A failure the server could not name: every main layer answers it with the unknown-error box
    // and offers it to no child.
    static bool isUnknownError(MIProtocol* protocol);

    // The world-map window this screen shows; null on screens without a map.
    virtual WorldMap* getWorldMap() { return nullptr; }

    // A new start screen in place of this layer, with a fresh socket and no platform login.
    void returnToStart(float delta = 0);
    void removeConnectingLayer();
    // Replaces any bar already shown on the scene.
    void showServerShutdownBar();
    void onSecondTick(float delta);

    // Seconds before the next reconnection attempt (0 while none failed).
    float getReconnectDelay() const { return m_reconnectDelay; }

private:
    // Only from init, which runs once the layer is in its scene, in a window that has its size.
    void letterbox();
    void handleLoginReply(MIProtocol* protocol, bool& handled);
    bool reactToReply(MIProtocol* protocol);
    bool reactToPush(MIProtocol* push);
    // After a lost connection: at once the first time, then after the short pause.
    void scheduleReconnect();
    void reconnect(float delta);
    void quitGameFromBar() { quitGame(); }

    bool m_concurrentLoginPromptSuppressed = false;
    bool m_reloginSuppressed = false;
    float m_reconnectDelay = 0;
};
