/*
 * Tests how a gfx_effect_param element becomes a parameter object. GfxEffectParam::createFromXml
 * picks the class by the type attribute, and the object then reads its own attributes or is
 * rejected with a log message. Five attribute tables describe one valid element each; the tests
 * turn them into XML, whole or with one thing removed or changed, and check both the object and
 * the captured log.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/GfxEffectAnimationParam.h"
#include "framework/effects/GfxEffectFadeParam.h"
#include "framework/effects/GfxEffectRotateParam.h"
#include "framework/effects/GfxEffectShiftParam.h"
#include "framework/effects/GfxEffectStarShineParam.h"
#include "game/data/DataTestSupport.h"

namespace {

// Both pointers are borrowed, so the texts must outlive the attribute; the tables use string
// literals.
struct Attribute
{
    const char* name;
    const char* value;
};

// A "gfx_effect_param" element of the attributes, leaving out the one named in skip.
std::string elementXml(const std::vector<Attribute>& attributes, const std::string& skip = "")
{
    // Values are inserted without escaping, so they must not contain quotes, "&" or "<".
    std::string xml = "<gfx_effect_param";
    for (const Attribute& a : attributes) {
        // The default empty skip equals no attribute name, so everything is written.
        if (skip != a.name) xml += std::string(" ") + a.name + "=\"" + a.value + "\"";
    }
    return xml + "/>";
}

// Owns the reference that createFromXml returns and gives it up at the end, so pointers cast from
// param are valid only while this object lives. It is passed around by unique_ptr, since a plain
// copy would release the same reference twice.
struct Parsed
{
    GfxEffectParam* param = nullptr;
    std::string log;
    ~Parsed()
    {
        if (param != nullptr) param->release();
    }
};

// Runs one element through the factory. The document is destroyed on return, so the object must
// hold its own copies of the texts it was built from.
std::unique_ptr<Parsed> parse(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str());
    auto parsed = std::make_unique<Parsed>();
    // The capture starts after the XML is parsed, so the log holds what the factory and the
    // parameter classes print.
    CapturedLog log;
    parsed->param = GfxEffectParam::createFromXml(document.RootElement());
    parsed->log = log.take();
    return parsed;
}

// A complete, valid element that other tests copy and spoil in one place. The two switches differ,
// so reading one for the other would show.
const std::vector<Attribute> kAnimation = {{"type", "animation"},     {"z_order", "3"},
                                           {"ani_name_format", "smoke_%d.png"}, {"bounds", "0.5,0.25,0.5,1"},
                                           {"ani_count", "5"},         {"ani_duration", "1.5"},
                                           {"wait_duration", "2"},     {"hide_last_frame", "1"},
                                           {"show_reverse", "0"}};
// The bounds have spaces after the commas and must read the same as without them.
const std::vector<Attribute> kRotate = {{"type", "rotate"},
                                        {"z_order", "1"},
                                        {"image", "wheel.png"},
                                        {"bounds", "0.1, 0.2, 0.3, 0.4"},
                                        {"rotate_duration", "4"}};
// flip_x is left out because it is optional; the test that removes required attributes walks this
// table and would fail on it.
const std::vector<Attribute> kShift = {{"type", "shift"},     {"z_order", "2"},       {"image", "cloud.png"},
                                       {"bounds", "0,0,1,1"}, {"end_pos", "0.5,0.75"}, {"duration", "3"}};
// The four durations differ from one another, so a value read into the wrong field is noticed.
const std::vector<Attribute> kStarShine = {
    {"type", "star_shine"},  {"z_order", "4"},          {"image", "star.png"},        {"star_color", "255,200,0"},
    {"bounds", "0.5,0.5,1,1"}, {"star_height", "0.3"}, {"star_count", "6"},          {"wait_duration", "1"},
    {"fade_in_duration", "0.2"}, {"keep_duration", "0.3"}, {"fade_out_duration", "0.4"}};
const std::vector<Attribute> kFade = {{"type", "fade"},           {"z_order", "5"},
                                      {"image", "glow.png"},      {"bounds", "0.5,0.5,0.2,0.2"},
                                      {"wait_duration", "3"},     {"fade_in_duration", "1"},
                                      {"keep_duration", "2"},     {"fade_out_duration", "1"}};

TEST(GfxEffectParamTest, EachKindReadsEveryAttribute)
{
    auto animation = parse(elementXml(kAnimation));
    // The cast gives null both for a rejected element and for an object of the wrong class; the
    // log in the failure message tells the two apart.
    auto* a = dynamic_cast<GfxEffectAnimationParam*>(animation->param);
    ASSERT_NE(a, nullptr) << animation->log;
    EXPECT_EQ(a->getType(), 0);
    EXPECT_EQ(a->getZOrder(), 3);
    EXPECT_EQ(a->getAniNameFormat(), "smoke_%d.png");
    // The four numbers are x, y, width and height, in that order.
    EXPECT_TRUE(a->getBounds().equalsToRect(CCRect(0.5f, 0.25f, 0.5f, 1)));
    EXPECT_EQ(a->getAniCount(), 5);
    EXPECT_FLOAT_EQ(a->getAniDuration(), 1.5f);
    EXPECT_FLOAT_EQ(a->getWaitDuration(), 2);
    EXPECT_EQ(a->getHideLastFrame(), 1);
    EXPECT_EQ(a->getShowReverse(), 0);

    auto rotate = parse(elementXml(kRotate));
    auto* r = dynamic_cast<GfxEffectRotateParam*>(rotate->param);
    ASSERT_NE(r, nullptr) << rotate->log;
    EXPECT_EQ(r->getType(), 1);
    EXPECT_EQ(r->getImage(), "wheel.png");
    EXPECT_TRUE(r->getBounds().equalsToRect(CCRect(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_FLOAT_EQ(r->getRotateDuration(), 4);

    auto shift = parse(elementXml(kShift));
    auto* s = dynamic_cast<GfxEffectShiftParam*>(shift->param);
    ASSERT_NE(s, nullptr) << shift->log;
    EXPECT_EQ(s->getType(), 2);
    EXPECT_EQ(s->getImage(), "cloud.png");
    EXPECT_FLOAT_EQ(s->getEndPos().x, 0.5f);
    EXPECT_FLOAT_EQ(s->getEndPos().y, 0.75f);
    EXPECT_FLOAT_EQ(s->getDuration(), 3);
    // Without the attribute the value is 0, meaning no flip.
    EXPECT_EQ(s->getFlipX(), 0);

    auto stars = parse(elementXml(kStarShine));
    auto* st = dynamic_cast<GfxEffectStarShineParam*>(stars->param);
    ASSERT_NE(st, nullptr) << stars->log;
    EXPECT_EQ(st->getType(), 3);
    EXPECT_EQ(st->getZOrder(), 4);
    // The text "255,200,0" is split into red, green and blue.
    EXPECT_EQ(st->getStarColor().r, 255);
    EXPECT_EQ(st->getStarColor().g, 200);
    EXPECT_EQ(st->getStarColor().b, 0);
    EXPECT_FLOAT_EQ(st->getStarHeight(), 0.3f);
    EXPECT_EQ(st->getStarCount(), 6);
    EXPECT_FLOAT_EQ(st->getWaitDuration(), 1);
    EXPECT_FLOAT_EQ(st->getFadeInDuration(), 0.2f);
    EXPECT_FLOAT_EQ(st->getKeepDuration(), 0.3f);
    EXPECT_FLOAT_EQ(st->getFadeOutDuration(), 0.4f);

    auto fade = parse(elementXml(kFade));
    auto* f = dynamic_cast<GfxEffectFadeParam*>(fade->param);
    ASSERT_NE(f, nullptr) << fade->log;
    EXPECT_EQ(f->getType(), 4);
    EXPECT_EQ(f->getImage(), "glow.png");
    EXPECT_FLOAT_EQ(f->getWaitDuration(), 3);
    EXPECT_FLOAT_EQ(f->getFadeInDuration(), 1);
    EXPECT_FLOAT_EQ(f->getKeepDuration(), 2);
    EXPECT_FLOAT_EQ(f->getFadeOutDuration(), 1);
}

TEST(GfxEffectParamTest, AMissingRequiredAttributeRejectsTheElementWithItsClassName)
{
    struct Kind
    {
        const std::vector<Attribute>* attributes;
        const char* className;
    };
    const Kind kinds[] = {{&kAnimation, "GfxEffectAnimationParam"},
                          {&kRotate, "GfxEffectRotateParam"},
                          {&kShift, "GfxEffectShiftParam"},
                          {&kStarShine, "GfxEffectStarShineParam"},
                          {&kFade, "GfxEffectFadeParam"}};
    for (const Kind& kind : kinds) {
        // Each required attribute is removed in turn while the others stay valid, so a rejection
        // can only come from the one left out. The rotate table, for example, gives three
        // elements: without image, without bounds and without rotate_duration.
        for (const Attribute& attribute : *kind.attributes) {
            const std::string name = attribute.name;
            // These two behave differently and have their own test: without a type no class can be
            // chosen, and without a z_order the object is still made.
            if (name == "type" || name == "z_order") continue;
            SCOPED_TRACE(std::string(kind.className) + " without " + name);
            auto parsed = parse(elementXml(*kind.attributes, name));
            EXPECT_EQ(parsed->param, nullptr);
            // The message must carry the name of the concrete class, since that is how a faulty
            // element is traced to its kind.
            EXPECT_NE(parsed->log.find(std::string(kind.className) + " failed to init"), std::string::npos)
                << parsed->log;
        }
    }
}

// An animation's name format is later filled with one frame number, so exactly one "%d" is
// accepted. With "%s" or "%n" the formatter would take that number for a pointer, and a second
// "%d" would ask for an argument that is not there.
TEST(GfxEffectParamTest, ValuesOutOfRangeOrMalformedRejectTheElement)
{
    struct Case
    {
        const std::vector<Attribute>* attributes;
        const char* name;
        const char* value;
    };
    // Bounds need four numbers and end_pos two. "nan" and "inf" are valid to a float parser, yet
    // refused. Colour parts must lie in 0 to 255, and "1.5,0,0" fails because the integer ends at
    // the dot, where a comma has to follow. A star_count of 100000000 fits an int, so its refusal
    // shows a lower limit, while 99999999999 does not fit at all.
    const Case cases[] = {
        {&kRotate, "bounds", "0.5,0.5,1"},         {&kRotate, "bounds", "a,b,c,d"},
        {&kRotate, "rotate_duration", "nan"},      {&kRotate, "rotate_duration", "seconds"},
        {&kShift, "end_pos", "0.5"},               {&kShift, "duration", "inf"},
        {&kStarShine, "star_color", "255,200"},    {&kStarShine, "star_color", "256,0,0"},
        {&kStarShine, "star_color", "-1,0,0"},     {&kStarShine, "star_color", "1.5,0,0"},
        {&kStarShine, "star_count", "100000000"},  {&kStarShine, "star_count", "99999999999"},
        {&kAnimation, "ani_count", "x"},           {&kAnimation, "ani_name_format", "smoke_%s.png"},
        {&kAnimation, "ani_name_format", "smoke_%d_%d.png"}, {&kAnimation, "ani_name_format", "smoke_%n.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        std::vector<Attribute> attributes;
        // The bad value takes the place of the good one and the rest of the table stays valid, so
        // the rejection belongs to this attribute.
        for (const Attribute& a : *c.attributes) attributes.push_back(std::string(a.name) == c.name ? Attribute{c.name, c.value} : a);
        auto parsed = parse(elementXml(attributes));
        EXPECT_EQ(parsed->param, nullptr);
        EXPECT_NE(parsed->log.find("failed to init"), std::string::npos) << parsed->log;
    }
}

// Numbers are read as "%d" and "%f" read them: the leading number counts and what follows is not
// looked at; a value the effects can draw (a negative time or size, an empty name) is kept.
TEST(GfxEffectParamTest, NumbersAreTakenAsTheirLeadingValue)
{
    // Builds an element from a base table with some values exchanged by name. A changed name that
    // the base does not contain is ignored, so an optional attribute such as flip_x has to be
    // appended instead.
    const auto with = [](const std::vector<Attribute>& base, std::vector<Attribute> changed) {
        std::vector<Attribute> attributes;
        for (const Attribute& a : base) {
            Attribute taken = a;
            for (const Attribute& c : changed)
                if (std::string(c.name) == a.name) taken = c;
            attributes.push_back(taken);
        }
        return parse(elementXml(attributes));
    };
    // Four numbers are enough for the bounds, so the trailing 9 is dropped and the width of -1 is
    // kept. "4 seconds" gives 4 and "7th" gives 7, whereas "seconds" alone has no leading number
    // and is rejected in the test above.
    auto rotate = with(kRotate, {{"bounds", "0.5,0.5,-1,1,9"}, {"rotate_duration", "4 seconds"}, {"image", ""},
                                 {"z_order", "7th"}});
    auto* rotateParam = dynamic_cast<GfxEffectRotateParam*>(rotate->param);
    ASSERT_NE(rotateParam, nullptr) << rotate->log;
    EXPECT_EQ(rotateParam->getBounds().size.width, -1);
    EXPECT_EQ(rotateParam->getBounds().size.height, 1);
    EXPECT_EQ(rotateParam->getRotateDuration(), 4);
    EXPECT_EQ(rotateParam->getImage(), "");
    EXPECT_EQ(rotateParam->getZOrder(), 7);

    // The count ends at the dot and becomes 6; nothing has to follow it, unlike a colour part,
    // which needs its comma.
    auto stars = with(kStarShine, {{"star_count", "6.5"}, {"keep_duration", "-0.5"}});
    auto* starParam = dynamic_cast<GfxEffectStarShineParam*>(stars->param);
    ASSERT_NE(starParam, nullptr) << stars->log;
    EXPECT_EQ(starParam->getStarCount(), 6);
    EXPECT_EQ(starParam->getKeepDuration(), -0.5f);

    // A negative count passes because it starts with a number, which "x" does not.
    auto animation = with(kAnimation, {{"ani_count", "-2"}});
    auto* animationParam = dynamic_cast<GfxEffectAnimationParam*>(animation->param);
    ASSERT_NE(animationParam, nullptr) << animation->log;
    EXPECT_EQ(animationParam->getAniCount(), -2);
}

TEST(GfxEffectParamTest, TheKindDecidesTheClassAndAMissingZOrderIsZero)
{
    // The element also lacks most attributes, but the type is looked at first, so the log names
    // the type as the reason.
    auto smoke = parse("<gfx_effect_param type=\"smoke\" z_order=\"1\" image=\"a.png\"/>");
    EXPECT_EQ(smoke->param, nullptr);
    EXPECT_NE(smoke->log.find("wrong gfx effect type!!"), std::string::npos);
    auto untyped = parse("<gfx_effect_param z_order=\"1\" image=\"a.png\"/>");
    EXPECT_EQ(untyped->param, nullptr);
    EXPECT_NE(untyped->log.find("no gfx effect type!!"), std::string::npos);

    // The shared base logs its own failure under the name GfxEffectParam, yet the object is still
    // returned with z order 0. The log alone therefore does not mean that the element was
    // rejected.
    auto noZ = parse(elementXml(kRotate, "z_order"));
    ASSERT_NE(noZ->param, nullptr);
    EXPECT_EQ(noZ->param->getZOrder(), 0);
    EXPECT_NE(noZ->log.find("GfxEffectParam failed to init"), std::string::npos);

    // Only flip_x 1 flips; the attribute may be left out.
    struct Flip
    {
        const char* value;
        int stored;
    };
    // The number is stored as written and not reduced to 0 or 1: "2" stays 2. Code that reads it
    // must compare with 1 instead of testing for non-zero.
    for (const Flip& flip : {Flip{"1", 1}, Flip{"0", 0}, Flip{"2", 2}}) {
        std::vector<Attribute> attributes = kShift;
        attributes.push_back({"flip_x", flip.value});
        auto parsed = parse(elementXml(attributes));
        auto* shift = dynamic_cast<GfxEffectShiftParam*>(parsed->param);
        ASSERT_NE(shift, nullptr) << parsed->log;
        EXPECT_EQ(shift->getFlipX(), flip.stored);
    }
}

}  // namespace
