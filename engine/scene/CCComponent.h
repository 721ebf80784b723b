#pragma once

#include <string>

#include "core/CCObject.h"

class CCNode;

// Something a node carries by name and updates every frame. No concrete kind exists yet; this is
// what a node requires of one.
class CCComponent : public CCObject
{
public:
    CCComponent() = default;

    // Told when the component is added to a node and when it is removed.
    virtual void onEnter();
    virtual void onExit();

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* name);
    CCNode* getOwner() const { return m_pOwner; }
    void setOwner(CCNode* owner) { m_pOwner = owner; }

protected:
    // Not retained.
    CCNode* m_pOwner = nullptr;
    std::string m_strName;
};
