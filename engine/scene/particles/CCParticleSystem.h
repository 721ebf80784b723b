#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "scene/CCNode.h"
#include "scene/CCTextureProtocol.h"

class CCDictionary;
class CCTexture2D;

// Runs for ever.
constexpr float kCCParticleDurationInfinity = -1.0f;
// As an end size: every particle keeps its start size.
constexpr float kCCParticleStartSizeEqualToEndSize = -1.0f;
// As an end radius: every particle keeps its start radius.
constexpr float kCCParticleStartRadiusEqualToEndRadius = -1.0f;
// Four vertices a particle, addressed by 16-bit indices.
constexpr unsigned int kCCParticleMaxTotal = 16384;

enum
{
    // Speed, gravity, radial and tangential acceleration.
    kCCParticleModeGravity = 0,
    // Circling the emitter while the radius changes.
    kCCParticleModeRadius = 1,
};

enum
{
    // Particles stay where they were born in the world when the emitter moves.
    kCCPositionTypeFree = 0,
    // Particles follow the emitter's parent but not the emitter's own moves.
    kCCPositionTypeRelative = 1,
    // Particles move with the emitter.
    kCCPositionTypeGrouped = 2,
};

// One particle. Records are plain data: zeroed on allocation and copied over one another.
struct tCCParticle
{
    // Offset from the emitter's origin.
    CCPoint pos;
    // Where the emitter was at birth (world space when free, parent space when relative).
    CCPoint startPos;
    ccColor4F color;
    ccColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;

    struct
    {
        // Velocity in points per second.
        CCPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;

    struct
    {
        // Radians.
        float angle;
        // Radians per second.
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
};

// A node that emits and simulates particles; drawing them is a subclass's job. Live particles
// fill the front of one array allocated once, so a frame is linear in their number and allocates
// nothing. The update is scheduled at initialisation and runs while the node is running.
class CCParticleSystem : public CCNode, public CCTextureProtocol
{
public:
    CCParticleSystem();
    ~CCParticleSystem() override;

    void update(float dt) override;
    // 150 particles, no emission.
    bool init() override;
    // Scaling or rotating the emitter marks the system's transform dirty.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setRotation(float rotation) override;

    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    virtual const CCPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
    virtual const CCPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const CCPoint& variance) { m_tPosVar = variance; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float variance) { m_fLifeVar = variance; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float variance) { m_fAngleVar = variance; }

    // Gravity mode.
    virtual const CCPoint& getGravity() { return modeA.gravity; }
    virtual void setGravity(const CCPoint& gravity) { modeA.gravity = gravity; }
    virtual float getSpeed() { return modeA.speed; }
    virtual void setSpeed(float speed) { modeA.speed = speed; }
    virtual float getSpeedVar() { return modeA.speedVar; }
    virtual void setSpeedVar(float variance) { modeA.speedVar = variance; }
    virtual float getTangentialAccel() { return modeA.tangentialAccel; }
    virtual void setTangentialAccel(float accel) { modeA.tangentialAccel = accel; }
    virtual float getTangentialAccelVar() { return modeA.tangentialAccelVar; }
    virtual void setTangentialAccelVar(float variance) { modeA.tangentialAccelVar = variance; }
    virtual float getRadialAccel() { return modeA.radialAccel; }
    virtual void setRadialAccel(float accel) { modeA.radialAccel = accel; }
    virtual float getRadialAccelVar() { return modeA.radialAccelVar; }
    virtual void setRadialAccelVar(float variance) { modeA.radialAccelVar = variance; }
    virtual bool getRotationIsDir() { return modeA.rotationIsDir; }
    virtual void setRotationIsDir(bool flag) { modeA.rotationIsDir = flag; }

    // Radius mode (angles in degrees).
    virtual float getStartRadius() { return modeB.startRadius; }
    virtual void setStartRadius(float radius) { modeB.startRadius = radius; }
    virtual float getStartRadiusVar() { return modeB.startRadiusVar; }
    virtual void setStartRadiusVar(float variance) { modeB.startRadiusVar = variance; }
    virtual float getEndRadius() { return modeB.endRadius; }
    virtual void setEndRadius(float radius) { modeB.endRadius = radius; }
    virtual float getEndRadiusVar() { return modeB.endRadiusVar; }
    virtual void setEndRadiusVar(float variance) { modeB.endRadiusVar = variance; }
    virtual float getRotatePerSecond() { return modeB.rotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { modeB.rotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() { return modeB.rotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float variance) { modeB.rotatePerSecondVar = variance; }

    virtual bool isActive() { return m_bIsActive; }
    // True exactly for the pair (GL_SRC_ALPHA, GL_ONE).
    virtual bool isBlendAdditive();
    virtual void setBlendAdditive(bool additive);

    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float size) { m_fStartSize = size; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float variance) { m_fStartSizeVar = variance; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float size) { m_fEndSize = size; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float variance) { m_fEndSizeVar = variance; }
    virtual const ccColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    virtual const ccColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const ccColor4F& variance) { m_tStartColorVar = variance; }
    virtual const ccColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    virtual const ccColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const ccColor4F& variance) { m_tEndColorVar = variance; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float spin) { m_fStartSpin = spin; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float variance) { m_fStartSpinVar = variance; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float spin) { m_fEndSpin = spin; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float variance) { m_fEndSpinVar = variance; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    // Stores the total only; more than kCCParticleMaxTotal is refused.
    virtual void setTotalParticles(unsigned int total);

    CCTexture2D* getTexture() override { return m_pTexture; }
    // Retains the new texture, releases the old one and adapts the blend function.
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    // A changed pair is adapted to the texture's alpha.
    void setBlendFunc(ccBlendFunc blendFunc) override;

    virtual bool isOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool modify) { m_bOpacityModifyRGB = modify; }
    virtual int getPositionType() { return m_ePositionType; }
    virtual void setPositionType(int type) { m_ePositionType = type; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool autoRemove) { m_bIsAutoRemoveOnFinish = autoRemove; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }

    // Allocates the particles, sets the defaults and schedules the update. False when they cannot
    // be allocated or for more than kCCParticleMaxTotal.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    // Writes the particle's drawing at newPosition; nothing here.
    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
    // Runs at the end of every update; nothing here.
    virtual void postStep();
    virtual void updateWithNoTime();
    virtual void updateBlendFunc();

    // Reads the property list found through the search paths. False when it cannot be read or
    // describes no valid system.
    bool initWithFile(const char* plistFile);
    // The directory is put before the texture's file name, so a texture is found beside its plist.
    bool initWithDictionary(CCDictionary* dictionary, const char* dirname);

    // False when the system is full.
    bool addParticle();
    void initParticle(tCCParticle* particle);
    // Emits again from the start; every live particle dies at the next update.
    void resetSystem();

protected:
    // A frame's work: emission, then every live particle aged, moved or removed, and each survivor
    // handed to writeQuad(particle, newPosition, index) in index order; postStep at the end. A
    // template so that a subclass with a final quad writer gets it inline, once per particle.
    template <typename WriteQuad>
    void step(float dt, WriteQuad&& writeQuad);

    // Loads "textureFileName" beside the plist, else the inline "textureImageData".
    bool initTextureWithDictionary(CCDictionary* dictionary, const std::string& dirname);

    // The full path of the plist the system was made from.
    std::string m_sPlistFile;
    float m_fElapsed = 0.0f;

    struct
    {
        CCPoint gravity;
        float speed = 0.0f;
        float speedVar = 0.0f;
        float tangentialAccel = 0.0f;
        float tangentialAccelVar = 0.0f;
        float radialAccel = 0.0f;
        float radialAccelVar = 0.0f;
        bool rotationIsDir = false;
    } modeA;

    struct
    {
        float startRadius = 0.0f;
        float startRadiusVar = 0.0f;
        float endRadius = 0.0f;
        float endRadiusVar = 0.0f;
        float rotatePerSecond = 0.0f;
        float rotatePerSecondVar = 0.0f;
    } modeB;

    tCCParticle* m_pParticles = nullptr;
    float m_fEmitCounter = 0.0f;
    // During an update the particle being processed; afterwards the number of quads written.
    unsigned int m_uParticleIdx = 0;
    bool m_bTransformSystemDirty = false;
    unsigned int m_uAllocatedParticles = 0;
    bool m_bIsActive = true;
    unsigned int m_uParticleCount = 0;
    float m_fDuration = 0.0f;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0.0f;
    float m_fLifeVar = 0.0f;
    float m_fAngle = 0.0f;
    float m_fAngleVar = 0.0f;
    float m_fStartSize = 0.0f;
    float m_fStartSizeVar = 0.0f;
    float m_fEndSize = 0.0f;
    float m_fEndSizeVar = 0.0f;
    ccColor4F m_tStartColor = {0, 0, 0, 0};
    ccColor4F m_tStartColorVar = {0, 0, 0, 0};
    ccColor4F m_tEndColor = {0, 0, 0, 0};
    ccColor4F m_tEndColorVar = {0, 0, 0, 0};
    float m_fStartSpin = 0.0f;
    float m_fStartSpinVar = 0.0f;
    float m_fEndSpin = 0.0f;
    float m_fEndSpinVar = 0.0f;
    float m_fEmissionRate = 0.0f;
    unsigned int m_uTotalParticles = 0;
    CCTexture2D* m_pTexture = nullptr;
    ccBlendFunc m_tBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    bool m_bOpacityModifyRGB = false;
    int m_ePositionType = kCCPositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    int m_nEmitterMode = kCCParticleModeGravity;
};

template <typename WriteQuad>
void CCParticleSystem::step(float dt, WriteQuad&& writeQuad)
{
    if (m_bIsActive && m_fEmissionRate != 0.0f) {
        const float rate = 1.0f / m_fEmissionRate;
        // A full system does not save up time, so no burst follows when room appears.
        if (m_uParticleCount < m_uTotalParticles) {
            m_fEmitCounter += dt;
            while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
                addParticle();
                m_fEmitCounter -= rate;
            }
        }
        m_fElapsed += dt;
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) {
            m_bIsActive = false;
            m_fElapsed = m_fDuration;
            m_fEmitCounter = 0.0f;
        }
    }

    m_uParticleIdx = 0;

    CCPoint currentPosition = CCPointZero;
    if (m_ePositionType == kCCPositionTypeFree) {
        currentPosition = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        currentPosition = m_obPosition;
    }

    if (m_bVisible) {
        // Settings and the array are read once into locals: the quad writes store bytes, which
        // the compiler must assume change any member.
        const bool gravityMode = m_nEmitterMode == kCCParticleModeGravity;
        const CCPoint gravity = modeA.gravity;
        const bool grouped = m_ePositionType == kCCPositionTypeGrouped;
        tCCParticle* const particles = m_pParticles;
        unsigned int count = m_uParticleCount;
        unsigned int index = 0;
        while (index < count) {
            tCCParticle* p = &particles[index];
            p->timeToLive -= dt;

            if (p->timeToLive > 0.0f) {
                if (gravityMode) {
                    CCPoint acceleration = gravity;
                    // Without radial or tangential acceleration the direction to the origin adds
                    // nothing: the square root and the divisions are skipped.
                    if ((p->modeA.radialAccel != 0.0f || p->modeA.tangentialAccel != 0.0f) &&
                        (p->pos.x != 0.0f || p->pos.y != 0.0f)) {
                        // The position is not zero, so neither is its length.
                        const float length = sqrtf(p->pos.x * p->pos.x + p->pos.y * p->pos.y);
                        const CCPoint radial = p->pos / length;
                        const CCPoint tangential = CCPoint(-radial.y, radial.x) * p->modeA.tangentialAccel;
                        acceleration = radial * p->modeA.radialAccel + tangential + gravity;
                    }
                    p->modeA.dir = p->modeA.dir + acceleration * dt;
                    p->pos = p->pos + p->modeA.dir * dt;
                } else {
                    p->modeB.angle += p->modeB.degreesPerSecond * dt;
                    p->modeB.radius += p->modeB.deltaRadius * dt;
                    p->pos = CCPoint(-cosf(p->modeB.angle) * p->modeB.radius,
                                     -sinf(p->modeB.angle) * p->modeB.radius);
                }

                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size = std::max(0.0f, p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                // Free and relative particles stay where they were born when the emitter moves.
                const CCPoint newPosition = grouped ? p->pos : p->pos - (currentPosition - p->startPos);
                writeQuad(p, newPosition, index);
                ++index;
            } else {
                // The last live particle takes the dead one's place and is processed next.
                if (index != count - 1) *p = particles[count - 1];
                m_uParticleCount = --count;
                if (count == 0 && m_bIsAutoRemoveOnFinish) {
                    m_uParticleIdx = 0;
                    unscheduleUpdate();
                    // May destroy this system: nothing of it is touched afterwards.
                    if (m_pParent) m_pParent->removeChild(this, true);
                    return;
                }
            }
        }
        m_uParticleIdx = index;
        m_bTransformSystemDirty = false;
    }

    postStep();
}
