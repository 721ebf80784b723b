#pragma once

#include "core/CCObject.h"

class CCString;
class HelpGroup;
class TiXmlElement;

// One topic of the help index: its title and the file it is read from.
class HelpGroupItem : public CCObject
{
public:
    HelpGroupItem() = default;
    ~HelpGroupItem() override;

    // "name" and "file" are required; false, logged as "HelpGroupItem failed to init", without one.
    bool initWithXml(const TiXmlElement* element);

    // Null until read.
    virtual CCString* getName() const { return m_name; }
    virtual CCString* getFile() const { return m_file; }
    // The group that holds the topic; not retained (the group holds the item).
    virtual HelpGroup* getGroup() const { return m_group; }
    virtual void setGroup(HelpGroup* group) { m_group = group; }

private:
    CCString* m_name = nullptr;
    CCString* m_file = nullptr;
    HelpGroup* m_group = nullptr;
};
