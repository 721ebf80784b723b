#pragma once

#include <string>

class CDUtilities
{
public:
    // An absolute path as it is; otherwise the file of that relative path in the resources, or
    // the path unchanged when the resources have no such file.
    static std::string fullPathFromRelativePath(const std::string& path);
};
