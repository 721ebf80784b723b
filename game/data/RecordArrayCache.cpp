#include "data/RecordArrayCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "framework/MIXml.h"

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
    auto document = MIXml::readDocument(fileName);
    const TiXmlElement* root = MIXml::root(document.get());
    if (root == nullptr) return RecordReader::failed(logText);
    return readRoot(root) ? 1 : 0;
}
