/*
 * Turns an MPEG audio file into 16-bit PCM through mpg123. open prepares a handle, opens the file
 * and asks for the first format, which fixes the channels, bits and rate of the reader. read then
 * delivers whole frames until 0 marks the end or -1 an error, and rewind seeks the same handle
 * back to the first sample. The reader owns the handle, and its destructor closes and frees it.
 */
#include "platform/linux/LinuxMp3Reader.h"

#include <mpg123.h>

#include <mutex>

namespace {

mpg123_handle* newHandle()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) return nullptr;
    // Decoding problems are reported through results, not printed.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Always 16-bit signed output, in the stream's own rate and channel count.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    // The list of accepted outputs was just emptied, so each rate the library supports is added
    // back with this one encoding.
    for (size_t i = 0; i < count; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return handle;
}

}  // namespace

std::unique_ptr<LinuxMp3Reader> LinuxMp3Reader::open(const std::string& path)
{
    mpg123_handle* handle = newHandle();
    if (!handle) return nullptr;
    // The reader owns the handle from here, so the early returns below free it through the
    // destructor.
    std::unique_ptr<LinuxMp3Reader> reader(new LinuxMp3Reader(handle));
    if (mpg123_open(handle, path.c_str()) != MPG123_OK) return nullptr;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) return nullptr;
    if (channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16 || rate <= 0) return nullptr;
    reader->channels_ = channels;
    reader->bits_ = 16;
    reader->rate_ = static_cast<int>(rate);
    return reader;
}

LinuxMp3Reader::~LinuxMp3Reader()
{
    auto* handle = static_cast<mpg123_handle*>(handle_);
    mpg123_close(handle);
    mpg123_delete(handle);
}

long LinuxMp3Reader::read(unsigned char* buffer, size_t capacity)
{
    auto* handle = static_cast<mpg123_handle*>(handle_);
    const size_t frame = static_cast<size_t>(frameSize());
    // Rounds down to whole frames: with 4-byte frames, 4099 bytes become 4096. A buffer smaller
    // than one frame gives 0, the same result as the end.
    capacity = capacity / frame * frame;
    if (capacity == 0) return 0;
    // The decoder moves through the file on every call, so this ends; the bound is a backstop.
    for (int attempt = 0; attempt < 100000; ++attempt) {
        size_t done = 0;
        const int result = mpg123_read(handle, buffer, capacity, &done);
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || rate != rate_ ||
                channels != channels_ || encoding != MPG123_ENC_SIGNED_16) {
                return -1;
            }
            // A format notice may come without bytes; when the format is still the one open found,
            // the loop asks again.
            if (done == 0) continue;
        } else if (result == MPG123_DONE) {
            return static_cast<long>(done);
        } else if (result != MPG123_OK) {
            return -1;
        }
        if (done > 0) return static_cast<long>(done);
    }
    return -1;
}

bool LinuxMp3Reader::rewind()
{
    return mpg123_seek(static_cast<mpg123_handle*>(handle_), 0, SEEK_SET) >= 0;
}
