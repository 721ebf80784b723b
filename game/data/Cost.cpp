#include "data/Cost.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "data/CostResource.h"

Cost* Cost::createWithXml(const TiXmlElement* element)
{
    const char* type = element != nullptr ? element->Attribute("type") : nullptr;
    if (type == nullptr) {
        CCLog("no cost type!!");
        return nullptr;
    }
    // Item costs need the item table, which is not loaded yet.
    if (std::strcmp(type, "resource") != 0) {
        CCLog("wrong cost type!!");
        return nullptr;
    }
    Cost* cost = new CostResource();
    if (!cost->initWithXml(element)) {
        cost->release();
        return nullptr;
    }
    return cost;
}
