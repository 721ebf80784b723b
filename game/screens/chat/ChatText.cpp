/*
 * Checks a zero-terminated text for well-formed UTF-8 by decoding one code point at a time and
 * stopping at the first fault.
 */
#include "screens/chat/ChatText.h"

#include <cstdint>

bool isValidUtf8(const char* text)
{
    if (text == nullptr) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
        const unsigned char lead = *p;
        int follow = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            ++p;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        ++p;
        for (int i = 0; i < follow; ++i, ++p) {
            // The terminating zero fails this test as well, so a sequence cut short ends here
            // before the pointer can pass the terminator.
            if ((*p & 0xC0) != 0x80) return false;
            code = (code << 6) | (*p & 0x3F);
        }
        // Overlong forms, surrogates and code points past the last plane.
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // E2 82 AC builds up 0x2, 0x82 and 0x20AC and passes; C0 80 decodes to 0, below the 0x80
        // two bytes must reach.
        if (code < kSmallest[follow] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    }
    return true;
}
