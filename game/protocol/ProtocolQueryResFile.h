#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;

// Request 30002: one file of the resource list by its index; the reply's bytes are written below
// the writable folder at the list's path for it.
class ProtocolQueryResFile : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 30002;

    ProtocolQueryResFile() { setCode(kCode); }
    ~ProtocolQueryResFile() override;

    void encode() override;
    void onSuccess() override;

    virtual int32_t getFileIndex() const { return m_fileIndex; }
    virtual void setFileIndex(int32_t index) { m_fileIndex = index; }
    virtual CCString* getFilePath() const { return m_filePath; }
    // Retains the new path and releases the old one.
    virtual void setFilePath(CCString* path);

private:
    int32_t m_fileIndex = -1;
    CCString* m_filePath = nullptr;
};
