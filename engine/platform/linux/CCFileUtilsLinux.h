#pragma once

#include <string>

#include "core/CCFileUtils.h"

// File utilities over the local file system: the writable folder and the resource folder come from
// LinuxFolders, property lists are XML.
class CCFileUtilsLinux : public CCFileUtils
{
public:
    CCFileUtilsLinux() = default;

    std::string getWritablePath() override;
    // Absolute paths are tested on the file system, relative ones inside the resource folder only.
    bool isFileExist(const std::string& strFilePath) override;
    // A leading "/" or "~".
    bool isAbsolutePath(const std::string& strPath) override;
    std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                   const std::string& strFilename) override;

    CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename) override;
    // False when the file could not be written; an old file stays whole in that case.
    bool writeToFile(CCDictionary* dict, const std::string& fullPath) override;
    CCArray* createCCArrayWithContentsOfFile(const std::string& filename) override;
};
