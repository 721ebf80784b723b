/*
 * Turns an audio file into one block of PCM plus the values alBufferData needs with it. The path
 * picks a WAVE or an MPEG reader, and both feed takeAll, which drains the decoder and maps its
 * channels and bit depth to an OpenAL format. The outputs are written only once nothing can fail
 * any more, so a null result leaves them untouched.
 */
#include "platform/linux/CDAudioFileReaders.h"

#include <AL/al.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/linux/LinuxMp3Reader.h"
#include "platform/linux/LinuxWaveReader.h"

namespace {

// A null decoder is refused here, so the readers pass on whatever open gave them without a check
// of their own.
unsigned char* takeAll(LinuxAudioDecoder* decoder, int* size, int* format, int* frequency)
{
    if (!decoder || !size || !format || !frequency) return nullptr;
    std::vector<unsigned char> pcm;
    // The buffer size is a 32-bit int in OpenAL.
    if (!decoder->readAll(pcm, INT_MAX) || pcm.empty()) return nullptr;
    // The vector frees its bytes on return, so they are copied into a block the caller can release
    // with free.
    auto* data = static_cast<unsigned char*>(malloc(pcm.size()));
    if (!data) return nullptr;
    memcpy(data, pcm.data(), pcm.size());
    const bool stereo = decoder->channels() > 1;
    if (decoder->bitsPerSample() == 16) {
        *format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    } else {
        *format = stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    }
    *size = static_cast<int>(pcm.size());
    *frequency = decoder->sampleRate();
    return data;
}

}  // namespace

unsigned char* CDReadAudioFile(const char* path, int* size, int* format, int* frequency)
{
    if (!path) return nullptr;
    if (LinuxAudioDecoder::isWaveName(path)) return CDReadPcmFile(path, size, format, frequency);
    return CDReadConvertedFile(path, size, format, frequency);
}

unsigned char* CDReadPcmFile(const char* path, int* size, int* format, int* frequency)
{
    if (!path) return nullptr;
    auto reader = LinuxWaveReader::open(path);
    return takeAll(reader.get(), size, format, frequency);
}

unsigned char* CDReadConvertedFile(const char* path, int* size, int* format, int* frequency)
{
    if (!path) return nullptr;
    auto reader = LinuxMp3Reader::open(path);
    return takeAll(reader.get(), size, format, frequency);
}
