#pragma once

#include <string>
#include <vector>

// True for a fault of the screen check that a screen shows as laid out and that is not mended
// in the art or the sample texts yet: the screen tests and the first hour's road let it pass.
// `fault` is one line of checkScreen, or a log line that holds one after "screen check: ".
bool isKnownScreenFinding(const std::string& fault);

// The list: each entry the start of a fault line, naming its screen, its node and its rule, and a
// label's text; a '*' stands for a place that moves with the data, a '#' for a figure.
const std::vector<const char*>& knownScreenFindings();
