#pragma once

#include "core/CCObject.h"

// The operation that creates the shared audio manager on a worker thread.
class CDAsynchInitialiser : public CCObject
{
public:
    void main();
};
