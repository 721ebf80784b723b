/*
 * Builds the inputs and particle systems that particle tests run on. ParticlePlist collects key
 * and element pairs through chained calls and turns them into a property list only when xml() is
 * called, while the encoders produce compressed and base64 data from raw bytes. ParticleGLTest
 * creates probes and holds a reference to each through track(), which TearDown gives back.
 */
#include "engine/scene/particles/ParticleTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>

// Dropping any earlier entry first keeps each key unique, so a test can take a ready-made list and
// override one value. The replaced key moves to the end. The element goes in as raw XML.
ParticlePlist& ParticlePlist::set(const std::string& key, std::string element)
{
    remove(key);
    m_entries.emplace_back(key, std::move(element));
    return *this;
}

ParticlePlist& ParticlePlist::real(const std::string& key, float value)
{
    // Nine significant digits are enough for any finite float to read back as the same value; 0.5
    // becomes <real>0.5</real>.
    char text[64];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return set(key, std::string("<real>") + text + "</real>");
}

ParticlePlist& ParticlePlist::integer(const std::string& key, int value)
{
    return set(key, "<integer>" + std::to_string(value) + "</integer>");
}

ParticlePlist& ParticlePlist::text(const std::string& key, const std::string& value)
{
    // The value is not escaped, so a caller must pass characters such as & and < as entities.
    return set(key, "<string>" + value + "</string>");
}

ParticlePlist& ParticlePlist::boolean(const std::string& key, bool value)
{
    return set(key, value ? "<true/>" : "<false/>");
}

ParticlePlist& ParticlePlist::remove(const std::string& key)
{
    std::erase_if(m_entries, [&key](const auto& entry) { return entry.first == key; });
    return *this;
}

std::string ParticlePlist::xml() const
{
    std::string body;
    for (const auto& [key, element] : m_entries) body += "<key>" + key + "</key>" + element + "\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n" +
           body + "</dict></plist>\n";
}

std::string base64Encode(const std::string& bytes)
{
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts stop bytes above 127 from sign-extending into the rest of the group. "Man"
        // gives "TWFu".
        const unsigned int group = static_cast<unsigned char>(bytes[i]) << 16 |
                                   static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                   static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(group >> shift) & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, padded with zero bits: "M" gives "TQ==" and "Ma" gives
        // "TWE=".
        unsigned int group = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string zlibBytes(const std::string& bytes)
{
    // Starts as the worst-case size; compress() overwrites it with the bytes really written, to
    // which the buffer is then cut.
    uLongf length = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(length, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                       static_cast<uLong>(bytes.size())),
              Z_OK);
    out.resize(length);
    return out;
}

void ParticleGLTest::TearDown()
{
    for (CCParticleSystem* system : m_systems) {
        // The scheduler holds every initialised system until it is cleaned up.
        system->cleanup();
        // Balances the retain in track().
        system->release();
    }
    m_systems.clear();
    SpriteGLTest::TearDown();
}

ParticleProbe* ParticleGLTest::load(const std::string& path)
{
    auto* probe = new ParticleProbe();
    if (!probe->initWithFile(path.c_str())) {
        // Unscheduling comes before the release so that the scheduler keeps no hold on a probe
        // that failed to load.
        probe->unscheduleUpdate();
        probe->release();
        return nullptr;
    }
    // The pool takes over the creation reference; the one from track() keeps the probe alive until
    // TearDown.
    probe->autorelease();
    return track(probe);
}

ParticleProbe* ParticleGLTest::make(unsigned int total)
{
    auto* probe = new ParticleProbe();
    // A failure is recorded but does not stop the test, so the probe is returned even then.
    EXPECT_TRUE(probe->initWithTotalParticles(total));
    probe->autorelease();
    return track(probe);
}

ParticlePlist ParticleGLTest::basicPlist(int maxParticles, float life, float size, const ccColor4F& colour)
{
    ParticlePlist plist;
    // A duration of -1 emits without end, and a finish size of -1 keeps the start size. Equal
    // start and finish colours prevent any fade.
    plist.integer("maxParticles", maxParticles)
        .real("particleLifespan", life)
        .real("duration", -1)
        .integer("emitterType", 0)
        .integer("blendFuncSource", GL_ONE)
        .integer("blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA)
        .real("sourcePositionx", 40)
        .real("sourcePositiony", 30)
        .real("startParticleSize", size)
        .real("finishParticleSize", -1)
        .real("startColorRed", colour.r)
        .real("startColorGreen", colour.g)
        .real("startColorBlue", colour.b)
        .real("startColorAlpha", colour.a)
        .real("finishColorRed", colour.r)
        .real("finishColorGreen", colour.g)
        .real("finishColorBlue", colour.b)
        .real("finishColorAlpha", colour.a);
    return plist;
}

std::string ParticleGLTest::twoToneImage()
{
    std::vector<fixtures::Rgba> pixels;
    for (int y = 0; y < 8; ++y) {
        // Rows are pushed from the top: 32 green pixels, then 32 blue.
        for (int x = 0; x < 8; ++x) pixels.push_back(y < 4 ? fixtures::Rgba{0, 255, 0, 255} : fixtures::Rgba{0, 0, 255, 255});
    }
    return fixtures::pngBytes(8, 8, pixels, true);
}
