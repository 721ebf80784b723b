#pragma once

#include <string>

#include "core/CCObject.h"

class CCDictionary;

// What the GL implementation offers, gathered once a context exists, and the engine's named
// settings with typed getters that fall back to defaults.
class CCConfiguration : public CCObject
{
public:
    CCConfiguration() = default;
    ~CCConfiguration() override;

    static CCConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    bool init();
    // Needs a current GL context.
    void gatherGPUInfo();
    // True when the extensions string is known and contains name.
    bool checkForGLExtension(const std::string& name) const;

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    // The shared configuration's texture size limit, 0 while none was gathered; never creates it.
    static int gatheredMaxTextureSize();
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }

    // A value of another type than the getter reads, or a missing key, gives the default.
    const char* getCString(const char* key, const char* defaultValue = nullptr) const;
    bool getBool(const char* key, bool defaultValue = false) const;
    double getNumber(const char* key, double defaultValue = 0.0) const;

    // Renders the values as text; the text goes nowhere.
    void dumpInfo() const;

private:
    int m_nMaxTextureSize = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    int m_nMaxSamplesAllowed = 0;
    int m_nMaxTextureUnits = 0;
    const char* m_pGlExtensions = nullptr;
    CCDictionary* m_pValueDict = nullptr;
};
