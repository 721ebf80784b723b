/*
 * Reads a scroll kind through the record reader and releases its image and description, either of
 * which may still be null.
 */
#include "data/items/Scroll.h"

#include "core/CCString.h"
#include "data/RecordReader.h"

Scroll::~Scroll()
{
    for (CCString* text : {m_image, m_description})
        if (text != nullptr) text->release();
}

bool Scroll::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "Scroll");
    r.integer("id", &m_id);
    r.string("image", &m_image);
    r.stringResource("description_res_id", &m_description);
    return r.ok();
}
