#pragma once

// Makes the world map reachable by class name for the other screen areas: "WorldMapMainLayer"
// (object the filled WorldMap window), the march preparation, rally options, army list and army
// slots.
void registerWorldMapScreens();
