/*
 * Turns an object tree into indented text by visiting it. Simple values append their text to the
 * result, while containers share one routine that writes the tags and prints each element with a
 * new printer at the deeper level. Classes that don't override acceptVisitor end up in visitObject
 * and appear as an address.
 */
#include "core/CCPrettyPrinter.h"

#include <cstdarg>
#include <cstdio>

#include "core/CCArray.h"
#include "core/CCBool.h"
#include "core/CCDictionary.h"
#include "core/CCDouble.h"
#include "core/CCInteger.h"
#include "core/CCSet.h"
#include "core/CCString.h"

namespace {

// Formats into a string sized to the output, so no key or indentation can overrun a buffer.
__attribute__((format(printf, 1, 2))) std::string format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list measure;
    // The measuring call uses up the argument list it is given, so it gets a copy and the original
    // stays valid for the real formatting.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A negative length means a formatting error; that and empty output both give an empty string.
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // The size passed includes the terminator: for 5 characters the string has size 5 and the
        // call gets 6.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

}  // namespace

CCPrettyPrinter::CCPrettyPrinter(int indentLevel)
{
    setIndentLevel(indentLevel);
}

void CCPrettyPrinter::clear()
{
    m_sResult.clear();
}

std::string CCPrettyPrinter::getResult()
{
    return m_sResult;
}

void CCPrettyPrinter::setIndentLevel(int indentLevel)
{
    m_nIndentLevel = indentLevel;
    // The level must not be negative, since the cast would turn it into an enormous tab count.
    m_sIndentStr.assign(static_cast<std::size_t>(indentLevel), '\t');
}

// Calls forEach with a function that takes a prefix and an element, and puts line breaks only
// between elements. An array of the integers 7 and 8 at level 0 gives a line break, "<array>", a
// tab and "00: 7", a tab and "01: 8", then "</array>", each on its own line. An empty container
// leaves a blank line between its tags.
template <typename ForEach>
void CCPrettyPrinter::appendContainer(const char* tag, const char* after, ForEach forEach)
{
    const int level = m_nIndentLevel;
    m_sResult += "\n" + m_sIndentStr + "<" + tag + ">\n";
    setIndentLevel(level + 1);
    bool first = true;
    forEach([&](const std::string& prefix, CCObject* element) {
        if (!first) m_sResult += "\n";
        first = false;
        m_sResult += m_sIndentStr + prefix;
        // Starts at the deeper level, so a nested container indents its own tags to match this
        // element, and this printer's level is untouched.
        CCPrettyPrinter printer(m_nIndentLevel);
        element->acceptVisitor(printer);
        m_sResult += printer.getResult();
    });
    setIndentLevel(level);
    m_sResult += "\n" + m_sIndentStr + "</" + tag + ">" + after;
}

void CCPrettyPrinter::visitObject(const CCObject* object)
{
    m_sResult += format("%p", static_cast<const void*>(object));
}

void CCPrettyPrinter::visit(const CCBool* value)
{
    m_sResult += value->getValue() ? "true" : "false";
}

void CCPrettyPrinter::visit(const CCInteger* value)
{
    m_sResult += format("%d", value->getValue());
}

void CCPrettyPrinter::visit(const CCDouble* value)
{
    // Prints six decimals, so 1.5 becomes 1.500000.
    m_sResult += format("%lf", value->getValue());
}

void CCPrettyPrinter::visit(const CCString* value)
{
    m_sResult += value->getCString();
}

void CCPrettyPrinter::visit(const CCArray* value)
{
    appendContainer("array", "", [value](auto&& add) {
        const ccArray* data = value->data;
        // Indices are padded to two digits: 3 gives "03: " and 120 stays "120: ".
        for (unsigned int i = 0; i < data->num; ++i) add(format("%02u: ", i), data->arr[i]);
    });
}

void CCPrettyPrinter::visit(const CCDictionary* value)
{
    appendContainer("dict", "", [value](auto&& add) {
        CCDictElement* element = nullptr;
        CCDictElement* next = nullptr;
        HASH_ITER(hh, value->m_pElements, element, next)
        {
            add(std::string(element->getStrKey()) + ": ", element->getObject());
        }
    });
}

void CCPrettyPrinter::visit(const CCSet* value)
{
    appendContainer("set", "\n", [value](auto&& add) {
        // Iterating does not change the set; only its begin and end are not const.
        auto* set = const_cast<CCSet*>(value);
        for (CCSetIterator it = set->begin(); it != set->end(); ++it) add(std::string(), *it);
    });
}
