#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine.h"
#include "engine/scene/SpriteTestSupport.h"
#include "support/TemporaryFolder.h"

// A quad system whose internals a test may read. Destruction can be watched through a flag.
class ParticleProbe : public CCParticleSystemQuad
{
public:
    ~ParticleProbe() override
    {
        if (destroyed) *destroyed = true;
    }

    const tCCParticle& particle(unsigned int index) const { return m_pParticles[index]; }
    tCCParticle* particles() { return m_pParticles; }
    const ccV3F_C4B_T2F_Quad& quad(unsigned int index) const { return m_pQuads[index]; }
    const ccV3F_C4B_T2F_Quad* quads() const { return m_pQuads; }
    const GLushort* indices() const { return m_pIndices; }
    unsigned int particleIndex() const { return m_uParticleIdx; }
    void setParticleIndex(unsigned int index) { m_uParticleIdx = index; }
    unsigned int allocatedParticles() const { return m_uAllocatedParticles; }
    float elapsed() const { return m_fElapsed; }
    GLuint vertexArray() const { return m_uVAOname; }
    const GLuint* buffers() const { return m_pBuffersVBO; }

    bool* destroyed = nullptr;
};

// A property list of particle keys, written as the editors write them.
class ParticlePlist
{
public:
    ParticlePlist& real(const std::string& key, float value);
    ParticlePlist& integer(const std::string& key, int value);
    ParticlePlist& text(const std::string& key, const std::string& value);
    ParticlePlist& boolean(const std::string& key, bool value);
    ParticlePlist& remove(const std::string& key);

    std::string xml() const;

private:
    ParticlePlist& set(const std::string& key, std::string element);

    std::vector<std::pair<std::string, std::string>> m_entries;
};

std::string base64Encode(const std::string& bytes);
// The deflate stream of the bytes with a zlib header.
std::string zlibBytes(const std::string& bytes);

// Particles drawn on a GL context whose design coordinates are pixels. Systems made through the
// fixture are unscheduled at the end, so none outlives the test in the scheduler.
class ParticleGLTest : public SpriteGLTest
{
protected:
    void TearDown() override;

    // Holds the system until the clean-up; returns it.
    template <typename System>
    System* track(System* system)
    {
        if (system) {
            system->retain();
            m_systems.push_back(system);
        }
        return system;
    }

    // A probe read from a property list, or null (destroyed) when it does not initialise.
    ParticleProbe* load(const std::string& path);
    // A probe with room for total particles, emitting nothing until told to.
    ParticleProbe* make(unsigned int total);

    // A gravity system of particles of one size and colour that stay where they are born at the
    // emitter, at (40, 30); it emits maxParticles / life particles a second.
    static ParticlePlist basicPlist(int maxParticles, float life, float size, const ccColor4F& colour);

    // An 8 x 8 PNG: the top half green, the bottom half blue.
    static std::string twoToneImage();

    TemporaryFolder folder;

private:
    std::vector<CCParticleSystem*> m_systems;
};
