#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;

// Saves a named bookmark of a cell; the bookmark list is fetched anew when it is shown.
class ProtocolMapBookmarkSave : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40602;

    // The alias is copied.
    ProtocolMapBookmarkSave(const char* alias, int32_t row, int32_t column);
    ~ProtocolMapBookmarkSave() override;

    void encode() override;

private:
    CCString* m_alias;
    int32_t m_row;
    int32_t m_column;
};
