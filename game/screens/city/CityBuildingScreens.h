#pragma once

// Registers the building popups of the city's second part with the screen seams, by class
// name: the resource (value the building id 1, 3 or 4), defence centre, academy, storage house,
// barrack, hospital and hall of war popups (value the building id, object null), the worker
// popup (value the building id), the training popup (value the mode, object the Troop) and the
// research detail (object the Research).
void registerCityBuildingScreens();
