/*
 * Builds the catalogue of files to hand out: scan() reads a folder, add() hashes each file, and
 * finish() sorts them and writes the XML list with its own digest. Indexes and digest are settled
 * only by finish(), so it must follow the last add().
 */
#include "service/ResourceList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/MD5.h"

namespace {

constexpr const char* kListName = "res_list.xml";

std::string escaped(const std::string& text)
{
    std::string out;
    // Building a new string in one pass keeps the ampersands of the added entities from being
    // escaped again.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string ResourceList::md5(const WireBytes& content)
{
    MD5 digest;
    digest.update(content.data(), content.size());
    return digest.hexdigest();
}

ResourceList ResourceList::scan(const std::string& folder, const std::vector<File>& replacements)
{
    namespace fs = std::filesystem;
    ResourceList list;
    std::error_code error;
    // A folder that cannot be opened sets the error at once, so only the replacements are listed.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string path = fs::relative(it->path(), folder, error).generic_string();
        // The path is relative to the folder, so only a list at its root matches; "a/res_list.xml"
        // is served like other files.
        if (error || path == kListName) continue;
        const bool replaced = std::any_of(replacements.begin(), replacements.end(),
                                          [&](const File& file) { return file.path == path; });
        // Without this the path would be listed twice, as the replacement is added below.
        if (replaced) continue;
        std::ifstream in(it->path(), std::ios::binary);
        File file{path, WireBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), ""};
        list.add(std::move(file));
    }
    for (const File& file : replacements) list.add(file);
    list.finish();
    return list;
}

const ResourceList::File* ResourceList::file(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_files.size()) return nullptr;
    return &m_files[static_cast<size_t>(index)];
}

WireBytes ResourceList::content(const std::string& path) const
{
    for (const File& file : m_files) {
        if (file.path == path) return file.content;
    }
    return {};
}

void ResourceList::add(File file)
{
    // An md5 already set by the caller is overwritten, so it matches the content.
    file.md5 = md5(file.content);
    m_files.push_back(std::move(file));
}

void ResourceList::finish()
{
    // A directory walk has no fixed order; sorting gives the same files the same indexes, document
    // and digest.
    std::sort(m_files.begin(), m_files.end(), [](const File& a, const File& b) { return a.path < b.path; });
    m_document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<res_files>\n";
    for (const File& file : m_files) {
        m_document += "  <res_file file_path_name=\"" + escaped(file.path) + "\" length=\"" +
                      std::to_string(file.content.size()) + "\" md5=\"" + file.md5 + "\"/>\n";
    }
    m_document += "</res_files>\n";
    m_digest = md5(WireBytes(m_document.begin(), m_document.end()));
}
