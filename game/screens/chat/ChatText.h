#pragma once

// A message leaves only as well-formed UTF-8.
bool isValidUtf8(const char* text);
