#include "core/textures/CCImagePrefetcher.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/linux/CCOperationQueue.h"

namespace {

struct PrefetchEntry
{
    CCImage::EImageFormat format;
    // Which queuing of the path this is: a decoding queued before a drop must not fill in an
    // entry queued after it, from a file that may have changed in between.
    uint64_t ticket;
    bool started = false;
    bool done = false;
    CCImage* image = nullptr;  // owned; null until done, and when the file did not decode
};

}  // namespace

struct CCImagePrefetcher::State
{
    mutable std::mutex mutex;
    std::condition_variable decoded;
    std::unordered_map<std::string, PrefetchEntry> entries;
    uint64_t nextTicket = 0;
};

CCImagePrefetcher::CCImagePrefetcher() : m_state(std::make_shared<State>()) {}

CCImagePrefetcher::~CCImagePrefetcher()
{
    clear();
    m_queue.reset();
}

void CCImagePrefetcher::prefetch(const std::string& fullPath, CCImage::EImageFormat format)
{
    uint64_t ticket;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        ticket = m_state->nextTicket++;
        if (!m_state->entries.emplace(fullPath, PrefetchEntry{format, ticket}).second) return;
    }
    if (!m_queue) m_queue = std::make_unique<CCOperationQueue>();
    m_queue->addOperation([state = m_state, fullPath, ticket] {
        CCImage::EImageFormat fileFormat;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            const auto queued = state->entries.find(fullPath);
            // Taken or dropped before its turn (the taker decoded it itself), or queued anew since.
            if (queued == state->entries.end() || queued->second.ticket != ticket) return;
            queued->second.started = true;
            fileFormat = queued->second.format;
        }
        // A full path: the decoding looks up nothing in the shared file tables.
        auto* image = new CCImage();
        if (!image->initWithImageFile(fullPath.c_str(), fileFormat)) {
            image->release();
            image = nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            const auto entry = state->entries.find(fullPath);
            if (entry != state->entries.end() && entry->second.ticket == ticket) {
                entry->second.done = true;
                entry->second.image = image;
                image = nullptr;
            }
        }
        if (image != nullptr) image->release();
        state->decoded.notify_all();
    });
}

CCImage* CCImagePrefetcher::take(const std::string& fullPath)
{
    std::unique_lock<std::mutex> lock(m_state->mutex);
    auto entry = m_state->entries.find(fullPath);
    if (entry == m_state->entries.end()) return nullptr;
    // Not begun yet: the caller decodes it now rather than wait for the ones queued before it.
    if (!entry->second.started) {
        m_state->entries.erase(entry);
        return nullptr;
    }
    m_state->decoded.wait(lock, [&] {
        entry = m_state->entries.find(fullPath);
        return entry == m_state->entries.end() || entry->second.done;
    });
    if (entry == m_state->entries.end()) return nullptr;
    CCImage* image = entry->second.image;
    m_state->entries.erase(entry);
    return image;
}

void CCImagePrefetcher::drop(const std::string& fullPath)
{
    CCImage* image = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        const auto entry = m_state->entries.find(fullPath);
        if (entry == m_state->entries.end()) return;
        image = entry->second.image;
        m_state->entries.erase(entry);
    }
    if (image != nullptr) image->release();
    m_state->decoded.notify_all();
}

void CCImagePrefetcher::waitUntilDecoded()
{
    if (m_queue) m_queue->waitUntilAllOperationsAreFinished();
}

void CCImagePrefetcher::clear()
{
    std::unordered_map<std::string, PrefetchEntry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        dropped.swap(m_state->entries);
    }
    for (auto& [path, entry] : dropped) {
        if (entry.image != nullptr) entry.image->release();
    }
    m_state->decoded.notify_all();
}

size_t CCImagePrefetcher::count() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->entries.size();
}
