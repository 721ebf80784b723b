#pragma once

#include "core/CCObject.h"

class CCString;
class TiXmlElement;

// The addresses and switches of one distribution channel on one platform, from one
// "platform_param" element of "platform_params.xml".
class PlatformParam : public CCObject
{
public:
    PlatformParam() = default;
    ~PlatformParam() override;

    // Reads every attribute in order; false at the first one missing (or not a number where one
    // is due), with the fields before it filled.
    bool initWithElement(const TiXmlElement* element);

    virtual int getLoginType() { return m_loginType; }
    virtual int getPlatform() { return m_platform; }
    virtual CCString* getForumUrl() { return m_forumUrl; }
    virtual CCString* getRateUrl() { return m_rateUrl; }
    virtual CCString* getShareUrl() { return m_shareUrl; }
    virtual CCString* getDownloadUrl() { return m_downloadUrl; }
    virtual CCString* getShareImageName() { return m_shareImageName; }
    virtual CCString* getShareImageUrl() { return m_shareImageUrl; }
    virtual CCString* getPayUrl() { return m_payUrl; }
    virtual CCString* getNewFeature() { return m_newFeature; }
    virtual CCString* getContactWays() { return m_contactWays; }
    virtual int isAdAvailable() { return m_adAvailable; }
    virtual int getVersionCode() { return m_versionCode; }

private:
    int m_loginType = 0;
    int m_platform = 0;
    CCString* m_forumUrl = nullptr;
    CCString* m_rateUrl = nullptr;
    CCString* m_shareUrl = nullptr;
    CCString* m_downloadUrl = nullptr;
    CCString* m_shareImageName = nullptr;
    CCString* m_shareImageUrl = nullptr;
    CCString* m_payUrl = nullptr;
    CCString* m_newFeature = nullptr;
    CCString* m_contactWays = nullptr;
    int m_adAvailable = 0;
    int m_versionCode = 0;
};
