#include "protocol/update/ProtocolQueryResListFile.h"

#include <memory>
#include <string>
#include <vector>

#include "core/CCLog.h"
#include "framework/MD5.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/update/DownloadedFile.h"

void ProtocolQueryResListFile::encode()
{
    MIProtocol::encode();
    MISocketBuffer* buffer = getSendBuffer();
    Profile* profile = Profile::sharedProfile();
    buffer->writeInt32(Profile::getVersionCode());
    buffer->writeInt32(Profile::getPlatform());
    buffer->writeInt32(profile->getLoginType());
    buffer->writeInt32(profile->getLanguage());
    // "0" never equals a digest, so a client without a list is always sent one.
    std::unique_ptr<MD5> digest(md5OfFile(kListFile));
    buffer->writeString(digest ? digest->hexdigest().c_str() : "0");
}

void ProtocolQueryResListFile::onFailure()
{
    if (getErrorCode() != kErrorNewList) return;
    std::vector<uint8_t> list;
    // Bytes running past the reply are not a list: the one held here stays.
    if (!DownloadedFile::readContent(getReceiveBuffer(), list)) {
        CCLog("message %d: the resource list sent is cut short", kCode);
        setErrorCode(kMalformedError);
        return;
    }
    // Unwritten, the list read next would be the old one: the update would go on as if current.
    if (!DownloadedFile::save(kListFile, list)) {
        CCLog("message %d: the resource list could not be written", kCode);
        setErrorCode(kMalformedError);
    }
}
