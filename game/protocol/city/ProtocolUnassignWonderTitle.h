/*
 * Request 40521 keeps the title it was built with, so that code handling the reply can still reach
 * it through getTitleData().
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

class WonderTitleData;

// The wonder's holder takes a title back.
class ProtocolUnassignWonderTitle : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40521;

    explicit ProtocolUnassignWonderTitle(WonderTitleData* title);
    ~ProtocolUnassignWonderTitle() override;

    void encode() override;
    void onSuccess() override;

    virtual WonderTitleData* getTitleData() const { return m_title; }

private:
    WonderTitleData* m_title;
};
