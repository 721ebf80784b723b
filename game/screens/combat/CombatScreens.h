#pragma once

// Makes the level fight reachable by class name: "LevelCombatMainLayer" (the shared fight that
// the attack reply installed).
void registerCombatScreens();
