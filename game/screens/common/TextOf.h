#pragma once

class CCString;

// The string's characters; "" for none.
const char* textOf(CCString* text);
