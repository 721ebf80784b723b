#pragma once

class SampleBundle;

// Takes back the plain stand-ins a fixture wrote into the bundle's download folder for pictures the
// generated theme draws, so the screens show the theme's pictures as a player would.
void dropThemedStandIns(SampleBundle& bundle);
