#pragma once

#include <tinyxml.h>

#include "wire/WireFrames.h"

// Parses a bundle file into the document; its root element, or null when it is not XML.
TiXmlElement* parseBundleXml(const WireBytes& bytes, TiXmlDocument& document);
