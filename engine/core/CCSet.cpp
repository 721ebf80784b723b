#include "core/CCSet.h"

#include "core/CCDataVisitor.h"

CCSet::CCSet() = default;

CCSet::CCSet(const CCSet& other) : CCObject(), m_set(other.m_set)
{
    for (CCObject* object : m_set) object->retain();
}

CCSet::~CCSet()
{
    removeAllObjects();
}

CCSet* CCSet::copy()
{
    return new CCSet(*this);
}

CCSet* CCSet::mutableCopy()
{
    return copy();
}

unsigned int CCSet::count() const
{
    return static_cast<unsigned int>(m_set.size());
}

bool CCSet::containsObject(CCObject* object) const
{
    return m_set.count(object) != 0;
}

void CCSet::addObject(CCObject* object)
{
    if (object == nullptr) return;
    // A second add would take a reference that no removal ever gives back.
    if (m_set.insert(object).second) object->retain();
}

void CCSet::removeObject(CCObject* object)
{
    if (m_set.erase(object) != 0) object->release();
}

void CCSet::removeAllObjects()
{
    // Empty the set before the releases, so a destructor that looks at it sees it consistent.
    std::set<CCObject*> members;
    members.swap(m_set);
    for (CCObject* object : members) object->release();
}

CCSetIterator CCSet::begin()
{
    return m_set.begin();
}

CCSetIterator CCSet::end()
{
    return m_set.end();
}

void CCSet::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}
