#pragma once

#include <cstdarg>
#include <string>

#include "core/CCObject.h"

// Reference-counted text; may hold any bytes, though the C-string views stop at the first zero.
class CCString : public CCObject
{
public:
    CCString();
    explicit CCString(const char* text);
    explicit CCString(const std::string& text);
    ~CCString() override;

    static CCString* create(const std::string& text);
    // Output beyond kMaxFormatLength - 1 characters is cut.
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The bytes up to the first zero byte; null when bytes is null.
    static CCString* createWithData(const unsigned char* bytes, unsigned long length);
    // The whole file found through the search paths; null when it cannot be read.
    static CCString* createWithContentsOfFile(const char* fileName);

    // Replaces the text; false (text unchanged) when the scratch buffer cannot be allocated.
    bool initWithFormatAndValist(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    const char* getCString() const;
    // Length in bytes.
    unsigned int length() const;
    // Byte-wise comparison up to the first zero byte: negative, 0 or positive.
    int compare(const char* text) const;
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False only for "", "0" and "false".
    bool boolValue() const;

    CCObject* copyWithZone(CCZone* zone) override;
    bool isEqual(const CCObject* object) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    static constexpr int kMaxFormatLength = 100 * 1024;

    std::string m_sString;
};
