/*
 * Creates the shared audio manager by asking for it once and ignoring the pointer it gets back.
 */
#include "platform/linux/CDAsynchInitialiser.h"

#include "platform/linux/CDAudioManager.h"

void CDAsynchInitialiser::main()
{
    CDAudioManager::sharedManager();
}
