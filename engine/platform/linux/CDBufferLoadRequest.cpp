/*
 * Stores a sound id with its file path, turning a null path into an empty string.
 */
#include "platform/linux/CDBufferLoadRequest.h"

bool CDBufferLoadRequest::init(int soundId, const char* filePath)
{
    soundId_ = soundId;
    filePath_ = filePath ? filePath : "";
    return true;
}
