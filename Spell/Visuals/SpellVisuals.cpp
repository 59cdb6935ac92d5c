#include "SpellVisuals.h"

void SpellVisualsInitialize() {}
void SpellVisualsShutdown() {}
void SpellVisualsUpdate() {}
void SpellVisualsRender() {}
