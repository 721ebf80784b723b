#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/TypeInfo.h"

class CCArray;
class CCDictionary;

// Largest file or archive member read whole into memory. Files may come from the update server, so
// a bigger one is refused rather than trusted.
constexpr size_t kCCMaxFileDataLength = 256 * 1024 * 1024;

// The engine's file access: resolves resource names through the search paths, reads files whole,
// and converts property lists. The platform subclass answers the questions about the file system.
class CCFileUtils : public TypeInfo
{
public:
    // The shared instance, created with the platform's class on first use.
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();

    uint32_t getClassTypeInfo() override;
    ~CCFileUtils() override;

    virtual void purgeCachedEntries();

    // A new byte array (free with delete[]) holding the whole file, or null. *pSize is the number of
    // bytes read, 0 on failure. Folders, devices and files over kCCMaxFileDataLength are refused.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // The same with `padding` zero bytes after the file's bytes (not counted in *pSize), for
    // parsers that want a terminated text without a second copy.
    unsigned char* getFileDataPadded(const char* pszFileName, const char* pszMode, unsigned long* pSize,
                                     size_t padding);
    // One member of a zip archive as a new byte array (free with delete[]), or null with size 0.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);

    // The full path of the first search directory holding the name, else the name unchanged.
    virtual std::string fullPathForFilename(const char* pszFileName);
    virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
    virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);
    // The relative file's folder followed by the (mapped) name; lives until the pool drains.
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths();

    // The folder where the application may write; always ends in "/".
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    virtual bool init();
    virtual std::string getNewFilename(const char* pszFileName);
    virtual std::string getPathForFilename(const std::string& filename,
                                           const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // Property lists. The dictionary and array carry one reference that belongs to the caller.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

protected:
    CCFileUtils() = default;
    CCFileUtils(const CCFileUtils&) = delete;
    CCFileUtils& operator=(const CCFileUtils&) = delete;

    CCDictionary* m_pFilenameLookupDict = nullptr;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    std::map<std::string, std::string> m_fullPathCache;

    static CCFileUtils* s_sharedFileUtils;
    static bool s_popupNotify;
};
