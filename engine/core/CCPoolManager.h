#pragma once

class CCArray;
class CCAutoreleasePool;
class CCObject;

// The stack of autorelease pools. Used from the main thread only.
class CCPoolManager
{
public:
    CCPoolManager();
    ~CCPoolManager();
    CCPoolManager(const CCPoolManager&) = delete;
    CCPoolManager& operator=(const CCPoolManager&) = delete;

    static CCPoolManager* sharedPoolManager();
    static void purgePoolManager();

    // Drains every pool, bottom to top.
    void finalize();
    void push();
    // Drains the current pool and removes it unless it is the base pool.
    void pop();
    // Hands one reference of the object to the current pool, pushing the base pool if needed.
    void addObject(CCObject* object);
    // Unlists the object from the current pool without releasing it.
    void removeObject(CCObject* object);

private:
    CCArray* m_pReleasePoolStack;
    CCAutoreleasePool* m_pCurReleasePool = nullptr;
};
