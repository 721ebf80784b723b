/*
 * Stores a node's components in a dictionary keyed by name and forwards frame updates to them. The
 * dictionary is made on the first add, so the other methods allow for its absence. A component has
 * its owner set before onEnter and cleared after onExit, so both callbacks can reach the node.
 */
#include "scene/CCComponentContainer.h"

#include "core/CCDictionary.h"
#include "scene/CCComponent.h"
#include "scene/CCNode.h"

CCComponentContainer::CCComponentContainer(CCNode* owner) : m_pOwner(owner) {}

CCComponentContainer::~CCComponentContainer()
{
    if (m_pComponents) m_pComponents->release();
}

CCComponent* CCComponentContainer::get(const char* name) const
{
    if (!name || !m_pComponents) return nullptr;
    return dynamic_cast<CCComponent*>(m_pComponents->objectForKey(std::string(name)));
}

bool CCComponentContainer::add(CCComponent* component)
{
    if (!component) return false;
    if (!m_pComponents) {
        m_pComponents = CCDictionary::create();
        m_pComponents->retain();
        m_pOwner->scheduleUpdate();
    }
    // The name becomes the key now; a later setName does not move the entry. A name already in use
    // is refused before the component is touched.
    const std::string name = component->getName();
    if (m_pComponents->objectForKey(name)) return false;
    component->setOwner(m_pOwner);
    m_pComponents->setObject(component, name);
    component->onEnter();
    return true;
}

bool CCComponentContainer::remove(const char* name)
{
    CCComponent* component = get(name);
    if (!component) return false;
    component->onExit();
    component->setOwner(nullptr);
    // Comes last because the dictionary may hold the final reference to the component.
    m_pComponents->removeObjectForKey(std::string(name));
    return true;
}

void CCComponentContainer::removeAll()
{
    if (m_pComponents) {
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(m_pComponents, element)
        {
            auto* component = static_cast<CCComponent*>(element->getObject());
            // Keep it alive past its removal so it hears onExit.
            component->retain();
            // Removing inside the loop relies on CCDICT_FOREACH allowing the current element to
            // go.
            m_pComponents->removeObjectForElement(element);
            component->onExit();
            component->setOwner(nullptr);
            component->release();
        }
    }
    m_pOwner->unscheduleUpdate();
}

void CCComponentContainer::visit(float dt)
{
    if (!m_pComponents) return;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pComponents, element)
    {
        element->getObject()->update(dt);
    }
}

bool CCComponentContainer::isEmpty() const
{
    return !m_pComponents || m_pComponents->count() == 0;
}
