/*
 * Thin wrappers over the MI facade, the toast and the current main layer. Callers pass string
 * table keys, not finished text.
 */
#include "screens/common/ScreenActions.h"

#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ToastSprite.h"

namespace ScreenActions {

void toast(const char* key)
{
    ToastSprite::showToast(getString(key));
}

void send(MIProtocol* request)
{
    MI::sharedMI()->sendProtocol(request, true);
}

void requestFailed()
{
    // Tag -1 and no data, as the box only informs; confirm passes its caller's tag and data
    // instead.
    MI::sharedMI()->showMessageBox(getString("error_unknown"), 0, 0, nullptr, -1);
}

void confirm(const char* key, int tag, CCObject* data)
{
    MI::sharedMI()->showMessageBox(getString(key), 1, 0, data, tag);
}

void refreshAll()
{
    MIMainLayer::getCurrentMainLayer()->updateByData();
}

}  // namespace ScreenActions
