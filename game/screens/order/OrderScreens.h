#pragma once

// Puts the order screens behind the screen seams:
// - "PendingOrderLayer" node (value and object unused): the list, sized 0.45 x 0.4 of the window
//   and centred at (0.225, 0.5) of it, as the HUDs place it; not yet added;
// - "PendingOrderHelpPopupLayer" popup (value unused, object the CCArray of help requests from
//   the host's ProtocolPendingOrderQueryHelp reply).
void registerOrderScreens();
