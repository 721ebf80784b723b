#pragma once

#include "core/CCObject.h"

class CCArray;
class CCString;
class TiXmlElement;

// A group of the help index and its topics.
class HelpGroup : public CCObject
{
public:
    HelpGroup();
    ~HelpGroup() override;

    // "name" is required, then each "help_item" child is a topic. False, logged as "HelpGroup
    // failed to init", on a missing name or a failing topic (the topics before it stay).
    bool initWithXml(const TiXmlElement* element);

    // Null until read.
    virtual CCString* getName() const { return m_name; }
    // HelpGroupItems in file order; never null.
    virtual CCArray* getItems() const { return m_items; }

private:
    CCString* m_name = nullptr;
    CCArray* m_items;
};
