#pragma once

class CCComponent;
class CCDictionary;
class CCNode;

// A node's components by name. Allocates nothing until the first component arrives; the first
// one makes the owner update every frame.
class CCComponentContainer
{
public:
    explicit CCComponentContainer(CCNode* owner);
    virtual ~CCComponentContainer();
    CCComponentContainer(const CCComponentContainer&) = delete;
    CCComponentContainer& operator=(const CCComponentContainer&) = delete;

    // Null when nothing is stored under the name.
    virtual CCComponent* get(const char* name) const;
    // False when the name is taken (or the component is null).
    virtual bool add(CCComponent* component);
    // False when nothing is stored under the name.
    virtual bool remove(const char* name);
    // Also stops the owner's per-frame update, whether or not anything was stored.
    virtual void removeAll();
    // The per-frame update of every component, in the order they were added.
    virtual void visit(float dt);

    bool isEmpty() const;

private:
    CCDictionary* m_pComponents = nullptr;
    // Not retained: the owner holds this container.
    CCNode* m_pOwner;
};
