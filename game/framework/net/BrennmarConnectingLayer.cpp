#include "framework/net/BrennmarConnectingLayer.h"

#include "framework/net/MIProtocol.h"

void BrennmarConnectingLayer::setProtocol(MIProtocol* protocol)
{
    MIConnectingLayer::setProtocol(protocol);
    setConnectPhase(protocol == nullptr || protocol->getCode() == kLoginCode);
}
