#pragma once

#include <atomic>
#include <cstdint>

#include "core/CCObject.h"
#include "core/CCPoolManager.h"

// An object that reports its destruction and shows its autorelease count.
class CountedObject : public CCObject
{
public:
    explicit CountedObject(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    ~CountedObject() override { ++m_destroyed; }

    std::uint32_t autoreleaseCount() const { return m_uAutoReleaseCount; }

private:
    std::atomic<int>& m_destroyed;
};

// Gives each test a fresh pool manager and takes it down afterwards, draining what is left.
class PoolTest : public testing::Test
{
protected:
    void TearDown() override { CCPoolManager::purgePoolManager(); }

    static void drain() { CCPoolManager::sharedPoolManager()->pop(); }
};
