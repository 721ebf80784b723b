/*
 * Walks the same-named children of a data element, makes rewards of them and checks file names
 * found in the data.
 */
#include "data/RecordChildren.h"

#include <tinyxml.h>

#include <cstring>

#include "model/Reward.h"

void RecordChildren::readRewards(const TiXmlElement* parent, const char* elementName, CCArray* into)
{
    for (const TiXmlElement* child = firstChild(parent, elementName); child != nullptr;
         child = nextSibling(child, elementName)) {
        Reward* reward = Reward::createFromXml(child);
        if (reward == nullptr) continue;
        into->addObject(reward);
        // The array retains the reward, so the creation reference is given up here.
        reward->release();
    }
}

bool RecordChildren::isBareFileName(const char* text)
{
    if (text == nullptr || *text == '\0') return false;
    // Any ".." is refused, even inside a name: "lair.png" passes, "a..b.png" and "img/lair.png"
    // don't.
    return std::strpbrk(text, "/\\") == nullptr && std::strstr(text, "..") == nullptr;
}

const TiXmlElement* RecordChildren::firstChild(const TiXmlElement* parent, const char* name)
{
    return parent->FirstChildElement(name);
}

const TiXmlElement* RecordChildren::nextSibling(const TiXmlElement* element, const char* name)
{
    return element->NextSiblingElement(name);
}
