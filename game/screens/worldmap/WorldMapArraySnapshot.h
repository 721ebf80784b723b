#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/CCArray.h"

// The objects of an array at one moment, each kept alive until the snapshot goes, so a walk may
// take them out of the array (the engine's array copy refuses nodes). Walks made every scrolled
// frame pass storage of their owner, which keeps its capacity between frames; storage already
// in use (a walk within the same walk) is left alone for a vector of the snapshot's own.
template <typename T>
class WorldMapArraySnapshot
{
public:
    explicit WorldMapArraySnapshot(CCArray* array, std::vector<T*>* storage = nullptr)
        : m_objects(storage != nullptr && storage->empty() ? storage : &m_own)
    {
        // Room for twice as many, and for a screenful at the least: a view that shows a few more
        // than ever before does not regrow.
        if (m_objects->capacity() < array->count()) m_objects->reserve(std::max<size_t>(2 * array->count(), 64));
        for (unsigned int i = 0; i < array->count(); ++i) {
            auto* object = static_cast<T*>(array->objectAtIndex(i));
            object->retain();
            m_objects->push_back(object);
        }
    }
    ~WorldMapArraySnapshot()
    {
        for (T* object : *m_objects) object->release();
        m_objects->clear();
    }
    WorldMapArraySnapshot(const WorldMapArraySnapshot&) = delete;
    WorldMapArraySnapshot& operator=(const WorldMapArraySnapshot&) = delete;

    typename std::vector<T*>::const_iterator begin() const { return m_objects->begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_objects->end(); }

private:
    std::vector<T*> m_own;
    std::vector<T*>* m_objects;
};
