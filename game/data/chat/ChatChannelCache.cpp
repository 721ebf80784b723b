/*
 * Holds the chat rooms read from XML behind one shared instance created on first use. After a
 * purge, the next use starts a new instance with no channels and tab 0 until load runs.
 */
#include "data/chat/ChatChannelCache.h"

#include <tinyxml.h>

#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "data/chat/ChatChannel.h"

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

ChatChannelCache::ChatChannelCache() : m_channels(RecordReader::newArray()) {}

ChatChannelCache::~ChatChannelCache()
{
    unload();
}

int ChatChannelCache::load()
{
    auto document = DataDocumentSource::readDocument("chat_channels.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return RecordReader::failed(kLogText);
    // Runs only once the document is open, so a failed open keeps the old channels; channel
    // pointers taken from the array earlier may dangle afterwards unless retained.
    unload();
    m_channels = RecordReader::newArray();
    return RecordReader::readChildren<ChatChannel>(root, "chat_channel", m_channels, kLogText) ? 1 : 0;
}

void ChatChannelCache::unload()
{
    RecordReader::drop(&m_channels);
}

ChatChannel* ChatChannelCache::getChatChannel(int32_t id)
{
    // Covers a lookup after unload, when the array itself is gone.
    if (m_channels == nullptr) return nullptr;
    for (unsigned int i = 0; i < m_channels->count(); ++i) {
        auto* channel = static_cast<ChatChannel*>(m_channels->objectAtIndex(i));
        if (channel->getId() == id) return channel;
    }
    return nullptr;
}
