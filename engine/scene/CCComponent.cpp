#include "scene/CCComponent.h"

void CCComponent::onEnter() {}
void CCComponent::onExit() {}
