/*
 * Builds text objects from strings, formats, raw bytes and files, and converts them to numbers and
 * flags. The static creators all end in create, which autoreleases, so callers must retain what
 * they keep. File contents pass through createWithData and therefore also end at the first zero
 * byte.
 */
#include "core/CCString.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/CCDataVisitor.h"
#include "core/CCFileUtils.h"

CCString::CCString() = default;

CCString::CCString(const char* text) : m_sString(text) {}

CCString::CCString(const std::string& text) : m_sString(text) {}

CCString::~CCString()
{
    m_sString.clear();
}

CCString* CCString::create(const std::string& text)
{
    auto* string = new CCString(text);
    string->autorelease();
    return string;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    CCString* string = create("");
    va_list args;
    va_start(args, format);
    // The result is not checked: if no buffer can be had, the caller gets the string just as it
    // was created above.
    string->initWithFormatAndValist(format, args);
    va_end(args);
    return string;
}

CCString* CCString::createWithData(const unsigned char* bytes, unsigned long length)
{
    if (bytes == nullptr) return nullptr;
    // One byte more than the data, for the terminator that the input need not have.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]);
    if (buffer == nullptr) return nullptr;
    std::memcpy(buffer.get(), bytes, length);
    buffer[length] = '\0';
    return create(buffer.get());
}

CCString* CCString::createWithContentsOfFile(const char* fileName)
{
    if (fileName == nullptr) return nullptr;
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fileName, "rb", &size);
    if (data == nullptr) return nullptr;
    CCString* result = createWithData(data, size);
    // The text has been copied by now, so the file buffer is freed whether or not a string was
    // made.
    delete[] data;
    return result;
}

bool CCString::initWithFormatAndValist(const char* format, va_list args)
{
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kMaxFormatLength]);
    if (buffer == nullptr) return false;
    buffer[0] = '\0';
    vsnprintf(buffer.get(), kMaxFormatLength, format, args);
    m_sString = buffer.get();
    return true;
}

const char* CCString::getCString() const
{
    return m_sString.c_str();
}

unsigned int CCString::length() const
{
    return static_cast<unsigned int>(m_sString.length());
}

int CCString::compare(const char* text) const
{
    return std::strcmp(getCString(), text);
}

int CCString::intValue() const
{
    // Parsing stops at the first character that does not fit: "12px" gives 12 and "abc" gives 0.
    return m_sString.empty() ? 0 : std::atoi(m_sString.c_str());
}

float CCString::floatValue() const
{
    return static_cast<float>(doubleValue());
}

double CCString::doubleValue() const
{
    return m_sString.empty() ? 0.0 : std::atof(m_sString.c_str());
}

bool CCString::boolValue() const
{
    // The match is exact, so "False", "0.0" and " 0" all count as true.
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

CCObject* CCString::copyWithZone(CCZone* /*zone*/)
{
    // Not autoreleased: the caller owns the copy's one reference.
    return new CCString(getCString());
}

bool CCString::isEqual(const CCObject* object)
{
    const auto* other = dynamic_cast<const CCString*>(object);
    // Compares all bytes, even past a zero, unlike compare; null or an object of another class is
    // unequal.
    return other != nullptr && other->m_sString == m_sString;
}

void CCString::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}
