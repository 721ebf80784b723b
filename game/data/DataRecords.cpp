/*
 * Opens a data file for the caches and gives back its root together with the document that owns
 * it.
 */
#include "data/DataRecords.h"

namespace DataRecords {

const TiXmlElement* openRoot(const char* fileName, const char* logText, Document* document)
{
    *document = DataDocumentSource::readDocument(fileName);
    // The root lives inside the document, so the caller must hold on to that pointer while walking
    // the elements.
    const TiXmlElement* root = DataDocumentSource::root(*document);
    if (root == nullptr) CCLog("%s failed to init", logText);
    return root;
}

}  // namespace DataRecords
