/*
 * Turns game data files into TinyXML trees and their attribute texts into integers. CCFileUtils
 * resolves a file name, its content is read into a temporary buffer and parsed into a document the
 * caller owns; elements taken from it live as long as that document. There are two number styles:
 * intAttribute refuses a bad text and leaves the output alone, while the query functions go
 * through parseInt and parseInt64 and store 0 for it.
 */
#include "framework/MIXml.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "core/CCFileUtils.h"
#include "framework/MIUtils.h"

namespace MIXml {

namespace {

constexpr size_t kParserSlack = 16;

}  // namespace

std::unique_ptr<TiXmlDocument> readDocument(const char* fileName)
{
    if (fileName == nullptr) return nullptr;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(fileName);
    unsigned long size = 0;
    // The parser wants a terminated text. TinyXML can step a few bytes past the terminator on a
    // multi-byte character cut by it: zeros after the text keep those reads inside the buffer.
    std::unique_ptr<unsigned char[]> data(files->getFileDataPadded(fullPath.c_str(), "rb", &size, kParserSlack));
    if (data == nullptr) return nullptr;
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(reinterpret_cast<const char*>(data.get()), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error()) return nullptr;
    return document;
}

TiXmlElement* root(TiXmlDocument* document)
{
    return document != nullptr ? document->RootElement() : nullptr;
}

bool intAttribute(const TiXmlElement* element, const char* name, int* value)
{
    const char* text = element->Attribute(name);
    // An empty text needs its own test: strtol would stop at its terminator, and the end check
    // below would take it for 0.
    if (text == nullptr || *text == '\0') return false;
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || number < INT_MIN || number > INT_MAX) return false;
    *value = static_cast<int>(number);
    return true;
}

int64_t parseInt64(const char* text)
{
    if (text == nullptr) return 0;
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // Overflow sets errno, and a text without digits leaves end at its start; either gives 0, not
    // the clamped limit.
    if (end == text || errno != 0) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0' ? static_cast<int64_t>(number) : 0;
}

int parseInt(const char* text)
{
    const int64_t number = parseInt64(text);
    // 3000000000 fits int64 but not int, so it gives 0 here instead of a wrapped value.
    return number < INT_MIN || number > INT_MAX ? 0 : static_cast<int>(number);
}

bool queryIntAttribute(const TiXmlElement* element, const char* name, int* value)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    *value = parseInt(text);
    return true;
}

bool queryInt64Attribute(const TiXmlElement* element, const char* name, int64_t* value)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    *value = parseInt64(text);
    return true;
}

}  // namespace MIXml
