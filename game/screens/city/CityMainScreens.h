#pragma once

// Makes the city main layer reachable by class name for the other screen areas:
// "MyCityMainLayer" (value and object unused).
void registerCityMainScreens();
