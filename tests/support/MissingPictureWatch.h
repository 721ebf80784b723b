#pragma once

#include <string>
#include <vector>

// While one lives (one at a time), every engine log line saying that a picture (an image or a
// sprite frame) of a name is not loaded is kept, from whichever thread logs it.
class MissingPictureWatch
{
public:
    MissingPictureWatch();
    ~MissingPictureWatch();
    MissingPictureWatch(const MissingPictureWatch&) = delete;
    MissingPictureWatch& operator=(const MissingPictureWatch&) = delete;

    // The lines kept so far, each once in the order first seen and with how often it came; the
    // watch starts empty again.
    std::vector<std::string> take();
};
