/*
 * Declares the title request, which adds no fields to the base's encoding and releases its title
 * list in the destructor.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCArray;

// Lists the wonder titles with their holders.
class ProtocolBuildingQueryWonderTitle : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40517;

    ProtocolBuildingQueryWonderTitle();
    ~ProtocolBuildingQueryWonderTitle() override;

    void onSuccess() override;

    // WonderTitleDatas.
    virtual CCArray* getTitles() const { return m_titles; }

private:
    CCArray* m_titles;
};
