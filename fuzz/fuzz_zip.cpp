/*
 * Saves the input as a scratch archive and asks for its member a.txt; the buffer returned is this
 * caller's to delete, null included.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/CCFileUtils.h"

// A member read out of a zip archive.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "archive.zip");
    unsigned long length = 0;
    unsigned char* member = CCFileUtils::sharedFileUtils()->getFileDataFromZip(path.c_str(), "a.txt", &length);
    delete[] member;
    return 0;
}
