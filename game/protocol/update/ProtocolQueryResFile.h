#pragma once

#include <cstdint>
#include <vector>

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCString;

// Request 30002: one file of the resource list by its index; the reply's bytes are written below
// the writable folder at the list's path for it, only when they have the MD5 the list gives (the
// length does not decide). Bytes that differ leave the earlier copy and fail the exchange. The
// sender sets the path and the digest before the reply comes.
class ProtocolQueryResFile : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kQueryResFile;

    ProtocolQueryResFile() { setCode(kCode); }
    ~ProtocolQueryResFile() override;

    void encode() override;
    void onSuccess() override;

    virtual int32_t getFileIndex() const { return m_fileIndex; }
    virtual void setFileIndex(int32_t index) { m_fileIndex = index; }
    virtual CCString* getFilePath() const { return m_filePath; }
    // Retains the new path and releases the old one.
    virtual void setFilePath(CCString* path);
    // The digest the list gives the file.
    virtual CCString* getExpectedMd5() const { return m_expectedMd5; }
    // Retains the new digest text and releases the old one.
    virtual void setExpectedMd5(CCString* md5);

private:
    bool isExpected(const std::vector<uint8_t>& content) const;

    int32_t m_fileIndex = -1;
    CCString* m_filePath = nullptr;
    CCString* m_expectedMd5 = nullptr;
};
