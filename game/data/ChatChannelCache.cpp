/*
 * Keeps the chat channels in a shared cache created on first use and finds them by id. Pointers
 * from getChatChannel are borrowed, so they must be retained to outlast an unload or reload.
 */
#include "data/ChatChannelCache.h"

#include "data/ChatChannel.h"
#include "data/DataXml.h"
#include "framework/MIXml.h"

namespace {

ChatChannelCache* s_shared = nullptr;

constexpr const char* kLogText = "chat_channel";

}  // namespace

ChatChannelCache* ChatChannelCache::sharedChatChannelCache()
{
    if (s_shared == nullptr) s_shared = new ChatChannelCache();
    return s_shared;
}

void ChatChannelCache::purgeSharedChatChannelCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

ChatChannelCache::ChatChannelCache() : m_channels(DataXml::newArray()) {}

ChatChannelCache::~ChatChannelCache()
{
    unload();
}

int ChatChannelCache::load()
{
    auto document = MIXml::readDocument("chat_channels.xml");
    TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return DataXml::failed(kLogText);
    // Comes after the root check, so a missing or unreadable file leaves the current channels in
    // place.
    unload();
    m_channels = DataXml::newArray();
    return DataXml::readRecords<ChatChannel>(root, "chat_channel", m_channels, kLogText);
}

void ChatChannelCache::unload()
{
    DataXml::drop(&m_channels);
}

ChatChannel* ChatChannelCache::getChatChannel(int32_t id)
{
    if (m_channels == nullptr) return nullptr;
    // A linear search in list order: with duplicate ids the first channel wins, and an unknown id
    // gives null.
    for (unsigned int i = 0; i < m_channels->count(); ++i) {
        auto* channel = static_cast<ChatChannel*>(m_channels->objectAtIndex(i));
        if (channel->getId() == id) return channel;
    }
    return nullptr;
}
