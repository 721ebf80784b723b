#pragma once

#include <cstdint>

#include "framework/ui/MIPopupLayer.h"

class MIProtocol;
class MISocket;

// The modal overlay shown while a connection is made or a request waits for its reply. It counts
// seconds; once the time-out has passed it reports the failure into the socket's event queue
// (every tick until the main layer removes it), so the main layer handles it like a real event.
class MIConnectingLayer : public MIPopupLayer
{
public:
    static constexpr float kTickInterval = 1.0f;

    // Keeps the shared socket of this moment.
    MIConnectingLayer();
    ~MIConnectingLayer() override;

    // Shows itself on the current main layer, registers there and starts counting.
    bool show(int timeoutSeconds) override;
    // Called with 1, 2, ... up to the time-out.
    virtual void onSecond(int elapsedSeconds);
    virtual MIProtocol* getProtocol() { return m_protocol; }
    // Retains the new protocol, releases the old.
    virtual void setProtocol(MIProtocol* protocol);

    void onTick(float delta);

    int getTimeout() const { return m_timeout; }
    int getElapsed() const { return m_elapsed; }
    bool isConnectPhase() const { return m_connectPhase; }
    // Takes effect on the next show.
    void setTickInterval(float seconds) { m_tickInterval = seconds; }

protected:
    void setConnectPhase(bool connectPhase) { m_connectPhase = connectPhase; }

private:
    MIProtocol* m_protocol = nullptr;
    MISocket* m_socket;
    int32_t m_timeout = 0;
    int32_t m_elapsed = 0;
    bool m_connectPhase = false;
    float m_tickInterval = kTickInterval;
};
