/*
 * Builds mails of the class their type needs, reads them from list and detail records, and turns
 * type and content into the texts shown to the player. A list entry brings the header without the
 * content; the detail record brings the content and marks the mail read. Notices of the game carry
 * only comma-separated values as content, which getBodyText puts into a localized format chosen by
 * type. Tables cover the types that share an argument pattern, and a switch covers those with a
 * pattern of their own.
 */
#include "model/mail/Mail.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/mail/MailCombatResult.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/MailReward.h"

namespace {

// Sizes the title table and bounds its lookup, so a new type needs both a higher value here and an
// entry at its index.
constexpr int32_t kLastMailType = 47;

// The title key of each notice type; types whose title is their own have none.
const char* const kTitleKeys[kLastMailType + 1] = {
    nullptr,
    nullptr,
    "alliance_application_be_accepted",
    "be_expeled_from_alliance",
    "become_alliance_leader",
    "invite_to_join_alliance",
    "demote_alliance_leader",
    "resource_site_not_exist_title",
    "player_is_your_ally_for_resource_title",
    "harvest_report",
    "map_player_not_exist_title",
    "city_in_protection",
    nullptr,
    "recon_result_success",
    "recon_result_failed",
    "player_is_your_ally_for_city_title",
    "map_is_occupied",
    "player_is_not_your_ally_title",
    "ally_defensive_rally_size_is_full_title",
    "ally_arrived_title",
    "rally_already_end_title",
    "ally_offensive_rally_size_is_full_title",
    "ally_leave_title",
    "army_slot_is_locked_title",
    "lair_site_not_exsit_title",
    "city_is_scout_immune_title",
    "wonder_title_assigned_title",
    "wonder_title_unassigned_title",
    "wonder_share_tax_title",
    "wonder_be_taxed_title",
    "wonder_not_controlled_title",
    "wonder_already_controlled_title",
    "you_are_not_in_a_alliance_title",
    "empty_wonder_controlled_title",
    "wonder_in_truce_title",
    "wonder_is_vacant_title",
    "wonder_army_slot_is_full_title",
    "prisoner_escaped_title",
    "prisoner_escaped_for_self_title",
    "hero_released_title",
    "hero_executed_title",
    "hero_captured_title",
    "mail_rename_title",
    "alliance_gift_level_up_title",
    "alliance_level_up_title",
    "alliance_loyalty_title",
    "reinforcement_exceed_march_size_title",
    "wonder_reinforcement_exceed_march_size_title",
};

// Bodies that are a format of the content alone.
struct ContentBody
{
    // A type stands in at most one of the body tables, so the order in which they are searched
    // does not matter.
    int32_t type;
    const char* key;
};
// The whole content, commas included, fills the one text argument.
const ContentBody kContentBodies[] = {
    {2, "alliance_application_be_accepted_detail"},
    {3, "be_expeled_from_alliance_detail"},
    {4, "become_alliance_leader_detail"},
    {18, "ally_defensive_rally_size_is_full"},
    {19, "ally_arrived"},
    {20, "rally_already_end"},
    {21, "ally_offensive_rally_size_is_full"},
    {22, "ally_leave"},
    {23, "army_slot_is_locked"},
    {38, "prisoner_escaped_for_self"},
    {39, "hero_released"},
    {41, "hero_captured"},
    {43, "alliance_gift_level_up"},
    {44, "alliance_level_up"},
    {46, "reinforcement_exceed_march_size_title"},
};

// Bodies that are a text of the table alone.
const ContentBody kPlainBodies[] = {
    {6, "demote_alliance_leader_detail"},
    {30, "wonder_not_controlled"},
    {31, "wonder_already_controlled"},
    {32, "you_are_not_in_a_alliance"},
    {33, "empty_wonder_controlled"},
    {34, "wonder_in_truce"},
    {35, "wonder_is_vacant"},
    {36, "wonder_army_slot_is_full"},
    {45, "alliance_loyalty"},
    {47, "wonder_reinforcement_exceed_march_size"},
};

// Bodies of two coordinates, row t1 and column t0 as the format shows them.
const ContentBody kPlaceBodies[] = {
    {7, "resource_site_not_exist"},
    {10, "map_player_not_exist"},
    {16, "map_is_occupied_detail"},
    {24, "lair_site_not_exsit"},
};

// Bodies of a place and a name: (t2, t1, t0 as text).
const ContentBody kAllyBodies[] = {
    {8, "player_is_your_ally_for_resource"},
    {15, "player_is_your_ally_for_city"},
};

// Bodies of a name and a place: (t0 as text, t2, t1).
const ContentBody kNamedPlaceBodies[] = {
    {11, "city_in_protection_detail"},
    {17, "player_is_not_your_ally"},
    {25, "city_is_scout_immune"},
};

// Takes the table by reference so its size is deduced; null tells the caller to try the next
// table.
template <size_t N>
const char* keyOf(const ContentBody (&bodies)[N], int32_t type)
{
    for (const ContentBody& body : bodies)
        if (body.type == type) return body.key;
    return nullptr;
}

const char* textAt(const std::vector<std::string>& values, size_t index)
{
    // A missing piece becomes an empty text, so a format never gets a null pointer. The pointer
    // belongs to the vector and is good only while that lives unchanged.
    return index < values.size() ? values[index].c_str() : "";
}

}  // namespace

Mail::~Mail()
{
    if (m_sender != nullptr) m_sender->release();
    if (m_title != nullptr) m_title->release();
    if (m_content != nullptr) m_content->release();
}

Mail* Mail::createByType(int32_t type)
{
    Mail* mail = nullptr;
    // These types need a subclass for the body that follows their detail record. Type 45 is a
    // reward mail that also has a title and a body text in the tables.
    if (type == 1 || type == 45) {
        mail = new MailReward();
    } else if (type == 12) {
        mail = new MailCombatResult();
    } else if (type == 13) {
        mail = new MailReconResult();
    } else {
        // Types without texts of their own (0, above the last) still reach the mailbox.
        mail = new Mail();
    }
    // The texts depend on this type, so it is set before anyone sees the mail. The caller owns the
    // returned reference.
    mail->setMailType(type);
    return mail;
}

void Mail::setSender(Player* sender)
{
    assignRetained(m_sender, sender);
}

bool Mail::readSender(MISocketBuffer* buffer)
{
    // Clearing first keeps a reused mail from showing its former sender when the record has none
    // or is cut short.
    setSender(nullptr);
    const bool hasSender = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    // A mail without a sender is valid; it is shown as coming from the system.
    if (!hasSender) return true;
    Player* sender = Player::createSummary(buffer);
    if (sender == nullptr) return false;
    setSender(sender);
    // setSender has retained the player, so the creation reference goes.
    sender->release();
    return true;
}

bool Mail::readListEntry(MISocketBuffer* buffer)
{
    // A list entry has no content, so text from an earlier detail read is dropped rather than left
    // beside a new header.
    if (m_content != nullptr) m_content->release();
    m_content = nullptr;
    m_mailId = buffer->readInt64();
    if (!readSender(buffer)) return false;
    ModelRead::string(buffer, m_title);
    m_time = buffer->readInt64();
    m_read = ModelRead::boolean(buffer);
    // Picks the win or lose title of a combat report. The detail record does not carry it, so
    // readDetail leaves the value from the list entry.
    m_resultFlag = buffer->readInt32();
    return ModelRead::intact(buffer);
}

bool Mail::readDetail(MISocketBuffer* buffer)
{
    m_mailId = buffer->readInt64();
    if (!readSender(buffer)) return false;
    ModelRead::string(buffer, m_title);
    ModelRead::string(buffer, m_content);
    m_time = buffer->readInt64();
    m_detailValue = buffer->readInt32();
    // The mail counts as read only once the common part came through whole.
    if (!ModelRead::intact(buffer)) return false;
    m_read = true;
    // Continues in the buffer right after the common fields, so those must be read in full first.
    // If it fails, the fields above keep their new values.
    return readBody(buffer);
}

std::string Mail::getTitleString() const
{
    return m_title != nullptr ? std::string(m_title->getCString()) : std::string();
}

std::string Mail::getContentString() const
{
    return m_content != nullptr ? std::string(m_content->getCString()) : std::string();
}

CCString* Mail::getSenderName() const
{
    if (m_sender != nullptr && m_sender->getName() != nullptr)
        return safeFormatString("%s", m_sender->getName()->getCString());
    // Also used for a sender whose name is null.
    return safeFormatString("%s", getString("system"));
}

CCString* Mail::getActionText() const
{
    // The type decides before the sender does, so a reward mail or an invitation sent by a player
    // still offers its own action and not blocking.
    if (m_mailType == 1 || m_mailType == 45) return safeFormatString("%s", getString("claim"));
    if (m_mailType == 5) return safeFormatString("%s", getString("application"));
    // Without a sender there is nobody to block, and the text is empty, not null.
    return safeFormatString("%s", m_sender != nullptr ? getString("block_contact") : "");
}

CCString* Mail::ownTitleOrSender() const
{
    if (!getTitleString().empty()) return safeFormatString("%s", getTitleString().c_str());
    // The localized text is itself the format here and takes the sender's name.
    return safeFormatString(getString("mail_from_someone"), getSenderName()->getCString());
}

CCString* Mail::getTitleText() const
{
    // Only a combat report with neither a title nor a sender gets the win or lose title. Any other
    // one finds null in the table and goes through ownTitleOrSender.
    if (m_mailType == 12 && getTitleString().empty() && m_sender == nullptr)
        return safeFormatString("%s",
                                getString(m_resultFlag == 1 ? "combat_result_win" : "combat_result_lose"));
    // Checked before indexing, because createByType accepts types outside the table.
    const bool known = m_mailType >= 0 && m_mailType <= kLastMailType;
    const char* key = known ? kTitleKeys[m_mailType] : nullptr;
    if (key == nullptr) return ownTitleOrSender();
    // The text is passed as an argument, so a percent sign in it is printed and not taken as a
    // format.
    return safeFormatString("%s", getString(key));
}

int32_t Mail::number(const std::vector<std::string>& values, size_t index, int32_t fallback) const
{
    const int64_t value = number64(values, index, fallback);
    // A value that parses but does not fit falls back instead of being truncated: 3000000000 is
    // above the int32 limit of 2147483647 and gives the fallback.
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : fallback;
}

int64_t Mail::number64(const std::vector<std::string>& values, size_t index, int64_t fallback) const
{
    if (index >= values.size()) return fallback;
    const char* text = values[index].c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise spoil a good value.
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // An empty or non-numeric piece leaves end at the start and gives the fallback. Trailing
    // characters are tolerated, so "12x" gives 12.
    if (end == text || errno == ERANGE) return fallback;
    return value;
}

CCString* Mail::wonderTitleName(int32_t id) const
{
    WonderTitle* title = WonderParam::sharedWonderParam()->getWonderTitle(id);
    // Null for an unknown id; getBodyText then prints an empty name.
    return title != nullptr ? title->getName() : nullptr;
}

CCString* Mail::harvestText(const std::vector<std::string>& values) const
{
    const int32_t propertyId = number(values, 0);
    // Stays empty for a property other than the three below, and the rest of the report is still
    // shown.
    const char* kind = "";
    if (propertyId == 800001) kind = getString("map_item_farm");
    if (propertyId == 800002) kind = getString("map_item_silver_mine");
    if (propertyId == 800003) kind = getString("map_item_ore_mine");
    CCString* time = formatNumber(number64(values, 6, 0), 0, 0, 0);
    CCString* property = Player::getPropertyDisplayName(propertyId);
    // The arguments follow the text's order, not the content's. Content
    // "800001,5,120,340,9000,2,600" gives the farm name, 5, 340, 120, the formatted 600, 2, 9000
    // and the property's name. Their types must match the format, hence the cast to long long.
    return safeFormatString(getString("harvest_report_detail"), kind, number(values, 1, 0), number(values, 3),
                            number(values, 2), time != nullptr ? time->getCString() : "",
                            number(values, 5, 0), static_cast<long long>(number64(values, 4, 0)),
                            property != nullptr ? property->getCString() : "");
}

CCString* Mail::getBodyText() const
{
    const std::string content = getContentString();
    // The pieces stay alive until the function returns, which the pointers from textAt rely on.
    const std::vector<std::string> t = splitString(content, ",");
    if (const char* key = keyOf(kContentBodies, m_mailType))
        return safeFormatString(getString(key), content.c_str());
    if (const char* key = keyOf(kPlainBodies, m_mailType)) return safeFormatString("%s", getString(key));
    // Content "12,34" passes 34 and then 12.
    if (const char* key = keyOf(kPlaceBodies, m_mailType))
        return safeFormatString(getString(key), number(t, 1), number(t, 0));
    if (const char* key = keyOf(kAllyBodies, m_mailType))
        return safeFormatString(getString(key), number(t, 2), number(t, 1), textAt(t, 0));
    if (const char* key = keyOf(kNamedPlaceBodies, m_mailType))
        return safeFormatString(getString(key), textAt(t, 0), number(t, 2), number(t, 1));
    // Types with an argument pattern of their own; the tables above have already returned for
    // theirs.
    switch (m_mailType) {
        case 5:
            return safeFormatString(getString("invite_to_join_alliance_detail"),
                                    getSenderName()->getCString(), content.c_str());
        case 9:
            return harvestText(t);
        case 14:
            // Both coordinates at -1 stand for the wonder, which has its own text without a place.
            if (number(t, 0) == -1 && number(t, 1) == -1)
                return safeFormatString("%s", getString("recon_result_failed_detail_for_wonder"));
            return safeFormatString(getString("recon_result_failed_detail"), number(t, 1), number(t, 0));
        case 26: {
            const int32_t titleId = number(t, 0);
            CCArray* titles = WonderParam::sharedWonderParam()->getTitles();
            auto* first = titles != nullptr && titles->count() > 0
                              ? static_cast<WonderTitle*>(titles->objectAtIndex(0))
                              : nullptr;
            // The first title in the list is the king's and has a text of its own that takes no
            // name.
            if (first != nullptr && first->getId() == titleId)
                return safeFormatString("%s", getString("become_new_king"));
            CCString* name = wonderTitleName(titleId);
            return safeFormatString(getString("wonder_title_assigned"), textAt(t, 1),
                                    name != nullptr ? name->getCString() : "");
        }
        case 27: {
            // The whole content is the id; it is wrapped in a one-element list so that number can
            // parse it with its range check.
            CCString* name = wonderTitleName(number(std::vector<std::string>{content}, 0));
            return safeFormatString(getString("wonder_title_unassigned"),
                                    name != nullptr ? name->getCString() : "");
        }
        case 28:
            return safeFormatString(getString("wonder_share_tax"), textAt(t, 0), textAt(t, 1), textAt(t, 2));
        // The fourth piece leads: content "a,b,c,d" is passed as d, a, b, c.
        case 29:
            return safeFormatString(getString("wonder_be_taxed"), textAt(t, 3), textAt(t, 0), textAt(t, 1),
                                    textAt(t, 2));
        case 37: {
            // Only the second piece is a number to be formatted; a missing or unreadable one
            // counts as 0.
            CCString* amount = formatNumber(number64(t, 1, 0), 0, 0, 0);
            return safeFormatString(getString("prisoner_escaped"), textAt(t, 0),
                                    amount != nullptr ? amount->getCString() : "", textAt(t, 2));
        }
        case 40:
            return safeFormatString(getString("hero_executed"), textAt(t, 0), textAt(t, 1), textAt(t, 2));
        case 42:
            return safeFormatString(getString("mail_rename"), textAt(t, 0), textAt(t, 1));
        // Reached by types 0, 1, 12 and 13 and by those outside the table. Their content is shown
        // as it came, through %s so that percent signs in it stay plain text.
        default:
            return safeFormatString("%s", content.c_str());
    }
}
