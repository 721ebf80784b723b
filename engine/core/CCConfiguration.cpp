/*
 * Creates one shared configuration on first use and fills a dictionary of named values in two
 * steps: fixed engine settings in init, then the driver's strings, limits and capabilities in
 * gatherGPUInfo. The limits and capabilities are kept both as members and as dictionary values, so
 * the typed getters can read them by key. The shared object's texture limit is also published
 * through an atomic, which can be read without touching the object. Purging drops the object with
 * everything gathered, and the next use starts again from init.
 */
#include "core/CCConfiguration.h"

#include <atomic>
#include <cstring>

#include "core/CCBool.h"
#include "core/CCDictionary.h"
#include "core/CCDouble.h"
#include "core/CCInteger.h"
#include "core/CCPrettyPrinter.h"
#include "core/CCString.h"
#include "platform/CCGL.h"

namespace {

CCConfiguration* s_sharedConfiguration = nullptr;
// Apart from the object: image decoders on worker threads read it while the main thread may make
// or purge the configuration.
std::atomic<int> s_gatheredMaxTextureSize{0};

const char* glText(GLenum name)
{
    // glGetString gives null when there is no current context; the empty string keeps a null from
    // reaching CCString::create.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

}  // namespace

CCConfiguration* CCConfiguration::sharedConfiguration()
{
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new CCConfiguration();
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void CCConfiguration::purgeConfiguration()
{
    if (s_sharedConfiguration) s_sharedConfiguration->release();
    s_sharedConfiguration = nullptr;
    // Back to 0, so that readers do not go on using the limit of a configuration that is gone.
    s_gatheredMaxTextureSize.store(0);
}

CCConfiguration::~CCConfiguration()
{
    if (m_pValueDict) m_pValueDict->release();
}

int CCConfiguration::gatheredMaxTextureSize()
{
    return s_gatheredMaxTextureSize.load();
}

// Must run before any getter or gatherGPUInfo, because they use m_pValueDict without checking it
// for null.
bool CCConfiguration::init()
{
    m_pValueDict = new CCDictionary();
    m_pValueDict->setObject(CCString::create("1.0"), "engine.version");
    m_pValueDict->setObject(CCBool::create(false), "engine.compiled_with_profiler");
    m_pValueDict->setObject(CCBool::create(true), "engine.compiled_with_gl_state_cache");
    return true;
}

void CCConfiguration::gatherGPUInfo()
{
    m_pValueDict->setObject(CCString::create(glText(GL_VENDOR)), "gl.vendor");
    m_pValueDict->setObject(CCString::create(glText(GL_RENDERER)), "gl.renderer");
    m_pValueDict->setObject(CCString::create(glText(GL_VERSION)), "gl.version");

    // Only the pointer is kept: the text belongs to GL. It has to be set before the
    // checkForGLExtension calls below, which answer false while it is null.
    m_pGlExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_nMaxTextureSize);
    // A configuration made apart from the shared one must not overwrite the published limit.
    if (this == s_sharedConfiguration) s_gatheredMaxTextureSize.store(m_nMaxTextureSize);
    m_pValueDict->setObject(CCInteger::create(m_nMaxTextureSize), "gl.max_texture_size");
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &m_nMaxTextureUnits);
    m_pValueDict->setObject(CCInteger::create(m_nMaxTextureUnits), "gl.max_texture_units");
    // GL leaves the count at 0 where it does not know the query.
    m_nMaxSamplesAllowed = 0;
    glGetIntegerv(GL_MAX_SAMPLES_APPLE, &m_nMaxSamplesAllowed);
    m_pValueDict->setObject(CCInteger::create(m_nMaxSamplesAllowed), "gl.max_samples_allowed");

    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    m_pValueDict->setObject(CCBool::create(m_bSupportsPVRTC), "gl.supports_PVRTC");
    // Taken as given, without asking the driver.
    m_bSupportsNPOT = true;
    m_pValueDict->setObject(CCBool::create(m_bSupportsNPOT), "gl.supports_NPOT");
    // Mesa names the same BGRA upload capability differently.
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888") ||
                          checkForGLExtension("GL_EXT_texture_format_BGRA8888");
    m_pValueDict->setObject(CCBool::create(m_bSupportsBGRA8888), "gl.supports_BGRA8888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    m_pValueDict->setObject(CCBool::create(m_bSupportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    // The name has no vendor prefix, so GL_OES_vertex_array_object and
    // GL_APPLE_vertex_array_object both match.
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    m_pValueDict->setObject(CCBool::create(m_bSupportsShareableVAO), "gl.supports_vertex_array_object");
}

bool CCConfiguration::checkForGLExtension(const std::string& name) const
{
    // A plain substring search: a name that is only the beginning of a longer extension name
    // matches as well.
    return m_pGlExtensions && std::strstr(m_pGlExtensions, name.c_str()) != nullptr;
}

const char* CCConfiguration::getCString(const char* key, const char* defaultValue) const
{
    // The returned text belongs to the stored value, so it must not be kept past a replacement of
    // that key or a purge.
    if (auto* text = dynamic_cast<CCString*>(m_pValueDict->objectForKey(key))) return text->getCString();
    return defaultValue;
}

bool CCConfiguration::getBool(const char* key, bool defaultValue) const
{
    CCObject* value = m_pValueDict->objectForKey(key);
    // Numbers are not converted: a CCInteger of 1 gives the default, not true.
    if (auto* flag = dynamic_cast<CCBool*>(value)) return flag->getValue();
    if (auto* text = dynamic_cast<CCString*>(value)) return text->boolValue();
    return defaultValue;
}

double CCConfiguration::getNumber(const char* key, double defaultValue) const
{
    CCObject* value = m_pValueDict->objectForKey(key);
    // Tried in turn: a double as it is, an integer widened, a text parsed. An "engine.fps" stored
    // as the text "30" therefore reads as 30.0, while a CCBool gives the default.
    if (auto* number = dynamic_cast<CCDouble*>(value)) return number->getValue();
    if (auto* number = dynamic_cast<CCInteger*>(value)) return number->getValue();
    if (auto* text = dynamic_cast<CCString*>(value)) return text->doubleValue();
    return defaultValue;
}

void CCConfiguration::dumpInfo() const
{
    CCPrettyPrinter visitor(0);
    m_pValueDict->acceptVisitor(visitor);
}
