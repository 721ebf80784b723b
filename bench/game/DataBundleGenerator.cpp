/*
 * Builds XML files as text, appending records in loops whose lengths come from a Scale, and lays
 * them over a copy of a sample folder. Strings, items and buildings are spliced into the sample's
 * own file, while the other generators make a whole new file and ignore the sample. Values come
 * from loop indices with no randomness, so the same scale and sample give the same bytes. The
 * files refer to each other: key() names entries that strings() writes, and building costs name
 * ids that items() writes.
 */
#include "DataBundleGenerator.h"

#include <filesystem>
#include <fstream>
#include <sstream>

// Shared with the tests of the loaders, which check the same names.
#include "../../tests/support/SampleDataFiles.h"

namespace DataBundleGenerator {

namespace {

const char* const kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Takes long long so that plain ints and the 64-bit products below go through one function.
std::string n(long long value)
{
    return std::to_string(value);
}

// The leading space lets calls be chained straight after a tag name: ("id", "5") gives id="5" with
// a space before it. The value is not escaped, so it must hold no quote, ampersand or less-than
// sign.
std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + value + "\"";
}

// The sample string table and a generated text for every key the generated files name.
std::string strings(const Scale& scale, const std::string& sampleRoot)
{
    // An unreadable table comes back as "", which has no closing tag and so leads to the new file
    // made below.
    std::string table = readWhole(sampleRoot + "stringsRes.xml");
    std::string extra;
    for (int i = 0; i < scale.strings; ++i) {
        extra +=
            "  <string name=\"gen_" + n(i) + "\">Generated text " + n(i) + ", %d left (剩余%d)</string>\n";
    }
    // The number of tips is fixed and does not follow the scale.
    for (int i = 0; i < 40; ++i) extra += "  <tip>Generated loading tip " + n(i) + "</tip>\n";
    // Inserting before the last closing tag keeps the sample's entries first and the document well
    // formed.
    const size_t end = table.rfind("</strings>");
    if (end == std::string::npos) return std::string(kHeader) + "<strings>\n" + extra + "</strings>\n";
    return table.insert(end, extra);
}

// A key of the generated string table.
// Ids of generated records, above the sample's, so that the sample's references stay good.
constexpr int kGeneratedIds = 100000;

// The sample file with the records put at the end of its root, or a new file of that root.
std::string intoRoot(std::string sample, const std::string& root, const std::string& attributes,
                     const std::string& records)
{
    // When the closing tag is found, the sample's root keeps its own attributes and the ones
    // passed in are not used. They matter only for a new file, made when the sample is empty or
    // its root has no separate closing tag.
    const size_t end = sample.rfind("</" + root + ">");
    if (end != std::string::npos) return sample.insert(end, records);
    return std::string(kHeader) + "<" + root + " " + attributes + ">\n" + records + "</" + root + ">\n";
}

// Wraps the index into the keys that strings() writes: with 5000 strings, 5003 gives gen_3. The
// test for zero avoids a division by zero. The index must not be negative, or the remainder would
// be too.
std::string key(int i, const Scale& scale)
{
    return "gen_" + n(scale.strings > 0 ? i % scale.strings : 0);
}

std::string items(const Scale& scale, const std::string& sample)
{
    static const char* const kTypes[] = {"gold",         "currency",   "time",       "random_teleport",
                                         "effect",       "reward",     "exp",        "troop_move_time",
                                         "troop_return", "gear_craft", "troop_size", "gem",
                                         "random_gem",   "gold_card"};
    static const char* const kCategories[] = {"war", "resource", "build", "time", "special", "gem", "chest"};
    std::string xml;
    for (int i = 0; i < scale.items; ++i) {
        // The 14 here and in the next line is the length of kTypes, and the 7 used for the
        // category is that of kCategories; they must change along with the arrays.
        const char* type = kTypes[i % 14];
        // Positions 4 and 11 of kTypes are "effect" and "gem", whose param is an effect's name
        // where the other types get a number. Reordering kTypes means changing these positions
        // too.
        const bool effect = i % 14 == 4 || i % 14 == 11;
        // Each item takes three keys in a row, so item 2 has gen_6, gen_7 and gen_8. A missing
        // text appears in two forms: every fourth item has an empty obtain text, while the brief
        // attribute is left out altogether unless the index divides by three.
        xml += "  <item" + attribute("id", n(kGeneratedIds + i)) +
               attribute("bg_image", "item_bg_" + n(i % 5) + ".png") +
               attribute("tag_image", "item_tag_" + n(i % 7) + ".png") +
               attribute("name_res_id", key(i * 3, scale)) +
               attribute("description_res_id", key(i * 3 + 1, scale)) +
               attribute("obtain_text_res_id", i % 4 == 0 ? "" : key(i * 3 + 2, scale)) +
               (i % 3 == 0 ? attribute("brief_res_id", key(i, scale)) : "") + attribute("type", type) +
               attribute("category", kCategories[i % 7]) +
               attribute("param", effect ? "troop_attack" : n(i * 10)) + attribute("sub_param", n(i % 50)) +
               attribute("duration", n(3600000LL * (1 + i % 24))) + "/>\n";
    }
    return intoRoot(sample, "items", "gem_merge_cost=\"3\" gem_level_max=\"10\"", xml);
}

std::string buildings(const Scale& scale, const std::string& sample)
{
    const std::string root =
        "name_bg_height=\"0.05\" build_height_max=\"0.3\" image_height_max=\"256\" "
        "soldier_z_order=\"100\" food_production_each_farmer_per_hour=\"10\" "
        "ore_production_each_miner_per_hour=\"8\" silver_production_each_merchant_per_hour=\"6\" "
        "militia_production_each_officer_every_ten_hour=\"5\" casino_chip_production_per_hour=\"20\" "
        "casino_chip_capacity=\"500\" extra_casino_chip_gold_cost=\"50\" "
        "worker_reset_cost_factor=\"3600000\" "
        "worker_reset_cost=\"10\"";
    std::string xml;
    for (int b = kGeneratedIds; b < kGeneratedIds + scale.buildings; ++b) {
        xml += "  <building" + attribute("id", n(b)) + attribute("pos_x", n(b % 5) + ".25") +
               attribute("pos_y", n(b / 5) + ".5") + attribute("name_pos_y", "0.1") +
               attribute("not_build_name_pos_y", "0.05") + attribute("not_build_image_pos_y", "0.02") +
               attribute("z_order", n(b)) + attribute("name_res_id", key(b, scale)) +
               attribute("image", "building_" + n(b) + ".png") +
               attribute("name_image", "building_name_" + n(b) + ".png") +
               attribute("shadow_image", "building_shadow_" + n(b) + ".png") +
               attribute("not_build_image", "building_empty.png") + attribute("not_build_height", "0.12") +
               attribute("unlock_level", n(b % 10)) + ">\n";
        for (int level = 1; level <= scale.levelsPerBuilding; ++level) {
            // Durations and resource costs grow with the square of the level: level 3 has a
            // duration of 540000 and costs 9000 food and 6300 ore. The LL suffix makes the
            // products 64-bit before they are multiplied.
            xml += "    <building_level" + attribute("level", n(level)) +
                   attribute("duration", n(60000LL * level * level)) + ">\n";
            {
                // Param 0 lies below kGeneratedIds, so this prerequisite never names a generated
                // building.
                xml += "      <prerequisite type=\"build_level\" param=\"0\" sub_param=\"" + n(level) +
                       "\" group=\"1\"/>\n";
            }
            // Each level requires the one before it in the same building; level 1 has none before
            // it.
            if (level > 1) {
                xml += "      <prerequisite type=\"build_level\" param=\"" + n(b) + "\" sub_param=\"" +
                       n(level - 1) + "\" group=\"2\"/>\n";
            }
            xml += "      <cost type=\"resource\" status=\"food\" amount=\"" + n(1000LL * level * level) +
                   "\"/>\n";
            xml += "      <cost type=\"resource\" status=\"ore\" amount=\"" + n(700LL * level * level) +
                   "\"/>\n";
            // Level 5 asks for item 100005, level 10 for 100010. The ids exist in the generated
            // items only while scale.items is greater than the highest such level.
            if (level % 5 == 0) {
                xml +=
                    "      <cost type=\"item\" item_id=\"" + n(kGeneratedIds + level) + "\" amount=\"1\"/>\n";
            }
            xml += "      <effect type=\"troop_size\" param=\"" + n(100 * level) + "\" sub_param=\"0\"/>\n";
            xml +=
                "      <effect type=\"food_production\" param=\"" + n(20 * level) + "\" sub_param=\"0\"/>\n";
            xml += "    </building_level>\n";
        }
        xml += "  </building>\n";
    }
    return intoRoot(sample, "buildings", root, xml);
}

std::string servers(const Scale& scale, const std::string&)
{
    std::string xml = std::string(kHeader) + "<server_list>\n";
    for (int i = 1; i <= scale.servers; ++i) {
        // Ids start at 1 and the port follows the id, so server 12 listens on 9012. Every tenth
        // server is marked "new".
        xml += "  <server_info id=\"" + n(i) + "\" name=\"Server " + n(i) + "\" ip=\"127.0.0.1\" port=\"" +
               n(9000 + i) + "\" recommend_type=\"" + (i % 10 == 0 ? "new" : "hot") + "\">";
        // Every third server holds a nested element of the same name, so a reader has to tell the
        // levels apart by depth. Its id is 1000 higher, which stays clear of the outer ids up to
        // 1000 servers.
        if (i % 3 == 0) {
            xml += "<server_info id=\"" + n(1000 + i) + "\" name=\"Old " + n(i) +
                   "\" ip=\"127.0.0.1\" port=\"9999\" recommend_type=\"hot\"/>";
        }
        xml += "</server_info>\n";
    }
    return xml + "</server_list>\n";
}

std::string banWords(const Scale& scale, const std::string&)
{
    std::string xml = std::string(kHeader) + "<ban_words>\n";
    for (int i = 0; i < scale.banWords; ++i) {
        // Even entries are ASCII and odd ones multi-byte UTF-8, as the header declares. The
        // parentheses are needed because ?: binds more loosely than +.
        xml += "  <ban_word text=\"" + (i % 2 == 0 ? "badword" + n(i) : "坏词" + n(i)) + "\"/>\n";
    }
    return xml + "</ban_words>\n";
}

std::string randomNames(const Scale& scale, const std::string&)
{
    std::string xml = std::string(kHeader) + "<random_names>\n";
    // Each pass writes a name and a surname, so 300 passes give 600 records.
    for (int i = 0; i < scale.names; ++i) {
        xml +=
            "  <random_name text=\"Name" + n(i) + "\"/>\n  <random_surname text=\"Surname" + n(i) + "\"/>\n";
    }
    return xml + "</random_names>\n";
}

std::string chatChannels(const Scale& scale, const std::string&)
{
    std::string xml = std::string(kHeader) + "<chat_channels>\n";
    // Ids run from 1 up to and including scale.chatChannels.
    for (int i = 1; i <= scale.chatChannels; ++i)
        xml += "  <chat_channel id=\"" + n(i) + "\" text=\"Room " + n(i) + "\"/>\n";
    return xml + "</chat_channels>\n";
}

std::string helpGroups(const Scale& scale, const std::string&)
{
    std::string xml = std::string(kHeader) + "<help_groups>\n";
    for (int g = 0; g < scale.helpGroups; ++g) {
        xml += "  <help_group name=\"Group " + n(g) + "\">\n";
        for (int t = 0; t < scale.helpTopicsPerGroup; ++t) {
            // The .hlp files are only named here; no generator writes them.
            xml += "    <help_item name=\"Topic " + n(g) + "." + n(t) + "\" file=\"help_" + n(g) + "_" +
                   n(t) + ".hlp\"/>\n";
        }
        xml += "  </help_group>\n";
    }
    return xml + "</help_groups>\n";
}

std::string featureUnlocks(const Scale& scale, const std::string&)
{
    const auto& kFeatures = SampleDataFiles::kFeatureNames;
    static const char* const kRequirements[] = {"building", "quest", "first_time", "item", "gem"};
    std::string xml = std::string(kHeader) +
                      "<feature_unlock share_stronghold_level=\"6\" rate_stronghold_level=\"5\" "
                      "bind_account_stronghold_level=\"4\">\n";
    for (int i = 0; i < scale.featureLevels; ++i) {
        xml += "  <feature_unlock_level building_id=\"" + n(i % 5) + "\" level=\"" + n(1 + i) + "\">\n";
        for (int f = 0; f < 2; ++f) {
            // Walks through the names two at a time and wraps after 15: level index 7 takes
            // entries 14 and 0. kFeatureNames must have at least 15 entries.
            const char* feature = kFeatures[(i * 2 + f) % 15];
            // The std::string is needed because two character pointers cannot be added. This inner
            // element has the same name as the root.
            xml += std::string("    <feature_unlock image=\"feature_") + feature + ".png\" name=\"" +
                   feature + "\" feature=\"" + feature + "\"/>\n";
        }
        xml += "  </feature_unlock_level>\n";
    }
    for (int i = 0; i < scale.tipGroups; ++i) {
        xml += "  <feature_tip_group id=\"" + n(1 + i) + "\" layer_id=\"" + n(1 + i % 12) +
               "\" requirement_type=\"" + kRequirements[i % 5] + "\" param=\"" + n(i % 7) +
               "\" sub_param=\"" + n(i % 3) + "\">\n";
        for (int t = 0; t < 3; ++t) {
            // The digit is joined onto "0.", so the three tips stand at 0.2, 0.3 and 0.4. This
            // works only while 2 + t is a single digit.
            xml += "    <feature_tip text=\"Tip " + n(i) + "." + n(t) +
                   " shows what to do next.\" pos_x=\"0.5\" pos_y=\"0." + n(2 + t) + "\">";
            // Only the middle tip has a pointer, so both forms occur in every group.
            if (t == 1) xml += "<feature_pointer pos_x=\"0.4\" pos_y=\"0.6\"/>";
            xml += "</feature_tip>\n";
        }
        xml += "  </feature_tip_group>\n";
    }
    return xml + "</feature_unlock>\n";
}

std::string wonderParams(const Scale& scale, const std::string&)
{
    std::string xml = std::string(kHeader) + "<wonder_params distance=\"40\" win_duration=\"86400000\">\n";
    // Title 3 gets 30 for attack and 15 for defence.
    for (int i = 1; i <= scale.wonderTitles; ++i) {
        xml += "  <wonder_title id=\"" + n(i) + "\" name_res_id=\"" + key(i, scale) + "\" image=\"title_" +
               n(i) + ".png\">\n    <effect type=\"troop_attack\" param=\"" + n(10 * i) +
               "\" sub_param=\"0\"/>\n    <effect type=\"troop_defence\" param=\"" + n(5 * i) +
               "\" sub_param=\"0\"/>\n  </wonder_title>\n";
    }
    return xml + "</wonder_params>\n";
}

std::string prisonerParams(const Scale& scale, const std::string&)
{
    std::string xml = std::string(kHeader) +
                      "<prisoner_param execute_time_base=\"86400000\" escape_time=\"259200000\" "
                      "captured_troop_size_ratio_penalty=\"200\" rescue_cost_denominator=\"10\">\n";
    for (int i = 1; i <= scale.prestigeLevels; ++i) {
        // The first level requires nothing and the others 100 times their number, so the
        // requirements run 0, 200, 300 and onwards.
        xml += "  <prestige_level name_res_id=\"" + key(i, scale) + "\" image=\"prestige_" + n(i) +
               ".png\" level=\"" + n(i) + "\" prestige_requirement=\"" + n(i == 1 ? 0 : 100 * i) +
               "\">\n    <effect type=\"troop_size\" param=\"" + n(50 * i) +
               "\" sub_param=\"0\"/>\n  </prestige_level>\n";
    }
    return xml + "</prisoner_param>\n";
}

}  // namespace

std::string readWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    // A file that failed to open gives no characters, so the result is "" and no error is raised;
    // callers cannot tell it from an empty file.
    bytes << file.rdbuf();
    return bytes.str();
}

const std::map<std::string, Generator>& generators()
{
    static const std::map<std::string, Generator> table = {
        {"items.xml", items},
        {"buildings.xml", buildings},
        {"server_list.xml", servers},
        {"ban_words.xml", banWords},
        {"random_name.xml", randomNames},
        {"chat_channels.xml", chatChannels},
        {"help_groups.xml", helpGroups},
        {"feature_unlock.xml", featureUnlocks},
        {"wonder_params.xml", wonderParams},
        {"prisoner_param.xml", prisonerParams},
    };
    return table;
}

std::string fileOf(const std::string& cacheClass)
{
    // Compares the text of the names, as cacheClass is a std::string, and the first match wins.
    for (const SampleDataFiles::CacheFile& entry : SampleDataFiles::kLoadOrder) {
        if (cacheClass == entry.cache) return entry.file;
    }
    return std::string();
}

void copySample(const std::string& sampleRoot, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    // Does not descend into subfolders, and skips anything but regular files. Overwriting lets the
    // same folder be filled again, where copy_file would otherwise throw on an existing file.
    for (const auto& entry : std::filesystem::directory_iterator(sampleRoot)) {
        if (entry.is_regular_file()) {
            std::filesystem::copy_file(entry.path(), folder + entry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // Written after the loop, so it replaces an accounts.xml that came with the sample.
    std::ofstream(folder + "accounts.xml", std::ios::binary) << kHeader << "<accounts/>\n";
}

void writeBundle(const std::string& sampleRoot, const std::string& folder, const Scale& scale)
{
    // Must come first: it creates the folder, and run later it would put the sample's files back
    // over the generated ones.
    copySample(sampleRoot, folder);
    std::ofstream(folder + "stringsRes.xml", std::ios::binary) << strings(scale, sampleRoot);
    for (const auto& [name, generate] : generators()) {
        // Read from the sample folder and not from the copy, so writing into the same folder twice
        // does not add the records twice.
        const std::string sample = readWhole(sampleRoot + name);
        std::ofstream(folder + name, std::ios::binary) << generate(scale, sample);
    }
}

}  // namespace DataBundleGenerator
