#pragma once

#include <cctype>
#include <cstdint>
#include <typeinfo>

// Classes that can tell a stable number for their own type implement this.
class TypeInfo
{
public:
    virtual ~TypeInfo() = default;
    virtual uint32_t getClassTypeInfo() = 0;

    // 32-bit FNV-style hash over the upper-cased characters of a type name.
    static uint32_t hashTypeName(const char* name)
    {
        uint32_t hash = 0;
        for (const char* c = name; *c; ++c) {
            hash = (hash * 16777619u) ^ static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*c)));
        }
        return hash;
    }

    template <typename T>
    static uint32_t hashOf()
    {
        return hashTypeName(typeid(T).name());
    }
};
