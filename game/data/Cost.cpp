/*
 * Turns a price element into the subclass its "type" text selects, and hands out the object only
 * once that subclass has read its own attributes.
 */
#include "data/Cost.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCLog.h"
#include "data/CostItem.h"
#include "data/CostResource.h"

Cost* Cost::createWithXml(const TiXmlElement* element)
{
    const char* type = element != nullptr ? element->Attribute("type") : nullptr;
    if (type == nullptr) {
        CCLog("no cost type!!");
        return nullptr;
    }
    Cost* cost = nullptr;
    if (std::strcmp(type, "resource") == 0) {
        cost = new CostResource();
    } else if (std::strcmp(type, "item") == 0) {
        cost = new CostItem();
    } else {
        CCLog("wrong cost type!!");
        return nullptr;
    }
    // The cost still has just the reference from new, so this release destroys it together with
    // anything initWithXml had already stored.
    if (!cost->initWithXml(element)) {
        cost->release();
        return nullptr;
    }
    return cost;
}
