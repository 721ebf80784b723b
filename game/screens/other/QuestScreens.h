#pragma once

// The quest, event, boost and portrait screens into the screen seams; part of the other area's
// registration.
void registerQuestScreens();
