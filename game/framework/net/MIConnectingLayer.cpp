/*
 * Counts ticks while the overlay is up and reports an overdue wait as a socket event. show
 * registers the layer with the main layer and starts the tick; the events appended here are popped
 * by the main layer's pump, which then removes the overlay.
 */
#include "framework/net/MIConnectingLayer.h"

#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"

MIConnectingLayer::MIConnectingLayer() : m_socket(MISocket::sharedSocket())
{
    m_socket->retain();
}

MIConnectingLayer::~MIConnectingLayer()
{
    if (m_protocol != nullptr) m_protocol->release();
    m_socket->release();
}

bool MIConnectingLayer::show(int timeoutSeconds)
{
    if (!MIPopupLayer::show(0)) return false;
    MIMainLayer::getCurrentMainLayer()->setConnectingLayer(this);
    m_timeout = timeoutSeconds;
    schedule(schedule_selector(MIConnectingLayer::onTick), m_tickInterval);
    return true;
}

void MIConnectingLayer::onSecond(int /*elapsedSeconds*/) {}

void MIConnectingLayer::setProtocol(MIProtocol* protocol)
{
    // Retaining first matters when the same protocol is set again: releasing first could free it.
    if (protocol != nullptr) protocol->retain();
    if (m_protocol != nullptr) m_protocol->release();
    m_protocol = protocol;
}

void MIConnectingLayer::onTick(float /*delta*/)
{
    const int32_t before = m_elapsed++;
    // With a time-out of 3, ticks one to three call onSecond(1) to onSecond(3) and the fourth
    // reports.
    if (before < m_timeout) {
        onSecond(before + 1);
        return;
    }
    if (m_protocol != nullptr) m_protocol->setTimedOut(true);
    if (m_connectPhase) {
        // Re-arms the one-time report: the threads still report the connection's own end.
        m_socket->setReportDisconnect(true);
        m_socket->appendEvent(MISocketEvent::kDisconnected, nullptr);
    } else {
        m_socket->appendEvent(MISocketEvent::kRequestTimedOut, m_protocol);
    }
}
