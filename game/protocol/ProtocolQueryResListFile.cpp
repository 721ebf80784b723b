/*
 * Sends the client's version, platform, login type, language and the digest of its resource list.
 * A newer list arrives in a failed reply, so the file is replaced from onFailure.
 */
#include "protocol/ProtocolQueryResListFile.h"

#include <memory>
#include <vector>

#include "core/CCLog.h"
#include "framework/MD5.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/DownloadedFile.h"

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
    // The string from hexdigest lives until the end of this statement, which keeps the pointer
    // valid during the write.
    buffer->writeString(digest ? digest->hexdigest().c_str() : "0");
}

void ProtocolQueryResListFile::onFailure()
{
    if (getErrorCode() != kErrorNewList) return;
    std::vector<uint8_t> list;
    // The content is read into memory first, so an unreadable reply leaves the present list file
    // in place.
    if (!DownloadedFile::readContent(getReceiveBuffer(), list)) return;
    if (!DownloadedFile::save(kListFile, list))
        CCLog("message %d: the resource list could not be written", kCode);
}
