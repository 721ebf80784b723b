/*
 * Owns the record array for caches built on one data file, and opens that file for them before
 * handing its root to a callback.
 */
#include "data/RecordArrayCache.h"

#include <tinyxml.h>

#include <memory>

#include "core/CCArray.h"
#include "data/DataRecords.h"

RecordArrayCache::RecordArrayCache() : m_records(RecordReader::newArray()) {}

RecordArrayCache::~RecordArrayCache()
{
    m_records->release();
}

void RecordArrayCache::unload()
{
    m_records->release();
    m_records = RecordReader::newArray();
}

int RecordArrayCache::loadFile(const char* fileName, const char* logText,
                               const std::function<bool(const TiXmlElement*)>& readRoot)
{
    // Owns the tree that root points into, so it must live until readRoot returns.
    DataRecords::Document document;
    const TiXmlElement* root = DataRecords::openRoot(fileName, logText, &document);
    // Without a root the callback isn't run, so its unload doesn't happen either.
    return root != nullptr && readRoot(root) ? 1 : 0;
}
