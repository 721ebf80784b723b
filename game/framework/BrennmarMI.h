#pragma once

#include <functional>

#include "framework/MI.h"

// The game's facade.
class BrennmarMI : public MI
{
public:
    // The platform's default font family.
    const char* getDefaultFontName() override;
    // -1, and nothing plays, while sound is muted in the profile; effects never loop.
    int playEffect(const char* file, bool loop) override;
    // The game's decoder, through its hook.
    MINotifyProtocolHeaderDecoder* createNotifyHeaderDecoder() override;
    MIConnectingLayer* createConnectingLayer() override;
    MIMessageLayer* createMessageLayer() override;
    // From the factory the launch registers before the first screen is replaced.
    MILoadingLayer* createLoadingLayer() override;

    // Makes a new loading layer (the caller owns it). Null removes it.
    using LoadingLayerFactory = std::function<MILoadingLayer*()>;
    static void setLoadingLayerFactory(LoadingLayerFactory factory);
};
