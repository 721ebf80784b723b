#include "troops/TroopRules.h"

#include <algorithm>

#include "service/BundleXml.h"

TroopRules TroopRules::parse(const WireBytes& troopsFile)
{
    TroopRules rules;
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(troopsFile, document);
    if (root == nullptr) return rules;
    int ratio = 0;
    if (root->QueryIntAttribute("heal_cost_ratio", &ratio) == TIXML_SUCCESS)
        rules.m_healCostRatio = std::max(ratio, 0);
    for (const TiXmlElement* e = root->FirstChildElement("troop"); e != nullptr; e = e->NextSiblingElement("troop")) {
        int id = 0;
        const char* type = e->Attribute("type");
        Troop troop;
        if (e->QueryIntAttribute("id", &id) != TIXML_SUCCESS || type == nullptr ||
            !BuildingRules::readLevel(e, troop.cost))
            continue;
        troop.type = type;
        rules.m_troops[id] = std::move(troop);
    }
    return rules;
}

const TroopRules::Troop* TroopRules::troop(int32_t id) const
{
    const auto found = m_troops.find(id);
    return found != m_troops.end() ? &found->second : nullptr;
}
