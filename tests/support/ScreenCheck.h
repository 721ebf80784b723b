#pragma once

#include <string>
#include <vector>

class CCNode;

// What a player would see wrong on a screen drawn by the running scene, looking only at the nodes
// below root (the topmost popup, or the screen when none is open):
// - a label's text wider or taller than its box, measured with the label's own font;
// - a visible node outside the window, or outside its scroll view's clip across the scrolling;
// - an image drawn above a label that hides part of its text (on a map that scrolls under the
//   window, only an image of the map itself);
// - a label's colour against what is drawn under it (the frame drawn without the label) at a
//   contrast below 3 : 1.
// Each fault is one line: "<screen>: <class> tag <tag> "<text>": <rule>". The check draws the
// scene a few times into the bound framebuffer and leaves it holding an ordinary frame again.
std::vector<std::string> checkScreen(const std::string& screen, CCNode* root);

// The node's class, as the faults name it.
std::string className(const CCNode* node);

// WCAG's contrast ratio of two sRGB colours, 1 to 21.
double contrastRatio(const unsigned char a[3], const unsigned char b[3]);
