#pragma once

class ServerInfo;
class ShopItem;

// The platform bridge's wrappers that need the game's data and model; the screens call these.

// The server of the next login becomes the selected one (null clears it), then the channel
// platform hears its name.
void selectServer(const char* serverName, ServerInfo* server);

// Starts the channel platform's payment of the offer's item for the current player, tagged with
// the current account's server, and returns at once: the outcome arrives as the server's charge
// push. Nothing is paid (logged) for an offer whose item the data lacks, or without a current
// account whose server the server list holds.
void platformPay(ShopItem* shopItem);
