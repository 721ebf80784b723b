#pragma once

#include <string>

// Screen tests leave a picture of what they show when BRENNMAR_SNAPSHOTS names a folder: the
// current viewport of the bound framebuffer, read back after a drawn frame, written as
// "<folder>/<name>.png". Returns the file written, or an empty text when no folder is set or the
// file cannot be written. Draw the frame first (one director main loop).
std::string writeScreenSnapshot(const std::string& name);
