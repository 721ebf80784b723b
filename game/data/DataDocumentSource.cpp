/*
 * Sends data-file reads to one replaceable process-wide source, or to MIXml when none is
 * installed.
 */
#include "data/DataDocumentSource.h"

#include <tinyxml.h>

#include "framework/MIXml.h"

namespace {

// Whoever installs a source must keep it alive until another replaces it.
DataDocumentSource* s_documentSource = nullptr;

}  // namespace

DataDocumentSource::Document DataDocumentSource::readDocument(const char* fileName)
{
    if (s_documentSource != nullptr) return s_documentSource->read(fileName);
    return MIXml::readDocument(fileName);
}

const TiXmlElement* DataDocumentSource::root(const Document& document)
{
    return document != nullptr ? document->RootElement() : nullptr;
}

DataDocumentSource* DataDocumentSource::install(DataDocumentSource* source)
{
    // Handing this pointer back to install restores the earlier source, so nested swaps can be
    // undone in reverse order.
    DataDocumentSource* previous = s_documentSource;
    s_documentSource = source;
    return previous;
}
