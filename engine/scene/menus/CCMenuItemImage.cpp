#include "scene/menus/CCMenuItemImage.h"
