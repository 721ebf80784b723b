#pragma once

#include "platform/CCGL.h"

// Counts the calls of glDrawElements and glBufferSubData made since the counter was created.
// The test executable defines both functions, so the engine's calls reach them first; each
// forwards to the driver's function (glDrawElements is defined beside the test context, which may
// leave a draw out: see GLTestContext::beginUnseenFrame).
class GLCallCounter
{
public:
    GLCallCounter();
    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    unsigned int drawElements() const;
    unsigned int bufferSubData() const;
    // The index count of the last glDrawElements, whenever it was made.
    static GLsizei lastDrawElementsCount();
    // Called by the executable's glDrawElements.
    static void countDrawElements(GLsizei count);

private:
    unsigned int m_drawElements;
    unsigned int m_bufferSubData;
};
