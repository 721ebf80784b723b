/*
 * Reads one lair through a RecordReader, whose single ok() at the end covers all five attributes,
 * and owns the three texts it fills.
 */
#include "data/map/MapLair.h"

#include "core/CCString.h"
#include "data/RecordReader.h"

MapLair::~MapLair()
{
    for (CCString* text : {m_name, m_description, m_image})
        if (text != nullptr) text->release();
}

bool MapLair::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "MapLair");
    r.integer("id", &m_id);
    r.stringResource("name_res_id", &m_name);
    r.stringResource("description_res_id", &m_description);
    r.string("image", &m_image);
    r.integer("clear_times_max", &m_clearTimesMax);
    return r.ok();
}
