/*
 * Turns one item element into a record and produces its display texts. The type and category names
 * are matched against tables whose index is the stored number, and the type then decides how the
 * param is read and how the description is filled. String-table texts are resolved once, at load,
 * while the numbers in a description are filled in at each call.
 */
#include "data/items/Item.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIXml.h"
#include "model/Player.h"

namespace {

// Indexed by Item::Type, so the order must follow the enum: "gem" at index 11 is kTypeGem. A type
// added to the enum without a name here would leave a null entry for strcmp to read.
const char* const kTypeNames[Item::kTypeCount] = {
    "gold",       "currency",        "time",         "random_teleport", "effect",     "reward",
    "exp",        "troop_move_time", "troop_return", "gear_craft",      "troop_size", "gem",
    "random_gem", "gold_card",
};

// Attribute values of the categories 0..6, and the keys of their tab texts.
const char* const kCategoryNames[Item::kCategoryCount] = {"war",     "resource", "build", "time",
                                                          "special", "gem",      "chest"};
// Differs from the names above in one place: category 3 is "time" in the data but "accelerate" in
// the string table.
const char* const kCategoryKeys[Item::kCategoryCount] = {"war",     "resource", "build", "accelerate",
                                                         "special", "gem",      "chest"};

// A new string of the attribute, or null when it is absent.
CCString* copyAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? new CCString(value) : nullptr;
}

// The string-table text of the key the attribute names, or null when the attribute is absent.
CCString* resolveAttribute(const TiXmlElement* element, const char* name)
{
    const char* key = element->Attribute(name);
    return key != nullptr ? new CCString(getStringResource(key)) : nullptr;
}

bool failed()
{
    CCLog("%s failed to init", "Item");
    return false;
}

}  // namespace

// Some of the strings are null when initWithXml stopped early or the item has no brief.
Item::~Item()
{
    for (CCString* string : {m_bgImage, m_tagImage, m_name, m_description, m_obtainText, m_brief}) {
        if (string != nullptr) string->release();
    }
}

// Meant to run once on a new item, as the string fields are overwritten without a release. On
// failure the fields read so far stay set, and the destructor frees them.
bool Item::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "id", &m_id)) return failed();
    if ((m_bgImage = copyAttribute(element, "bg_image")) == nullptr) return failed();
    if ((m_tagImage = copyAttribute(element, "tag_image")) == nullptr) return failed();
    if ((m_name = resolveAttribute(element, "name_res_id")) == nullptr) return failed();
    if ((m_description = resolveAttribute(element, "description_res_id")) == nullptr) return failed();
    // An empty key means the item has no obtain text.
    const char* obtainKey = element->Attribute("obtain_text_res_id");
    if (obtainKey == nullptr) return failed();
    m_obtainText = new CCString(*obtainKey != '\0' ? getStringResource(obtainKey) : "");
    // Optional, unlike the texts above: a null brief makes getBriefText fall back to the
    // description.
    m_brief = resolveAttribute(element, "brief_res_id");

    const char* type = element->Attribute("type");
    if (type == nullptr) return failed();
    m_type = typeFromName(type);
    const char* category = element->Attribute("category");
    if (category == nullptr) return failed();
    m_category = categoryFromName(category);

    const char* param = element->Attribute("param");
    if (param == nullptr) return failed();
    // The type must be known by now, because it decides what the param is: the name of an effect
    // for effect items and gems, a plain number for the rest.
    m_param =
        m_type == kTypeEffect || m_type == kTypeGem ? Effect::typeFromName(param) : MIXml::parseInt64(param);
    if (!MIXml::queryInt64Attribute(element, "sub_param", &m_subParam)) return failed();
    if (!MIXml::queryInt64Attribute(element, "duration", &m_duration)) return failed();
    return true;
}

const char* Item::getDescription() const
{
    const char* description = m_description->getCString();
    std::string filled;
    switch (m_type) {
        case kTypeGearCraft:
            // The casts settle which argument type the text's placeholder must expect: long long
            // here, double in the next two cases.
            filled = safeFormat(description, static_cast<long long>(m_param));
            break;
        case kTypeTroopSize:
            // Read from the player at each call, so the text follows the current state: 15
            // remaining upgrades fill in 1.5.
            filled = safeFormat(description, static_cast<double>(Player::sharedPlayer()->getRemainingTroopSizeUpgrades()) / 10.0);
            break;
        case kTypeGem:
            filled = safeFormat(description, static_cast<double>(m_subParam) / 10.0);
            break;
        default:
            return description;
    }
    // The local string ends with this call, so the text is handed to a string object that outlives
    // it.
    return safeFormatCreate(filled)->getCString();
}

const char* Item::getBriefText() const
{
    return m_brief != nullptr ? m_brief->getCString() : getDescription();
}

const char* Item::getDescriptionWithObtainText() const
{
    const char* description = getDescription();
    // The obtain text is empty, not null, when the data gives no key, so the length is what tells.
    if (m_obtainText->length() == 0) return description;
    const std::string whole =
        std::string(description) + "\n" + getString("obtain_method") + ":\n" + m_obtainText->getCString();
    return safeFormatCreate(whole)->getCString();
}

const char* Item::getCategoryName(int32_t category)
{
    // The range check keeps -1, which stands for both "none" and an unknown category, from
    // indexing the key table.
    return category >= 0 && category < kCategoryCount ? getString(kCategoryKeys[category]) : "";
}

int32_t Item::typeFromName(const char* name)
{
    for (int32_t type = 0; type < kTypeCount; ++type) {
        if (std::strcmp(name, kTypeNames[type]) == 0) return type;
    }
    CCLog("wrong item type:%s", name);
    return -1;
}

int32_t Item::categoryFromName(const char* name)
{
    for (int32_t category = 0; category < kCategoryCount; ++category) {
        if (std::strcmp(name, kCategoryNames[category]) == 0) return category;
    }
    // Gives -1 like an unknown name, but without the log line, since "none" is a valid value.
    if (std::strcmp(name, "none") == 0) return kCategoryNone;
    CCLog("wrong item category:%s", name);
    return -1;
}
