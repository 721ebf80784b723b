#pragma once

#include "framework/net/MIConnectingLayer.h"

// The game's connecting overlay: undimmed; a connect or a login that times out is reported as
// a lost connection.
class BrennmarConnectingLayer : public MIConnectingLayer
{
public:
    static constexpr int32_t kLoginCode = 40002;

    BrennmarConnectingLayer() { setDimmed(false); }

    void setProtocol(MIProtocol* protocol) override;
};
