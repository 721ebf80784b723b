#pragma once

#include <string>

// How often a line's text stands in a captured log.
inline int countInLog(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
    return count;
}
