#pragma once

#include "framework/net/MIConnectingLayer.h"

class CCSprite;

// The game's connecting overlay: undimmed, a waiting sign turning on a box in the middle of the
// screen; a connect or a login that times out is reported as a lost connection.
class BrennmarConnectingLayer : public MIConnectingLayer
{
public:
    static constexpr int32_t kLoginCode = 40002;
    // The sign turns by this much at once after each pause: one turn in twelve steps.
    static constexpr float kSignStepSeconds = 0.05f;
    static constexpr float kSignStepDegrees = 30.0f;

    BrennmarConnectingLayer() { setDimmed(false); }

    // The box and the sign need "bg_table_item_6.png" and "tag_waiting.png" loaded.
    bool show(int timeoutSeconds) override;
    void setProtocol(MIProtocol* protocol) override;

    // Null until shown.
    CCSprite* getWaitingSign() { return m_waitingSign; }

private:
    CCSprite* m_waitingSign = nullptr;
};
