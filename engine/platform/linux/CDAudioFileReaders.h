#pragma once

// Decoding of effect files into PCM for OpenAL buffers. Each reader returns data allocated with
// malloc, owned by the caller (release it with free), or null; on success it fills the size in
// bytes, the OpenAL format (AL_FORMAT_MONO8, MONO16, STEREO8 or STEREO16) and the sample rate.

// Chooses the reader: a path whose extension is "wav" in any case, or that has none, goes to
// CDReadPcmFile, every other path to CDReadConvertedFile.
unsigned char* CDReadAudioFile(const char* path, int* size, int* format, int* frequency);
// RIFF/WAVE files of 8- or 16-bit little-endian PCM, one or two channels.
unsigned char* CDReadPcmFile(const char* path, int* size, int* format, int* frequency);
// Compressed files (MPEG audio), decoded to 16-bit PCM of one or two channels.
unsigned char* CDReadConvertedFile(const char* path, int* size, int* format, int* frequency);
