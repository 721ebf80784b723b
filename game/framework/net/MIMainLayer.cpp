/*
 * Runs the screen's share of networking: a scheduled pump empties the socket's event queue and
 * passes replies, notices, progress and connection changes to the handlers. The screen becomes
 * current and starts pumping only when its transition has finished, so it handles no events before
 * that; leaving the stage stops the pump. The pump also sends a keep-alive after a quiet spell.
 */
#include "framework/net/MIMainLayer.h"

#include <chrono>

#include "core/CCDirector.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/PumpWaits.h"
#include "framework/StartupPhase.h"
#include "framework/net/MIConnectingLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MIProtocolKeepAlive.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "framework/ui/MIBlockLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "scene/CCScene.h"

namespace {
MIMainLayer* s_currentMainLayer = nullptr;
}

MIMainLayer::~MIMainLayer()
{
    // It stays current after leaving the stage, but never past its end.
    if (s_currentMainLayer == this) s_currentMainLayer = nullptr;
}

MIMainLayer* MIMainLayer::getCurrentMainLayer()
{
    return s_currentMainLayer;
}

CCScene* MIMainLayer::createSceneWithLayer(MILayer* layer)
{
    CCScene* scene = CCScene::create();
    if (scene != nullptr && layer != nullptr) scene->addChild(layer);
    return scene;
}

bool MIMainLayer::init()
{
    MIPopupLayer::resetZOrderCounter();
    MILayer::init();
    // Read after the reset, so the screen takes its order from the restarted counter.
    setZOrder(MIPopupLayer::getZOrderCounter());
    setKeypadEnabled(true);
    return true;
}

void MIMainLayer::onEnterTransitionDidFinish()
{
    MILayer::onEnterTransitionDidFinish();
    s_currentMainLayer = this;
    schedule(schedule_selector(MIMainLayer::pumpSocketEvents), kPumpInterval);
}

void MIMainLayer::onExit()
{
    MILayer::onExit();
    unschedule(schedule_selector(MIMainLayer::pumpSocketEvents));
}

void MIMainLayer::showPopup(MIPopupLayer* popup)
{
    if (popup != nullptr && popup->show(0)) popup->playShowAnimation(false);
}

MIBlockLayer* MIMainLayer::showBlockLayer()
{
    if (m_blockLayer != nullptr) removeBlockLayer();
    m_blockLayer = MIBlockLayer::create(false);
    return m_blockLayer;
}

void MIMainLayer::removeBlockLayer()
{
    MIBlockLayer* layer = m_blockLayer;
    // Cleared first, because the removal can destroy the layer.
    m_blockLayer = nullptr;
    if (layer != nullptr) layer->removeFromParentAndCleanup(true);
}

void MIMainLayer::removeConnectingLayer()
{
    MIConnectingLayer* layer = m_connectingLayer;
    m_connectingLayer = nullptr;
    if (layer != nullptr) layer->removeFromParentAndCleanup(true);
}

void MIMainLayer::pumpSocketEvents(float /*delta*/)
{
    MISocket* socket = MISocket::sharedSocket();
    // Held for the whole run, so the pointer stays valid even if a handler drops the shared
    // socket.
    socket->retain();
    // A handler may take this screen off the stage.
    retain();
    CCDirector* director = CCDirector::sharedDirector();
    PumpWaits waits(kPumpInterval, director->getAnimationInterval());
    waits.beginRun(std::chrono::steady_clock::now());
    while (MISocketEvent* event = socket->popEvent()) {
        const int32_t type = event->getType();
        if (type == MISocketEvent::kProtocolArrived) {
            // An arrived event always carries its message.
            auto* protocol = static_cast<MIProtocol*>(event->getObject());
            protocol->decode();
            if (protocol->getKind() != MIProtocol::kRequest) {
                handleNotify(protocol);
            } else {
                const double waited = waits.reply(event->getPostedAt());
                if (waited > 0) StartupPhase::paceSeconds("reply waited for the pump", waited);
                removeConnectingLayer();
                // An earlier handler in this loop may have taken the screen off the stage; a reply
                // is then dropped, while notices and socket events still reach their handlers.
                if (isRunning()) handleNetworkResult(protocol);
            }
            socket->setLastActiveTime(currentTimeMillis());
        } else if (type == MISocketEvent::kBytesReceived) {
            handleDownloadProgress(event->getValue());
        } else {
            if (type == MISocketEvent::kConnected) {
                socket->setLastActiveTime(currentTimeMillis());
            } else {
                // Each remaining type ends the wait, while kConnected leaves the overlay up.
                removeConnectingLayer();
            }
            handleSocketEvent(type, event->getObject());
        }
        // The loop owns each popped event; it is released last because the handlers use the object
        // it carries.
        event->release();
    }
    const int64_t lastActive = socket->getLastActiveTime();
    const int64_t now = currentTimeMillis();
    // A last active time of 0 keeps the keep-alive off. With a limit of 30000, activity last noted
    // at 100000 leads to a sending at the first pump from 130000 on.
    if (lastActive != 0 && now - lastActive >= m_keepAliveMillis) {
        MI::sharedMI()->sendProtocol(new MIProtocolKeepAlive(), false);
        // Counts the sending as activity; otherwise each pump would send another until a message
        // arrived.
        socket->setLastActiveTime(now);
    }
    release();
    socket->release();
}
