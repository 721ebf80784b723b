#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/WireFrames.h"

// The files the update server hands out, each with its MD5, and the "res_list.xml" naming them.
// A file's index is its position in the list.
class ResourceList
{
public:
    struct File
    {
        std::string path;  // relative, "/"-separated
        WireBytes content;
        std::string md5;
    };

    // Every regular file below the folder, sorted by path, except "res_list.xml" and the files
    // named in the replacements, which are listed with the given contents instead.
    static ResourceList scan(const std::string& folder, const std::vector<File>& replacements);

    const std::vector<File>& files() const { return m_files; }
    const File* file(int32_t index) const;
    // The served bytes of a file by its path; empty when it is not served.
    WireBytes content(const std::string& path) const;
    // The whole list document, and its MD5 as the client computes it of its copy.
    const std::string& listDocument() const { return m_document; }
    const std::string& listDigest() const { return m_digest; }

    static std::string md5(const WireBytes& content);

private:
    void add(File file);
    void finish();

    std::vector<File> m_files;
    std::string m_document;
    std::string m_digest;
};
