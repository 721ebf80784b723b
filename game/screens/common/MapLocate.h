#pragma once

#include <cstdint>

class MIProtocol;

// Looking up a player's city on the world map: a map query around the city, and on its reply
// the world map scene of that window.
namespace MapLocate {

// A new window focused on the cell, its origin aligned as the map screen aligns it, queried with
// the connecting overlay.
void send(int32_t row, int32_t column);
// True for the map query's reply, which it answers: the map scene on success, nothing on failure.
bool answer(MIProtocol* reply);

}  // namespace MapLocate
