#include "protocol/update/ProtocolQueryResFile.h"

#include <string>
#include <vector>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MD5.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/update/DownloadedFile.h"

ProtocolQueryResFile::~ProtocolQueryResFile()
{
    if (m_filePath != nullptr) m_filePath->release();
    if (m_expectedMd5 != nullptr) m_expectedMd5->release();
}

void ProtocolQueryResFile::setFilePath(CCString* path)
{
    if (path != nullptr) path->retain();
    if (m_filePath != nullptr) m_filePath->release();
    m_filePath = path;
}

void ProtocolQueryResFile::setExpectedMd5(CCString* md5)
{
    if (md5 != nullptr) md5->retain();
    if (m_expectedMd5 != nullptr) m_expectedMd5->release();
    m_expectedMd5 = md5;
}

bool ProtocolQueryResFile::isExpected(const std::vector<uint8_t>& content) const
{
    MD5 digest;
    if (!content.empty()) digest.update(content.data(), content.size());
    return digest.hexdigest() == m_expectedMd5->m_sString;
}

void ProtocolQueryResFile::encode()
{
    MIProtocol::encode();
    MISocketBuffer* buffer = getSendBuffer();
    buffer->writeInt32(Profile::sharedProfile()->getLanguage());
    buffer->writeInt32(m_fileIndex);
}

void ProtocolQueryResFile::onSuccess()
{
    std::vector<uint8_t> content;
    if (!DownloadedFile::readContent(getReceiveBuffer(), content)) return;
    // The whole text, so that a NUL inside it is seen and refused rather than cutting the path.
    const std::string path = m_filePath->m_sString;
    if (!isExpected(content)) {
        CCLog("message %d: file %d is not the listed one", kCode, m_fileIndex);
        setResult(kMalformedResult);
        setErrorCode(kMalformedError);
        return;
    }
    if (DownloadedFile::save(path, content)) return;
    // The screens must not count a file that did not land as downloaded. The path comes from the
    // server's list; only the index goes to the log.
    CCLog("message %d: file %d was refused or could not be written", kCode, m_fileIndex);
    setResult(kMalformedResult);
    setErrorCode(kMalformedError);
}
