/*
 * Fills one server from its XML element, with the servers merged into it as nested objects of the
 * same class. The merged ones go through the same initWithXml, so they can hold further ones, and
 * the parent's array keeps them alive.
 */
#include "data/ServerInfo.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "framework/MIXml.h"

// Created up front so that the destructor can release all three without a null check, even after a
// failed read.
ServerInfo::ServerInfo()
    : m_name(new CCString()), m_ip(new CCString()), m_mergedServers(RecordReader::newArray())
{
}

ServerInfo::~ServerInfo()
{
    m_name->release();
    m_ip->release();
    m_mergedServers->release();
}

bool ServerInfo::initWithXml(const TiXmlElement* element)
{
    const char* recommendType = nullptr;
    // The checks stop at the first missing attribute. Fields read before it keep their new values,
    // and no merged server is read.
    if (!MIXml::queryIntAttribute(element, "id", &m_id) ||
        !RecordReader::readText(element, "name", &m_name) || !RecordReader::readText(element, "ip", &m_ip) ||
        !MIXml::queryIntAttribute(element, "port", &m_port) ||
        (recommendType = element->Attribute("recommend_type")) == nullptr) {
        return RecordReader::failed("ServerInfo");
    }
    m_hot = std::strcmp(recommendType, "new") != 0 ? 1 : 0;
    for (const TiXmlElement* child = element->FirstChildElement("server_info"); child != nullptr;
         child = child->NextSiblingElement("server_info")) {
        auto* merged = new ServerInfo();
        // Kept even half read: a merged server only maps its id to this one.
        merged->initWithXml(child);
        m_mergedServers->addObject(merged);
        merged->release();
    }
    return true;
}

const char* ServerInfo::getRecommendText() const
{
    return getString(isHot() ? "hot" : "recommend");
}
