#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Helpers shared by the fuzz targets. Each target is one process that runs many inputs, so what
// the helpers make is made once and ended before the process exits.
namespace fuzz {

// This process's scratch folder, with a trailing "/"; made on first use, removed at exit.
const std::string& scratchFolder();

// Writes the input to a file named `name` in the scratch folder and returns its path.
std::string writeScratch(const uint8_t* data, size_t size, const std::string& name);

// One offscreen OpenGL ES context for the whole process, made on first call and ended at exit.
// Aborts when none can be made: a target that needs GL tests nothing without it.
void ensureGL();

// Drains the autorelease pool, as a frame's end would.
void endFrame();

}  // namespace fuzz
