/*
 * Fills one PlatformParam from the attributes of an XML element. Profile turns the login type and
 * platform names into codes, the texts become CCString objects the entry owns, and the last two
 * attributes are read as ints. Reading stops at the first missing attribute, so an object whose
 * initWithElement returned false is partly filled at best.
 */
#include "framework/PlatformParam.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/CCString.h"
#include "framework/Profile.h"

namespace {

bool readString(const TiXmlElement* element, const char* name, CCString** field)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    // Drops the text of an earlier read, so reading twice into one field leaks nothing.
    if (*field != nullptr) (*field)->release();
    *field = new CCString(text);
    return true;
}

// A number as the file gives it; one past the int range reads as 0, since converting it is
// undefined. Only a missing attribute leaves the entry incomplete.
bool readNumber(const TiXmlElement* element, const char* name, int* field)
{
    const char* text = element->Attribute(name);
    if (text == nullptr) return false;
    errno = 0;
    // Without an end pointer trailing text is ignored: "12x" gives 12 and "abc" gives 0.
    const long long number = std::strtoll(text, nullptr, 10);
    *field = errno == ERANGE || number < INT_MIN || number > INT_MAX ? 0 : static_cast<int>(number);
    return true;
}

}  // namespace

PlatformParam::~PlatformParam()
{
    // Fields after the point where reading stopped are still null.
    for (CCString* field : {m_forumUrl, m_rateUrl, m_shareUrl, m_downloadUrl, m_shareImageName, m_shareImageUrl,
                            m_payUrl, m_newFeature, m_contactWays}) {
        if (field != nullptr) field->release();
    }
}

bool PlatformParam::initWithElement(const TiXmlElement* element)
{
    const char* loginType = element->Attribute("login_type");
    if (loginType == nullptr) return false;
    // An unknown name gives -1, the same code as "all", and does not fail the entry.
    m_loginType = Profile::getLoginTypeByName(loginType);
    const char* platform = element->Attribute("platform");
    if (platform == nullptr) return false;
    m_platform = Profile::getPlatformByName(platform);
    return readString(element, "forum_url", &m_forumUrl) && readString(element, "rate_url", &m_rateUrl) &&
           readString(element, "share_url", &m_shareUrl) && readString(element, "download_url", &m_downloadUrl) &&
           readString(element, "share_image_name", &m_shareImageName) &&
           readString(element, "share_image_url", &m_shareImageUrl) && readString(element, "pay_url", &m_payUrl) &&
           readString(element, "new_feature", &m_newFeature) &&
           readString(element, "contact_ways", &m_contactWays) &&
           readNumber(element, "is_ad_available", &m_adAvailable) &&
           readNumber(element, "version_code", &m_versionCode);
}
