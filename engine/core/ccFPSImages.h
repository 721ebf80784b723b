#pragma once

// The director's statistics glyphs: a 256 x 32 RGBA PNG whose 12 x 32 cells hold ".", "/" and
// the digits 0 to 9, in that order. Made by scripts/make-stats-image.
extern const unsigned char cc_fps_images_png[];
unsigned int fpsImagesLength();
