/*
 * Finds resource files by name and reads them whole into memory. A name that is not absolute goes
 * through the path cache, then the optional lookup dictionary, and is then tried in each search
 * path and resolution folder until a file exists. The loaders return buffers that the caller owns,
 * and null when they fail. The search lists, the cache and the dictionary belong to one shared
 * instance, created on first use.
 */
#include "core/CCFileUtils.h"

#include <minizip/unzip.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <cstdio>
#include <cstring>
#include <new>

#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "platform/linux/CCFileUtilsLinux.h"

CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;
bool CCFileUtils::s_popupNotify = true;

namespace {

constexpr unsigned int kZipMemberNameLength = 260;

// Splits at the last "/": the folder keeps the "/", the file is the rest.
void splitAtLastSlash(const std::string& path, std::string& folder, std::string& file)
{
    // "ui/hd/a.png" gives "ui/hd/" and "a.png". Folder plus file always rebuilds the path.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder.clear();
        file = path;
    } else {
        folder = path.substr(0, slash + 1);
        file = path.substr(slash + 1);
    }
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils()
{
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new CCFileUtilsLinux();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

// The search lists, cache and dictionary go with the instance, and the next sharedFileUtils call
// builds a new one. Pointers obtained earlier must not be used after this.
void CCFileUtils::purgeFileUtils()
{
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

uint32_t CCFileUtils::getClassTypeInfo()
{
    static const uint32_t id = TypeInfo::hashOf<CCFileUtils>();
    return id;
}

CCFileUtils::~CCFileUtils()
{
    if (m_pFilenameLookupDict) m_pFilenameLookupDict->release();
}

bool CCFileUtils::init()
{
    // The default root is copied into the list here, so it has to be set before init runs.
    m_searchPathArray.push_back(m_strDefaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

// Cached paths are returned without looking at the disk again, so files that were moved or removed
// need this call.
void CCFileUtils::purgeCachedEntries()
{
    m_fullPathCache.clear();
}

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    return getFileDataPadded(pszFileName, pszMode, pSize, 0);
}

// Returns a new[] buffer that the caller frees with delete[]. The padding is zeroed and not
// counted in the size: a 5-byte file with padding 1 gives 6 bytes and reports 5. An empty file
// gives a non-null buffer with size 0, so test the pointer for failure, not the size. pSize must
// not be null.
unsigned char* CCFileUtils::getFileDataPadded(const char* pszFileName, const char* pszMode, unsigned long* pSize,
                                              size_t padding)
{
    *pSize = 0;
    if (!pszFileName || !pszMode) return nullptr;
    const std::string path = fullPathForFilename(pszFileName);

    // Without waiting on a pipe or device; what is opened must then prove a regular file.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return nullptr;

    unsigned char* buffer = nullptr;
    size_t length = 0;
    struct stat info;
    // Checks the open descriptor rather than the path, so the file examined is the one that is
    // read. The length limit applies before anything is allocated.
    if (fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<unsigned long long>(info.st_size) <= kCCMaxFileDataLength) {
        const size_t expected = static_cast<size_t>(info.st_size);
        buffer = new (std::nothrow) unsigned char[expected + padding];
        bool failed = buffer == nullptr;
        // read may deliver less than was asked for, so it is repeated from where it stopped. An
        // interrupted call (EINTR) is retried; another error discards what was read so far.
        while (!failed && length < expected) {
            const ssize_t got = read(file, buffer + length, expected - length);
            if (got > 0) {
                length += static_cast<size_t>(got);
            } else if (got == 0) {
                break;  // the file shrank meanwhile
            } else if (errno != EINTR) {
                failed = true;
            }
        }
        if (failed) {
            delete[] buffer;
            buffer = nullptr;
            length = 0;
        } else {
            // Clears the unread tail as well as the padding: with 100 bytes expected, 60 read and
            // padding 1, the last 41 bytes become zero.
            std::memset(buffer + length, 0, expected - length + padding);
        }
    }
    close(file);
    *pSize = length;
    return buffer;
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize)
{
    *pSize = 0;
    if (!pszZipFilePath || !pszFileName || !*pszZipFilePath) return nullptr;

    unzFile zip = unzOpen(pszZipFilePath);
    if (!zip) return nullptr;

    unsigned char* buffer = nullptr;
    char memberName[kZipMemberNameLength];
    unz_file_info info;
    // The order matters: locating selects the member that the next calls work on, and its size is
    // checked before it is opened. The 1 asks for a case-sensitive name match.
    if (unzLocateFile(zip, pszFileName, 1) == UNZ_OK &&
        unzGetCurrentFileInfo(zip, &info, memberName, sizeof(memberName), nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size <= kCCMaxFileDataLength && unzOpenCurrentFile(zip) == UNZ_OK) {
        const size_t expected = info.uncompressed_size;
        buffer = new (std::nothrow) unsigned char[expected];
        const int read = buffer ? unzReadCurrentFile(zip, buffer, static_cast<unsigned int>(expected)) : -1;
        // The closing call checks the CRC once the whole member has been read.
        const int closed = unzCloseCurrentFile(zip);
        // All or nothing, unlike the plain file reader: a short read counts as failure. The
        // negative test comes first because the cast would turn -1 into a huge size; -1 also
        // stands for a failed allocation.
        if (read < 0 || static_cast<size_t>(read) != expected || closed != UNZ_OK) {
            delete[] buffer;
            buffer = nullptr;
        } else {
            *pSize = expected;
        }
    }
    unzClose(zip);
    return buffer;
}

std::string CCFileUtils::fullPathForFilename(const char* pszFileName)
{
    if (!pszFileName) return "";
    const std::string name = pszFileName;
    if (isAbsolutePath(name)) return name;

    // Keyed by the name as it was asked for, so a hit skips the lookup dictionary too.
    const auto cached = m_fullPathCache.find(name);
    if (cached != m_fullPathCache.end()) return cached->second;

    const std::string newName = getNewFilename(pszFileName);
    // The search path is the outer loop, so an earlier path wins whatever the resolution. Paths
    // "a/" and "b/" with resolutions "hd/" and "sd/" are tried as a/hd, a/sd, b/hd, b/sd.
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newName, resolution, searchPath);
            if (!fullPath.empty()) {
                m_fullPathCache[name] = fullPath;
                return fullPath;
            }
        }
    }
    // A miss is not cached, so the search runs again next time. The caller gets its own name back,
    // not an empty string, and opening that is relative to the working directory.
    return name;
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename)
{
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return;
    CCDictionary* dict = createCCDictionaryWithContentsOfFile(path);
    if (!dict) return;

    // dynamic_cast passes null through, so a missing entry or one of the wrong type ends up as a
    // null version and leaves the current dictionary in place.
    auto* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"));
    auto* version = metadata ? dynamic_cast<CCString*>(metadata->objectForKey("version")) : nullptr;
    if (version && version->intValue() == 1) {
        // With the right version but no "filenames" dictionary, null is passed and the current
        // lookup is removed.
        setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(dict->objectForKey("filenames")));
    }
    // The "filenames" dictionary outlives its parent because the setter retained it.
    dict->release();
}

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict)
{
    // Retain first: the new dictionary may be the old one.
    if (pFilenameLookupDict) pFilenameLookupDict->retain();
    if (m_pFilenameLookupDict) m_pFilenameLookupDict->release();
    m_pFilenameLookupDict = pFilenameLookupDict;
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile)
{
    std::string folder;
    std::string file;
    splitAtLastSlash(pszRelativeFile ? pszRelativeFile : "", folder, file);
    // Only the folder of the relative file counts: "a.png" next to "ui/menu.plist" gives
    // "ui/a.png", whether or not it exists. The text belongs to an autoreleased string, so copy it
    // to keep it beyond the next pool drain.
    return CCString::create(folder + getNewFilename(pszFilename))->getCString();
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    m_searchResolutionsOrderArray.clear();
    bool sawEmpty = false;
    // Taken by value so that the slash can be added without touching the caller's list. The slash
    // is needed because the path is built by plain concatenation.
    for (std::string entry : searchResolutionsOrder) {
        if (entry.empty()) sawEmpty = true;
        if (!entry.empty() && entry.back() != '/') entry += '/';
        m_searchResolutionsOrderArray.push_back(entry);
    }
    if (!sawEmpty) m_searchResolutionsOrderArray.push_back("");
}

void CCFileUtils::addSearchResolutionsOrder(const char* order)
{
    // Joins the end of the order, so it is tried last. No slash is added here; the entry has to
    // bring its own.
    m_searchResolutionsOrderArray.push_back(order ? order : "");
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder()
{
    return m_searchResolutionsOrderArray;
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    m_searchPathArray.clear();
    bool sawDefaultRoot = false;
    for (const std::string& entry : searchPaths) {
        // With the root "res/", the entry "ui" becomes "res/ui/", while "/data" becomes "/data/".
        std::string path = (isAbsolutePath(entry) ? std::string() : m_strDefaultResRootPath) + entry;
        if (!path.empty() && path.back() != '/') path += '/';
        if (path == m_strDefaultResRootPath) sawDefaultRoot = true;
        m_searchPathArray.push_back(path);
    }
    // Keeps the default root reachable as the last resort. A list that names it keeps the position
    // it chose.
    if (!sawDefaultRoot) m_searchPathArray.push_back(m_strDefaultResRootPath);
}

const std::vector<std::string>& CCFileUtils::getSearchPaths()
{
    return m_searchPathArray;
}

bool CCFileUtils::isAbsolutePath(const std::string& strPath)
{
    return !strPath.empty() && strPath[0] == '/';
}

void CCFileUtils::setPopupNotify(bool bNotify)
{
    s_popupNotify = bNotify;
}

bool CCFileUtils::isPopupNotify()
{
    return s_popupNotify;
}

std::string CCFileUtils::getNewFilename(const char* pszFileName)
{
    const std::string name = pszFileName ? pszFileName : "";
    if (m_pFilenameLookupDict) {
        auto* mapped = dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(name));
        // An empty or non-string entry counts as no mapping. The result is not looked up again, so
        // mappings do not chain.
        if (mapped && mapped->length() > 0) return mapped->getCString();
    }
    return name;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename,
                                            const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string folder;
    std::string file;
    splitAtLastSlash(filename, folder, file);
    // The resolution goes between the name's folder and its file: "res/", "ui/a.png" and "hd/"
    // give "res/ui/hd/a.png".
    return getFullPathForDirectoryAndFilename(searchPath + folder + resolutionDirectory, file);
}

std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    std::string path = strDirectory + strFilename;
    // Empty means not found; fullPathForFilename relies on this to move on to the next candidate.
    return isFileExist(path) ? path : std::string();
}

CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string&)
{
    // loadFilenameLookupDictionaryFromFile takes null as nothing loaded and keeps the dictionary
    // it has.
    return nullptr;
}

bool CCFileUtils::writeToFile(CCDictionary*, const std::string&)
{
    return false;
}

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string&)
{
    return nullptr;
}
