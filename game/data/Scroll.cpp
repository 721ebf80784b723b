/*
 * Reads one scroll's id, image and description text from XML through a single reader, whose final
 * state is the result, and releases both strings on destruction.
 */
#include "data/Scroll.h"

#include "core/CCString.h"
#include "data/DataRecordReader.h"

Scroll::~Scroll()
{
    for (CCString* text : {m_image, m_description})
        if (text != nullptr) text->release();
}

bool Scroll::initWithXml(const TiXmlElement* element)
{
    DataRecordReader r(element, "Scroll");
    r.integer("id", &m_id);
    r.text("image", &m_image);
    r.resourceText("description_res_id", &m_description);
    return r.ok();
}
