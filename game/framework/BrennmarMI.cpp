/*
 * Fills in the virtual methods through which MI asks for the game's own font, effect, decoder and
 * layers. The connecting and message layers are built here, while the decoder and the loading
 * layer come from functions installed beforehand.
 */
#include "framework/BrennmarMI.h"

#include <utility>

#include "framework/FrameworkHooks.h"
#include "framework/Profile.h"
#include "framework/net/BrennmarConnectingLayer.h"
#include "framework/ui/BrennmarMessageLayer.h"

const char* BrennmarMI::getDefaultFontName()
{
    return "DejaVu Sans";
}

int BrennmarMI::playEffect(const char* file, bool /*loop*/)
{
    if (Profile::sharedProfile()->isSoundMute()) return -1;
    return MI::playEffect(file, false);
}

MINotifyProtocolHeaderDecoder* BrennmarMI::createNotifyHeaderDecoder()
{
    return FrameworkHooks::createNotifyDecoder();
}

MIConnectingLayer* BrennmarMI::createConnectingLayer()
{
    return new BrennmarConnectingLayer();
}

MIMessageLayer* BrennmarMI::createMessageLayer()
{
    return new BrennmarMessageLayer();
}

namespace {

BrennmarMI::LoadingLayerFactory& loadingLayerFactory()
{
    static BrennmarMI::LoadingLayerFactory factory;
    return factory;
}

}  // namespace

MILoadingLayer* BrennmarMI::createLoadingLayer()
{
    // Calling an empty std::function throws, so the factory has to be set before replaceMainLayer,
    // which asks for a loading layer on every call.
    return loadingLayerFactory()();
}

void BrennmarMI::setLoadingLayerFactory(LoadingLayerFactory factory)
{
    loadingLayerFactory() = std::move(factory);
}
