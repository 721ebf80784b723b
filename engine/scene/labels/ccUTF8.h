#pragma once

#include <vector>

// Text as 16-bit units: UTF-8 decoded one unit per character, without surrogate pairs (a code
// point above U+FFFF keeps its low 16 bits). 16-bit strings end in a 0 unit and are freed with
// delete[]; 16-bit vectors have no terminator.

// Units before the terminating 0.
int cc_wcslen(const unsigned short* str);

// Characters of the UTF-8 text up to its first 0 byte, or up to maxBytes bytes when maxBytes is not
// negative. A character whose bytes run past that end counts once and ends the text.
int cc_utf8_strlen(const char* p, int maxBytes = -1);

// A new 16-bit string of the characters cc_utf8_strlen counts; rUtf16Size receives their number.
// A malformed character becomes 0xFFFF.
unsigned short* cc_utf8_to_utf16(const char* str, int maxBytes = -1, int* rUtf16Size = nullptr);

// Unicode white space (U+180E and U+FEFF are not).
bool isspace_unicode(unsigned short ch);

std::vector<unsigned short> cc_utf16_vec_from_utf16_str(const unsigned short* str);

// Index of the last unit that is not c, or -1 when there is none.
int cc_utf8_find_last_not_char(const std::vector<unsigned short>& str, unsigned short c);

// Removes the white space at the end, line feeds included.
void cc_utf8_trim_ws(std::vector<unsigned short>* str);
