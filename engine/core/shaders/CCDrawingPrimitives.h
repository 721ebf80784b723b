#pragma once

// Releases the drawing primitives' shared program and marks them uninitialised.
void ccDrawFree();
