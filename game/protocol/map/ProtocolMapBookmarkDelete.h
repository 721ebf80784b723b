/*
 * Keeps one row and column from construction on, so the place sent and the place removed locally
 * on success are the same.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

// Deletes the bookmark at a place.
class ProtocolMapBookmarkDelete : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40604;

    ProtocolMapBookmarkDelete(int32_t row, int32_t column) : m_row(row), m_column(column) { setCode(kCode); }

    void encode() override;
    void onSuccess() override;

private:
    int32_t m_row;
    int32_t m_column;
};
