#pragma once

// Makes the help, tip, reward and feature-unlock screens reachable from other areas:
// - the reward popup seam ("get_reward", no result tag), the feature-unlock popup seam and the
//   feature tip seam (a tip group id);
// - popups "HelpPopupLayer" (object a CCString naming the help file) and
//   "HelpGroupListPopupLayer" (value and object unused);
// - the popup base's help viewer and its guide tip for a popup's tag.
void registerOtherScreens();
// Takes the popup base's hooks out again (the seams go with ScreenSeams::reset).
void unregisterOtherScreens();
