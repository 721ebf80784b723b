#include "data/DataRecords.h"

#include "framework/MIXml.h"

namespace DataRecords {

TiXmlElement* openRoot(const char* fileName, const char* logText, std::unique_ptr<TiXmlDocument>* document)
{
    *document = MIXml::readDocument(fileName);
    TiXmlElement* root = MIXml::root(document->get());
    if (root == nullptr) CCLog("%s failed to init", logText);
    return root;
}

}  // namespace DataRecords
