#pragma once

// Makes the world map reachable by class name for the other screen areas: "WorldMapMainLayer"
// (object the filled WorldMap window).
void registerWorldMapScreens();
