/*
 * Reads one help topic file into a title and a single list that mixes texts, headings and
 * pictures. The root element gives the title, then each child element is turned into an item
 * object by its tag, which preserves the order of the file.
 */
#include "data/help/Help.h"

#include <tinyxml.h>

#include <cstring>

#include "core/CCString.h"
#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "data/help/HelpItemImage.h"
#include "data/help/HelpItemText.h"
#include "data/help/HelpItemTitle.h"

namespace {

constexpr const char* kLogText = "Help";

}  // namespace

Help::Help() : m_items(RecordReader::newArray()) {}

Help::~Help()
{
    // The title may still be null here, whereas the list exists from the constructor on.
    RecordReader::drop(&m_title);
    m_items->release();
}

int Help::initWithFile(const char* fileName)
{
    // Topic names come from data files and popups: only a bare name inside the search paths.
    if (!RecordReader::isBareFileName(fileName)) return RecordReader::failed(kLogText);
    // The document owns the nodes that root and child point into, so it has to live until the loop
    // ends.
    auto document = DataDocumentSource::readDocument(fileName);
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr || !RecordReader::readText(root, "title", &m_title))
        return RecordReader::failed(kLogText);
    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const char* kind = child->Value();
        // An element with an unknown tag leaves this true and is skipped, not treated as a
        // failure.
        bool read = true;
        if (std::strcmp(kind, "help_text") == 0) {
            read = RecordReader::readChild<HelpItemText>(child, m_items);
        } else if (std::strcmp(kind, "help_title") == 0) {
            read = RecordReader::readChild<HelpItemTitle>(child, m_items);
        } else if (std::strcmp(kind, "help_image") == 0) {
            read = RecordReader::readChild<HelpItemImage>(child, m_items);
        }
        if (!read) return RecordReader::failed(kLogText);
    }
    return 1;
}
