#pragma once

#include <string>

// True for a fault of the screen check that a screen shows as laid out and that is not mended
// in the art or the sample texts yet: the screen tests and the first hour's road let it pass.
// `fault` is one line of checkScreen, or a log line that holds one after "screen check: ".
bool isKnownScreenFinding(const std::string& fault);
