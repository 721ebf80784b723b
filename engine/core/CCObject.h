#pragma once

#include <atomic>
#include <cstdint>

class CCObject;
class CCDataVisitor;

// Names the object a copy operation fills; null means the callee makes a new object.
class CCZone
{
public:
    explicit CCZone(CCObject* object = nullptr) : m_pCopyObject(object) {}

    CCObject* m_pCopyObject;
};

class CCCopying
{
public:
    virtual CCObject* copyWithZone(CCZone* zone);
    virtual ~CCCopying() = default;
};

// Reference-counted base of the engine's objects. A new object carries one reference owned by
// its creator; retain and release are atomic so an object may be handed between threads, while
// autorelease belongs to the main thread.
class CCObject : public CCCopying
{
public:
    CCObject();
    CCObject(const CCObject&) = delete;
    CCObject& operator=(const CCObject&) = delete;

    CCObject* copyWithZone(CCZone* zone) override;
    ~CCObject() override;
    virtual bool isEqual(const CCObject* object);
    virtual void acceptVisitor(CCDataVisitor& visitor);
    virtual void update(float dt);

    void retain();
    // Destroys the object when the last reference goes.
    void release();
    CCObject* autorelease();
    unsigned int retainCount() const;
    // The caller owns the one reference of the result (null when the class is not copyable).
    CCObject* copy();

    // Unique id, taken from the global object counter; the first object has id 1.
    const std::uint32_t m_uID;
    // Id of a script-side twin; 0 = none.
    std::int32_t m_nScriptObjectID = 0;

protected:
    std::atomic<std::uint32_t> m_uReference{1};
    // How many times the object was handed to a pool and not yet drained.
    std::uint32_t m_uAutoReleaseCount = 0;

    friend class CCAutoreleasePool;
    friend class CCPoolManager;
};
