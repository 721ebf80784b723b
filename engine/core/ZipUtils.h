#pragma once

#include <cstddef>

// Upper bound of what any inflater here produces. Compressed data come from downloaded files, so
// anything that would inflate past this fails like corrupt data instead of exhausting memory.
constexpr size_t kCCMaxInflatedLength = 128 * 1024 * 1024;

// Inflates a zlib or gzip stream into a byte array that starts at outLengthHint bytes and doubles
// while more room is needed. Returns a zlib result code; on success *out (free with delete[]) holds
// *outLength bytes, on failure *out is null.
int inflateIntoGrowingBuffer(const unsigned char* in, unsigned int inLength, unsigned char** out,
                             size_t* outLength, size_t outLengthHint);

// The inflated length, or 0 with *out null on failure. *out is freed with delete[].
int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int outLengthHint);

// ccInflateMemoryWithHint with a hint of 256 KB.
int ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);

// Reads and inflates the gzip file at the path as given (no search paths). Returns the inflated
// length, or -1 with *out null. *out is freed with free().
int ccInflateGZipFile(const char* filename, unsigned char** out);

// Reads a CCZ file (16-byte big-endian header, then a zlib body) through the search paths. Returns
// the uncompressed length from the header, or -1. *out is written once the output buffer exists:
// a file rejected earlier leaves it untouched, a later failure sets it to null. Free with free().
int ccInflateCCZFile(const char* filename, unsigned char** out);
