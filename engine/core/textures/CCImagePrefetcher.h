#pragma once

#include <memory>
#include <string>

#include "core/textures/CCImage.h"

class CCOperationQueue;

// Decodes image files on a background thread ahead of their use, so that the thread that then
// makes textures of them only uploads. Paths are full paths: nothing here looks files up.
class CCImagePrefetcher
{
public:
    CCImagePrefetcher();
    // Decodes nothing more; waits only for the image in hand.
    ~CCImagePrefetcher();
    CCImagePrefetcher(const CCImagePrefetcher&) = delete;
    CCImagePrefetcher& operator=(const CCImagePrefetcher&) = delete;

    // Queues the file's decoding; a path already queued, or decoded and not yet taken, is not queued again.
    void prefetch(const std::string& fullPath, CCImage::EImageFormat format);
    // The decoded image of the path, a new reference the caller owns, waiting for its decoding
    // if it is running. Null when the path was never queued (or was taken or dropped since), did
    // not decode, or was still waiting its turn: its decoding is then the caller's, and the
    // queue skips it. Each path queued is handed out once.
    CCImage* take(const std::string& fullPath);
    // Forgets the path: its image, decoded or being decoded, is never handed out. For a file that
    // changed since it was queued; queuing it again reads it anew.
    void drop(const std::string& fullPath);
    // Returns once every decoding queued so far has ended.
    void waitUntilDecoded();
    // Drops every image not taken yet, and the queued decodings with them.
    void clear();
    // Decodings queued, running or done and not taken.
    size_t count() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    // Last: destroyed first, so its worker is done before the state goes.
    std::unique_ptr<CCOperationQueue> m_queue;
};
