#pragma once

#include <memory>

class TiXmlDocument;
class TiXmlElement;

// Where the data caches get their parsed files. A load only reads the document, so a source may
// hand the same one to many loads; the plain source parses the file through the search paths on
// every read, as the game does at launch and after a download.
class DataDocumentSource
{
public:
    using Document = std::shared_ptr<const TiXmlDocument>;

    virtual ~DataDocumentSource() = default;

    // The parsed file, or null when it is missing or is not XML.
    virtual Document read(const char* fileName) = 0;

    // The file through the installed source, else through the plain one.
    static Document readDocument(const char* fileName);
    // The root element, or null.
    static const TiXmlElement* root(const Document& document);
    // Installs the source (not owned); null puts back the plain one. Returns the one it replaces.
    static DataDocumentSource* install(DataDocumentSource* source);
};
