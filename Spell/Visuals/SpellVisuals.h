// The spell-visual module as a whole: its start (aura names, fishing-line tables,
// the lightning manager) after the client tables, its end at game shutdown, the
// per-frame update of the world frame (lightning, screen fade, shard objects,
// delayed location impacts) and the render pass's lightning and fishing lines.
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

void SpellVisualsInitialize();
void SpellVisualsShutdown();
// Once per rendered frame, at the tick count.
void SpellVisualsUpdate();
// In the world render pass, with the world camera's position.
void SpellVisualsRender(const NQuorrel::C3Vector& camera);
