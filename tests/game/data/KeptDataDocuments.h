#pragma once

#include <tinyxml.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "data/DataDocumentSource.h"
#include "engine.h"
#include "framework/MIXml.h"
#include "support/SourceTree.h"
#include "support/TemporaryFolder.h"

// The data files below one folder, each parsed once: a read of a file that still holds the bytes
// of its last parse gets that document again. Files elsewhere are parsed on every read. The
// caches only read the documents, so whatever a test does to the loaded data, the next load
// builds it from the file's own contents.
class KeptDataDocuments : public DataDocumentSource
{
public:
    explicit KeptDataDocuments(std::string folder) : m_folder(std::move(folder)) {}

    // The sample bundle's files, kept for the rest of the test process.
    static KeptDataDocuments& sampleBundle()
    {
        static KeptDataDocuments kept(SourceTree::sampleResources());
        return kept;
    }

    Document read(const char* fileName) override
    {
        if (fileName == nullptr) return nullptr;
        const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
        if (path.compare(0, m_folder.size(), m_folder) != 0) return MIXml::readDocument(fileName);
        std::optional<std::string> bytes = TemporaryFolder::read(path);
        if (!bytes) return MIXml::readDocument(fileName);
        Kept& kept = m_kept[path];
        if (kept.document == nullptr || kept.bytes != *bytes) {
            kept.document = MIXml::readDocument(fileName);
            kept.bytes = std::move(*bytes);
            ++m_parses;
        }
        return kept.document;
    }

    // How many times a kept file was parsed.
    int parses() const { return m_parses; }

private:
    struct Kept
    {
        std::string bytes;
        Document document;
    };

    std::string m_folder;
    std::map<std::string, Kept> m_kept;
    int m_parses = 0;
};
