#pragma once

// Sees the text of every line CCLog writes (without the prefix), on the thread that logs, after
// the line is written. One at a time; null for none.
using CCLogObserver = void (*)(const char* text);
void CCLogSetObserver(CCLogObserver observer);
