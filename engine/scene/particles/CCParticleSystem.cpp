/*
 * Sets up a particle emitter, from code or from a plist dictionary, and fills its array of
 * particles one by one. initWithTotalParticles allocates the array and schedules the updates, so
 * it has to succeed before particles are added; the file and dictionary forms go through it and
 * then load the settings and the texture. The first m_uParticleCount entries are in use, and
 * addParticle initialises the one after them. Each update hands particles and their new positions
 * to updateQuadWithParticle, which is empty here and meant for subclasses. Setting a texture or a
 * blend function ends in updateBlendFunc, which fits the blending to the texture's alpha.
 */
#include "scene/particles/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CCDictionary.h"
#include "core/CCFileUtils.h"
#include "core/CCString.h"
#include "core/ZipUtils.h"
#include "core/base64.h"
#include "core/math/CCPointExtension.h"
#include "core/textures/CCImage.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// A value in [-1, 1] from exactly one rand() draw, in single precision. The draws' order is part
// of what a seeded system produces.
float randomMinus1To1()
{
    // The factor is about 1 / 2147483647, which brings a 31-bit draw into 0..1: a draw of 0 gives
    // -1, and 1073741824 gives about 0.
    return 2.0f * (static_cast<float>(std::rand()) * 4.656613e-10f) - 1.0f;
}

float vary(float value, float variance)
{
    // Spreads evenly to both sides: value 10 with variance 3 gives 7 to 13. The draw is made even
    // when the variance is 0, so such settings do not shift the random sequence.
    return value + variance * randomMinus1To1();
}

// Channel by channel, clamped to 0..1; drawn r, g, b, a.
ccColor4F varyColor(const ccColor4F& colour, const ccColor4F& variance)
{
    ccColor4F result;
    result.r = clampf(vary(colour.r, variance.r), 0.0f, 1.0f);
    result.g = clampf(vary(colour.g, variance.g), 0.0f, 1.0f);
    result.b = clampf(vary(colour.b, variance.b), 0.0f, 1.0f);
    result.a = clampf(vary(colour.a, variance.a), 0.0f, 1.0f);
    return result;
}

// The folder part of a path, with its last slash; empty when there is none.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "fx/fire.plist" gives "fx/", and "fire.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isPair(const ccBlendFunc& blend, GLenum src, GLenum dst)
{
    return blend.src == src && blend.dst == dst;
}

}  // namespace

CCParticleSystem::CCParticleSystem() = default;

CCParticleSystem::~CCParticleSystem()
{
    // The array comes from calloc, so it has to go back through free, not delete.
    std::free(m_pParticles);
    if (m_pTexture) m_pTexture->release();
}

bool CCParticleSystem::init()
{
    return initWithTotalParticles(150);
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles)
{
    // Checked before anything changes, so a refused count leaves the system as it was.
    if (numberOfParticles > kCCParticleMaxTotal) return false;
    m_uTotalParticles = numberOfParticles;

    std::free(m_pParticles);
    m_pParticles = static_cast<tCCParticle*>(std::calloc(numberOfParticles, sizeof(tCCParticle)));
    // calloc may return null for a count of 0, so null is a failure only when memory was asked
    // for.
    if (!m_pParticles && numberOfParticles > 0) {
        m_uAllocatedParticles = 0;
        // A total of 0 makes addParticle refuse, so it does not write through the null array.
        m_uTotalParticles = 0;
        return false;
    }
    m_uAllocatedParticles = numberOfParticles;
    m_uParticleCount = 0;
    m_uParticleIdx = 0;

    m_bIsActive = true;
    // Suits premultiplied textures; updateBlendFunc replaces it when the texture set later is not
    // premultiplied.
    m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    m_bTransformSystemDirty = false;

    // After the updates of priority 0.
    scheduleUpdateWithPriority(1);
    return true;
}

bool CCParticleSystem::initWithFile(const char* plistFile)
{
    if (!plistFile) return false;
    m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileThreadSafe(m_sPlistFile.c_str());
    if (!dictionary) return false;
    // The folder comes from the name as the caller gave it, not from the resolved path, so a
    // relative plist name leads to a relative texture name.
    const bool ok = initWithDictionary(dictionary, folderOf(plistFile).c_str());
    // The thread-safe loader returns a dictionary the caller owns, not an autoreleased one, so it
    // is released whether or not the load worked.
    dictionary->release();
    return ok;
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname)
{
    if (!dictionary) return false;
    // A missing key yields an empty string, which reads as 0, so absent settings need no check of
    // their own.
    auto real = [dictionary](const char* key) { return dictionary->valueForKey(key)->floatValue(); };
    auto integer = [dictionary](const char* key) { return dictionary->valueForKey(key)->intValue(); };

    // A negative count would wrap to a huge one.
    const int maxParticles = integer("maxParticles");
    // Has to run before the settings are read, because it resets the blend function and the
    // emitter mode to defaults that the lines below override.
    if (maxParticles < 0 || !initWithTotalParticles(static_cast<unsigned int>(maxParticles))) return false;

    m_fAngle = real("angle");
    m_fAngleVar = real("angleVariance");
    m_fDuration = real("duration");
    m_tBlendFunc.src = static_cast<GLenum>(integer("blendFuncSource"));
    m_tBlendFunc.dst = static_cast<GLenum>(integer("blendFuncDestination"));

    m_tStartColor = {real("startColorRed"), real("startColorGreen"), real("startColorBlue"),
                     real("startColorAlpha")};
    m_tStartColorVar = {real("startColorVarianceRed"), real("startColorVarianceGreen"),
                        real("startColorVarianceBlue"), real("startColorVarianceAlpha")};
    m_tEndColor = {real("finishColorRed"), real("finishColorGreen"), real("finishColorBlue"),
                   real("finishColorAlpha")};
    m_tEndColorVar = {real("finishColorVarianceRed"), real("finishColorVarianceGreen"),
                      real("finishColorVarianceBlue"), real("finishColorVarianceAlpha")};

    m_fStartSize = real("startParticleSize");
    m_fStartSizeVar = real("startParticleSizeVariance");
    m_fEndSize = real("finishParticleSize");
    m_fEndSizeVar = real("finishParticleSizeVariance");

    // The emitter's place is the node's position; the source position stays as it is.
    setPosition(CCPoint(real("sourcePositionx"), real("sourcePositiony")));
    m_tPosVar = CCPoint(real("sourcePositionVariancex"), real("sourcePositionVariancey"));

    m_fStartSpin = real("rotationStart");
    m_fStartSpinVar = real("rotationStartVariance");
    m_fEndSpin = real("rotationEnd");
    m_fEndSpinVar = real("rotationEndVariance");

    // Only the chosen mode's settings are read, and the other mode's keep their values. A mode
    // that is neither of the two fails the load.
    m_nEmitterMode = integer("emitterType");
    if (m_nEmitterMode == kCCParticleModeGravity) {
        modeA.gravity = CCPoint(real("gravityx"), real("gravityy"));
        modeA.speed = real("speed");
        modeA.speedVar = real("speedVariance");
        modeA.radialAccel = real("radialAcceleration");
        modeA.radialAccelVar = real("radialAccelVariance");
        modeA.tangentialAccel = real("tangentialAcceleration");
        modeA.tangentialAccelVar = real("tangentialAccelVariance");
        modeA.rotationIsDir = dictionary->valueForKey("rotationIsDir")->boolValue();
    } else if (m_nEmitterMode == kCCParticleModeRadius) {
        // Particles travel from the maximum radius to the minimum: 100 and 20 over a life of 4
        // seconds change the radius by -20 a second.
        modeB.startRadius = real("maxRadius");
        modeB.startRadiusVar = real("maxRadiusVariance");
        modeB.endRadius = real("minRadius");
        modeB.endRadiusVar = 0.0f;
        modeB.rotatePerSecond = real("rotatePerSecond");
        modeB.rotatePerSecondVar = real("rotatePerSecondVariance");
    } else {
        return false;
    }

    m_fLife = real("particleLifespan");
    m_fLifeVar = real("particleLifespanVariance");
    // The rate at which births balance deaths with the array just full: 200 particles that live 4
    // seconds need 50 new ones a second.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    return initTextureWithDictionary(dictionary, dirname ? dirname : "");
}

bool CCParticleSystem::initTextureWithDictionary(CCDictionary* dictionary, const std::string& dirname)
{
    m_bOpacityModifyRGB = false;

    // The texture is looked for beside the plist, whatever folder the plist names.
    std::string name = dictionary->valueForKey("textureFileName")->getCString();
    if (!name.empty()) {
        // With the plist in "fx/", both "star.png" and "old/star.png" become "fx/star.png", while
        // "fx/star.png" stays as it is.
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos) {
            name = dirname + name;
        } else if (dirname != name.substr(0, slash + 1)) {
            name = dirname + name.substr(slash + 1);
        }
    }

    CCTexture2D* texture = nullptr;
    if (!name.empty()) {
        // A texture that is not a file may still come inline: no popup for the miss.
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        // The setting is shared by the whole program, so the old value is put back right after the
        // lookup.
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        texture = CCTextureCache::sharedTextureCache()->addImage(name.c_str());
        files->setPopupNotify(notify);
    }
    if (texture) {
        setTexture(texture);
        return true;
    }

    const CCString* data = dictionary->valueForKey("textureImageData");
    // Neither a file nor inline data is no error: the system is left without a texture, and
    // setTexture can supply one later.
    if (data->length() == 0) return true;

    // The inline form is an image, compressed and then written as base64, so the steps undo this
    // in reverse order. Each buffer is freed as soon as the next step has read it, on the failure
    // paths too.
    unsigned char* decoded = nullptr;
    const int decodedLength =
        base64Decode(reinterpret_cast<const unsigned char*>(data->getCString()), data->length(), &decoded);
    if (!decoded || decodedLength <= 0) {
        delete[] decoded;
        return false;
    }
    unsigned char* inflated = nullptr;
    const int inflatedLength = ccInflateMemory(decoded, static_cast<unsigned int>(decodedLength), &inflated);
    delete[] decoded;
    if (!inflated || inflatedLength <= 0) {
        delete[] inflated;
        return false;
    }

    auto* image = new CCImage();
    const bool decodedImage =
        image->initWithImageData(inflated, inflatedLength, CCImage::kFmtUnKnown, 0, 0, 8);
    delete[] inflated;
    if (!decodedImage) {
        image->release();
        return false;
    }
    // Cached under the texture's name; without one the system alone holds it.
    texture = CCTextureCache::sharedTextureCache()->addUIImage(image, name.empty() ? nullptr : name.c_str());
    image->release();
    if (!texture) return false;
    setTexture(texture);
    // setTexture holds its own reference by now, so this gives up the one from creation, which no
    // cache entry accounts for.
    if (name.empty()) texture->release();
    return true;
}

bool CCParticleSystem::addParticle()
{
    if (m_uParticleCount >= m_uTotalParticles) return false;
    // The entry is filled in before the count takes it in, so a half-initialised particle is not
    // counted.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

void CCParticleSystem::initParticle(tCCParticle* particle)
{
    // The statements' order fixes the order of the random draws.
    particle->timeToLive = std::max(0.0f, vary(m_fLife, m_fLifeVar));

    particle->pos.x = vary(m_tSourcePosition.x, m_tPosVar.x);
    particle->pos.y = vary(m_tSourcePosition.y, m_tPosVar.y);

    const ccColor4F start = varyColor(m_tStartColor, m_tStartColorVar);
    const ccColor4F end = varyColor(m_tEndColor, m_tEndColorVar);
    const float life = particle->timeToLive;
    particle->color = start;
    // Deltas are changes per second: red going from 1.0 to 0.2 over a life of 4 seconds gives
    // -0.2.
    particle->deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                            (end.a - start.a) / life};

    particle->size = std::max(0.0f, vary(m_fStartSize, m_fStartSizeVar));
    // The constant is a marker, not a size: the particle keeps its starting size. No end size is
    // drawn then, so the draws that follow move up by one in the sequence.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, vary(m_fEndSize, m_fEndSizeVar));
        particle->deltaSize = (endSize - particle->size) / life;
    }

    const float startAngle = vary(m_fStartSpin, m_fStartSpinVar);
    const float endAngle = vary(m_fEndSpin, m_fEndSpinVar);
    particle->rotation = startAngle;
    particle->deltaRotation = (endAngle - startAngle) / life;

    // Records where the emitter is at birth, in world space for free particles and in the parent's
    // space for relative ones. For any other position type startPos is not written.
    if (m_ePositionType == kCCPositionTypeFree) {
        particle->startPos = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        particle->startPos = m_obPosition;
    }

    // Drawn in both modes: the direction of flight under gravity, the starting angle on the circle
    // in radius mode.
    const float a = vary(m_fAngle, m_fAngleVar) * kDegreesToRadians;

    if (m_nEmitterMode == kCCParticleModeGravity) {
        const CCPoint direction(cosf(a), sinf(a));
        const float speed = vary(modeA.speed, modeA.speedVar);
        // An angle of 90 degrees and a speed of 60 give about (0, 60), straight up.
        particle->modeA.dir = direction * speed;
        particle->modeA.radialAccel = vary(modeA.radialAccel, modeA.radialAccelVar);
        particle->modeA.tangentialAccel = vary(modeA.tangentialAccel, modeA.tangentialAccelVar);
        // Replaces the starting spin with the direction of flight. Node rotation runs clockwise
        // and ccpToAngle counter-clockwise, hence the minus: flying straight up gives -90.
        if (modeA.rotationIsDir) particle->rotation = -ccpToAngle(particle->modeA.dir) * kRadiansToDegrees;
    } else {
        particle->modeB.radius = vary(modeB.startRadius, modeB.startRadiusVar);
        // Drawn even when the marker below makes it unused, so the radius marker, unlike the size
        // marker, does not shift the draws.
        const float endRadius = vary(modeB.endRadius, modeB.endRadiusVar);
        particle->modeB.deltaRadius = modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius
                                          ? 0.0f
                                          : (endRadius - particle->modeB.radius) / life;
        particle->modeB.angle = a;
        // The field holds radians per second despite its name: a setting of 180 is stored as about
        // 3.14.
        particle->modeB.degreesPerSecond =
            vary(modeB.rotatePerSecond, modeB.rotatePerSecondVar) * kDegreesToRadians;
    }
}

void CCParticleSystem::resetSystem()
{
    m_bIsActive = true;
    m_fElapsed = 0.0f;
    // The particles stay counted and only lose their remaining life; m_uParticleCount does not
    // change here.
    for (unsigned int i = 0; i < m_uParticleCount; ++i) m_pParticles[i].timeToLive = 0.0f;
    m_uParticleIdx = m_uParticleCount;
}

void CCParticleSystem::update(float dt)
{
    // The hook takes no index, so m_uParticleIdx carries it. An override has to read it during the
    // call, as the next particle overwrites it.
    step(dt, [this](tCCParticle* particle, const CCPoint& newPosition, unsigned int index) {
        // The hook finds its particle's index where it always has.
        m_uParticleIdx = index;
        updateQuadWithParticle(particle, newPosition);
    });
}

void CCParticleSystem::updateWithNoTime()
{
    // Runs the normal update path with no time passing, so a subclass can refresh its quads.
    update(0.0f);
}

void CCParticleSystem::updateQuadWithParticle(tCCParticle* /*particle*/, const CCPoint& /*newPosition*/) {}

void CCParticleSystem::postStep() {}

void CCParticleSystem::setTotalParticles(unsigned int total)
{
    // A total above the limit is ignored, and the old one stays.
    if (total > kCCParticleMaxTotal) return;
    m_uTotalParticles = total;
}

void CCParticleSystem::setTexture(CCTexture2D* texture)
{
    if (texture == m_pTexture) return;
    if (texture) texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
    // Whether the alpha is premultiplied depends on the texture, so the blend function is checked
    // again. With a null texture it stays as it is.
    updateBlendFunc();
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc)
{
    if (isPair(m_tBlendFunc, blendFunc.src, blendFunc.dst)) return;
    m_tBlendFunc = blendFunc;
    updateBlendFunc();
}

void CCParticleSystem::updateBlendFunc()
{
    if (!m_pTexture) return;
    m_bOpacityModifyRGB = false;
    // GL_ONE as source factor suits colours already multiplied by alpha. Such a texture keeps it,
    // and the flag makes opacity scale the colours as well. Otherwise GL_SRC_ALPHA does the
    // multiplication while blending: red 1.0 at alpha 0.5 contributes 0.5 either way. Any other
    // pair is kept as chosen, with the flag false.
    if (isPair(m_tBlendFunc, GL_ONE, GL_ONE_MINUS_SRC_ALPHA)) {
        if (m_pTexture->hasPremultipliedAlpha()) {
            m_bOpacityModifyRGB = true;
        } else {
            m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        }
    }
}

bool CCParticleSystem::isBlendAdditive()
{
    // Only this exact pair counts: GL_ONE with GL_ONE also adds, but gives false.
    return isPair(m_tBlendFunc, GL_SRC_ALPHA, GL_ONE);
}

void CCParticleSystem::setBlendAdditive(bool additive)
{
    // Additive blending adds each particle, weighted by its alpha, to what is behind it, so
    // overlaps get brighter. Turning it off picks the pair that fits the texture. Without a
    // texture the premultiplied pair is used, and setTexture corrects it later if needed.
    if (additive) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE};
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void CCParticleSystem::setScaleX(float scaleX)
{
    // The scale and rotation setters mark the system's transform as changed before passing the
    // value on, even when the value is the same as before.
    m_bTransformSystemDirty = true;
    CCNode::setScaleX(scaleX);
}

void CCParticleSystem::setScaleY(float scaleY)
{
    m_bTransformSystemDirty = true;
    CCNode::setScaleY(scaleY);
}

void CCParticleSystem::setScale(float scale)
{
    // Raised here as well, so the mark does not depend on how CCNode sets the two axes.
    m_bTransformSystemDirty = true;
    CCNode::setScale(scale);
}

void CCParticleSystem::setRotation(float rotation)
{
    m_bTransformSystemDirty = true;
    CCNode::setRotation(rotation);
}
