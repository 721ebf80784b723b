#pragma once

#include <set>

#include "core/CCObject.h"

class CCSet;

typedef std::set<CCObject*>::iterator CCSetIterator;

// Unordered membership (kept in address order); each member holds one reference.
class CCSet : public CCObject
{
public:
    CCSet();
    // The same members, each retained once more.
    CCSet(const CCSet& other);
    CCSet& operator=(const CCSet&) = delete;
    ~CCSet() override;

    // New sets built by the copy constructor; the caller owns the one reference.
    CCSet* copy();
    CCSet* mutableCopy();

    unsigned int count() const;
    bool containsObject(CCObject* object) const;
    // Retains the object unless it is null or already a member.
    void addObject(CCObject* object);
    // Releases the object if it was a member.
    void removeObject(CCObject* object);
    void removeAllObjects();

    CCSetIterator begin();
    CCSetIterator end();

    void acceptVisitor(CCDataVisitor& visitor) override;

private:
    std::set<CCObject*> m_set;
};
