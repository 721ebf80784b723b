/*
 * Converts property lists between their file form and a tree of PropertyList values. parse hands
 * binary data to its own reader and treats the rest as XML, where parseValue goes down the
 * elements recursively and gives up on the whole document at the first one it cannot take. toXml
 * walks the tree the other way through printValue, then adjusts the text so that whitespace
 * survives a later read. writeFile puts that text in a temporary file and renames it over the
 * target. A dictionary is held as two parallel lists, keys and items, where equal indexes belong
 * together.
 */
#include "platform/linux/PropertyList.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/linux/BinaryPropertyListReader.h"

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

std::string trimmed(const char* text)
{
    std::string value = text ? text : "";
    const size_t first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = value.find_last_not_of(" \t\r\n");
    return value.substr(first, last - first + 1);
}

// All text of an element: entities and CDATA sections may split it into several nodes.
std::string elementText(const XMLElement* element)
{
    std::string text;
    for (const XMLNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        if (node->ToText()) text += node->Value();
    }
    return text;
}

template <typename Number>
bool parseNumber(const XMLElement* element, Number& value)
{
    std::string text = trimmed(elementText(element).c_str());
    // from_chars does not accept a leading plus, so one is dropped here.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // The number must use up the whole text: "12" passes, while "12x", an empty element and a
    // value outside the type's range fail.
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool parseValue(const XMLElement* element, PropertyList& out)
{
    const char* name = element->Name();
    if (std::strcmp(name, "dict") == 0) {
        out = PropertyList(PropertyList::Kind::Dictionary);
        for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
            // Children come in pairs, a key and then its value. Setting key to the value below
            // makes the loop step on to the next pair, and a key at the end without a value fails.
            const XMLElement* value = key->NextSiblingElement();
            if (std::strcmp(key->Name(), "key") != 0 || !value) return false;
            PropertyList item;
            if (!parseValue(value, item)) return false;
            // A repeated key keeps its first position but takes the last value.
            out.set(elementText(key), std::move(item));
            key = value;
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out = PropertyList(PropertyList::Kind::Array);
        for (const XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            // Parsed in place, in the element just added; deeper calls only add to that element's
            // own lists, so the reference stays valid.
            out.items.emplace_back();
            if (!parseValue(child, out.items.back())) return false;
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        out = PropertyList::makeString(elementText(element));
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        out = PropertyList(PropertyList::Kind::Integer);
        return parseNumber(element, out.integer);
    }
    if (std::strcmp(name, "real") == 0) {
        out = PropertyList(PropertyList::Kind::Real);
        return parseNumber(element, out.real);
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out = PropertyList::makeBoolean(name[0] == 't');
        return true;
    }
    if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        out = PropertyList(std::strcmp(name, "date") == 0 ? PropertyList::Kind::Date
                                                          : PropertyList::Kind::Data);
        // Dates and data stay as their trimmed text; they are not decoded, and printValue writes
        // the same text back.
        out.text = trimmed(elementText(element).c_str());
        return true;
    }
    return false;
}

void printValue(const PropertyList& value, tinyxml2::XMLPrinter& printer)
{
    switch (value.kind) {
        case PropertyList::Kind::Dictionary:
            printer.OpenElement("dict");
            for (size_t i = 0; i < value.items.size(); ++i) {
                printer.OpenElement("key");
                printer.PushText(value.keys[i].c_str());
                printer.CloseElement();
                printValue(value.items[i], printer);
            }
            printer.CloseElement();
            return;
        case PropertyList::Kind::Array:
            printer.OpenElement("array");
            for (const PropertyList& item : value.items) printValue(item, printer);
            printer.CloseElement();
            return;
        case PropertyList::Kind::Boolean:
            printer.OpenElement(value.boolean ? "true" : "false");
            printer.CloseElement();
            return;
        default:
            break;
    }
    // Indexed by the number of the Kind, so the order must follow the enum, and a new kind needs
    // its name at the matching place. The dictionary, array and boolean entries only hold their
    // places, as those kinds returned above.
    static const char* const kNames[] = {"dict", "array", "string", "integer",
                                         "real", "true",  "date",   "data"};
    printer.OpenElement(kNames[static_cast<int>(value.kind)]);
    const std::string text = value.isNumber() ? value.numberText() : value.text;
    printer.PushText(text.c_str());
    printer.CloseElement();
}

bool writeAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        // A signal may interrupt the call before anything is written, and that is retried. After a
        // short write the loop goes on with the remaining bytes, while 0 is taken as failure so
        // that it cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

PropertyList PropertyList::makeString(std::string text)
{
    PropertyList value(Kind::String);
    value.text = std::move(text);
    return value;
}

PropertyList PropertyList::makeBoolean(bool flag)
{
    PropertyList value(Kind::Boolean);
    value.boolean = flag;
    return value;
}

std::string PropertyList::numberText() const
{
    switch (kind) {
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Boolean:
            return boolean ? "1" : "0";
        case Kind::Real: {
            char buffer[64];
            // Gives the shortest digits that read back as the same value, whatever the locale: 0.1
            // gives "0.1". No terminator is written, so result.ptr marks the end.
            const auto result = std::to_chars(buffer, buffer + sizeof(buffer), real);
            return std::string(buffer, result.ptr);
        }
        default:
            return "";
    }
}

bool PropertyList::boolValue() const
{
    switch (kind) {
        case Kind::Boolean:
            return boolean;
        case Kind::Integer:
            return integer != 0;
        case Kind::Real:
            return real != 0;
        // Skips whitespace, one sign and zeros, then looks at a single character: " +007" stops at
        // 7 and is true, "000" runs out and is false, and "no" is false.
        case Kind::String: {
            size_t i = 0;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
            while (i < text.size() && text[i] == '0') ++i;
            return i < text.size() && std::strchr("YyTt123456789", text[i]) != nullptr;
        }
        default:
            return false;
    }
}

// Looks through the keys in order. The pointer goes into items, so a later set that adds a key may
// leave it dangling.
const PropertyList* PropertyList::find(const std::string& key) const
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return &items[i];
    }
    return nullptr;
}

void PropertyList::set(const std::string& key, PropertyList value)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            items[i] = std::move(value);
            return;
        }
    }
    keys.push_back(key);
    items.push_back(std::move(value));
}

bool PropertyList::parse(const char* data, size_t length, PropertyList& out)
{
    if (!data) return false;
    if (BinaryPropertyListReader::hasMagic(data, length)) return BinaryPropertyListReader::parse(data, length, out);
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(data, length) != tinyxml2::XML_SUCCESS) return false;
    const XMLElement* root = document.RootElement();
    if (!root) return false;
    // The plist wrapper may be missing, but when present it must hold exactly one element.
    if (std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
        if (!root || root->NextSiblingElement()) return false;
    }
    return parseValue(root, out);
}

std::string PropertyList::toXml() const
{
    tinyxml2::XMLPrinter printer;
    printer.PushHeader(false, true);
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    printValue(*this, printer);
    printer.CloseElement();

    // A reader turns a raw carriage return into a line feed, so every one (they can only come
    // from values) goes out as a character reference and reads back as it was.
    std::string xml;
    for (const char* c = printer.CStr(); *c; ++c) {
        if (*c == '\r')
            xml += "&#13;";
        else
            xml += *c;
    }

    // A reader drops a text of whitespace alone, so such a string or key goes out as character
    // references. Text escapes "<", so these tags are never part of a value.
    for (const std::string tag : {"string", "key"}) {
        const std::string open = "<" + tag + ">";
        const std::string close = "</" + tag + ">";
        for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
            const size_t start = at + open.size();
            // Carriage returns are not listed here because the pass above already turned them into
            // references.
            const size_t end = xml.find_first_not_of(" \t\n\v\f", start);
            at = start;
            // Only a non-empty run that reaches the closing tag is replaced: two spaces in a
            // string become "&#32;&#32;". Otherwise the search goes on after this opening tag.
            if (end == std::string::npos || end == start || xml.compare(end, close.size(), close) != 0) continue;
            std::string references;
            for (size_t i = start; i < end; ++i) references += "&#" + std::to_string(static_cast<int>(xml[i])) + ";";
            xml.replace(start, end - start, references);
        }
    }
    return xml;
}

bool PropertyList::writeFile(const std::string& path, const PropertyList& root)
{
    const std::string bytes = root.toXml();
    // Placed in the same folder as the target, so the rename stays on one file system and swaps
    // the file in a single step.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;

    // Synced before the rename; otherwise a crash could leave the final name on incomplete
    // contents.
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }

    // Make the rename itself durable.
    const size_t slash = path.find_last_of('/');
    // "a/b" gives "a", "/b" gives "/" and a bare name gives ".".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}
