#pragma once

#include <vector>

#include "core/CCArray.h"

// The objects of an array at one moment, each kept alive until the snapshot goes, so a walk may
// take them out of the array (the engine's array copy refuses nodes).
template <typename T>
class WorldMapArraySnapshot
{
public:
    explicit WorldMapArraySnapshot(CCArray* array)
    {
        m_objects.reserve(array->count());
        for (unsigned int i = 0; i < array->count(); ++i) {
            auto* object = static_cast<T*>(array->objectAtIndex(i));
            object->retain();
            m_objects.push_back(object);
        }
    }
    ~WorldMapArraySnapshot()
    {
        for (T* object : m_objects) object->release();
    }
    WorldMapArraySnapshot(const WorldMapArraySnapshot&) = delete;
    WorldMapArraySnapshot& operator=(const WorldMapArraySnapshot&) = delete;

    typename std::vector<T*>::const_iterator begin() const { return m_objects.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_objects.end(); }

private:
    std::vector<T*> m_objects;
};
