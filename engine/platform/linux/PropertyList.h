#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One value of a property list, with its children for dictionaries and arrays. Lists are read
// from XML or from the binary form and always written as XML.
class PropertyList
{
public:
    enum class Kind
    {
        Dictionary,
        Array,
        String,
        Integer,
        Real,
        Boolean,
        Date,
        Data
    };

    PropertyList() = default;
    explicit PropertyList(Kind kind) : kind(kind) {}
    static PropertyList makeString(std::string text);
    static PropertyList makeBoolean(bool value);

    // A number as decimal text, a boolean as "1" or "0": the way numbers reach the engine.
    std::string numberText() const;
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real || kind == Kind::Boolean; }
    // Truth of a number, or of a string by its first significant character (Y, y, T, t or 1-9).
    bool boolValue() const;

    // Dictionary access: the first entry under the key, or null; set replaces it or appends.
    const PropertyList* find(const std::string& key) const;
    void set(const std::string& key, PropertyList value);

    // Parses a property list, binary when the bytes begin with the binary magic and XML otherwise.
    // False when they are not one (the result is then undefined).
    static bool parse(const char* data, size_t length, PropertyList& out);
    std::string toXml() const;
    // Writes the XML to a temporary file beside the path and renames it over the path, so the file
    // is either the old one or the whole new one. False when any step fails.
    static bool writeFile(const std::string& path, const PropertyList& root);

    Kind kind = Kind::String;
    // String text; dates and data keep their element text.
    std::string text;
    long long integer = 0;
    double real = 0;
    bool boolean = false;
    // Dictionary keys, parallel to items; items are also an array's elements.
    std::vector<std::string> keys;
    std::vector<PropertyList> items;
};
