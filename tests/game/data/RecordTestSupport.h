#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "framework/net/MISocketBuffer.h"
#include "support/LoopbackServer.h"

// A received record: the bytes in a buffer, read from the start; autoreleased.
inline MISocketBuffer* receivedBuffer(const LoopbackServer::Bytes& bytes)
{
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(bytes.size()) + 1);
    buffer->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    buffer->autorelease();
    return buffer;
}

// Captured engine log lines without their "Engine: " prefix, so that runs of lines can be found.
inline std::string logLines(std::string text)
{
    const std::string prefix = "Engine: ";
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at)) text.erase(at, prefix.size());
    return text;
}

// The text with the attribute name="..." of the element starting at the first match of marker
// left out, or given the value.
inline std::string editAttribute(std::string xml, const std::string& marker, const std::string& name,
                                 const char* value = nullptr)
{
    const size_t element = xml.find(marker);
    if (element == std::string::npos) ADD_FAILURE() << "no " << marker;
    const size_t end = xml.find('>', element);
    const size_t at = xml.find(" " + name + "=\"", element);
    if (at == std::string::npos || at > end) {
        ADD_FAILURE() << "no " << name << " in " << marker;
        return xml;
    }
    const size_t close = xml.find('"', at + name.size() + 3) + 1;
    xml.replace(at, close - at, value != nullptr ? " " + name + "=\"" + value + "\"" : std::string());
    return xml;
}

// The names of the element's attributes, in order.
inline std::vector<std::string> attributeNames(const std::string& xml, const std::string& marker)
{
    std::vector<std::string> names;
    const size_t element = xml.find(marker);
    const size_t end = xml.find('>', element);
    for (size_t equals = xml.find("=\"", element); equals < end; equals = xml.find("=\"", equals + 1)) {
        const size_t start = xml.find_last_of(" \n\t", equals) + 1;
        names.push_back(xml.substr(start, equals - start));
        equals = xml.find('"', equals + 2);
    }
    return names;
}
