/*
 * Records what the application tells the channel client. Each setter appends its own name to one
 * shared call list and then overwrites its value, so the order of calls and the latest values can
 * both be read back. No order is enforced here.
 */
#include "framework/QXPlatform.h"

namespace {

QXPlatform* s_default = nullptr;

}  // namespace

QXPlatform* QXPlatform::defaultQXPlatform()
{
    if (s_default == nullptr) s_default = new QXPlatform();
    return s_default;
}

// Pointers from defaultQXPlatform are dangling after this; the next call there makes an empty
// instance. Without an instance nothing happens.
void QXPlatform::purgeDefaultQXPlatform()
{
    delete s_default;
    s_default = nullptr;
}

void QXPlatform::setAppId(const std::string& appId)
{
    m_calls.emplace_back("setAppId");
    m_appId = appId;
}

void QXPlatform::setAppKey(const std::string& appKey)
{
    m_calls.emplace_back("setAppKey");
    m_appKey = appKey;
}

void QXPlatform::setMerchantId(const std::string& merchantId)
{
    m_calls.emplace_back("setMerchantId");
    m_merchantId = merchantId;
}

void QXPlatform::setServerId(const std::string& serverId)
{
    m_calls.emplace_back("setServerId");
    m_serverId = serverId;
}

void QXPlatform::setQXScreenOrientation(int orientation)
{
    m_calls.emplace_back("setQXScreenOrientation");
    m_orientation = orientation;
}

// Sets the flag whatever was given before; the identifiers are not checked.
void QXPlatform::submitInit()
{
    m_calls.emplace_back("submitInit");
    m_initialised = true;
}

void QXPlatform::setAssistivePosition(int position)
{
    m_calls.emplace_back("setAssistivePosition");
    m_assistivePosition = position;
}

void QXPlatform::setAppScheme(const std::string& scheme)
{
    m_calls.emplace_back("setAppScheme");
    m_appScheme = scheme;
}
