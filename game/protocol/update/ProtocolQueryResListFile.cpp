#include "protocol/update/ProtocolQueryResListFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "core/CCLog.h"
#include "framework/MD5.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/update/DownloadedFile.h"

namespace {

// TinyXML may read a few bytes past the terminator of a cut multi-byte character.
constexpr size_t kParserSlack = 16;

}  // namespace

bool ProtocolQueryResListFile::isListDocument(const std::vector<uint8_t>& bytes)
{
    std::string text(bytes.begin(), bytes.end());
    // A NUL inside would let the parser see only the part before it.
    if (text.find('\0') != std::string::npos) return false;
    text.append(kParserSlack, '\0');
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    return root != nullptr && std::strcmp(root->Value(), kListRoot) == 0;
}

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
    // The list held here stays unless the new one is whole, parses and has its root.
    if (!DownloadedFile::readContent(getReceiveBuffer(), list) || !isListDocument(list)) {
        CCLog("message %d: the resource list sent is not a list", kCode);
        setErrorCode(kMalformedError);
        return;
    }
    if (!DownloadedFile::save(kListFile, list)) {
        CCLog("message %d: the resource list could not be written", kCode);
        setErrorCode(kMalformedError);
    }
}
