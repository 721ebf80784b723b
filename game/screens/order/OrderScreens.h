#pragma once

// Puts the order screens behind the screen seams:
// - "PendingOrderLayer" piece (value and object unused): the list in the host's rectangle, added
//   to the host;
// - "PendingOrderHelpPopupLayer" popup (value unused, object the CCArray of help requests from
//   the host's ProtocolPendingOrderQueryHelp reply).
void registerOrderScreens();
