// The tables of what the world calls above it, kept with the world's state so that the
// placements below the map reach them too.
#include "AreaListHooks.h"

namespace {

WORLDSOUNDHOOKS s_sound;
WORLDGAMEUIHOOKS s_ui;

}  // namespace

void WorldSetSoundHooks(const WORLDSOUNDHOOKS* hooks) { s_sound = hooks ? *hooks : WORLDSOUNDHOOKS{}; }
void WorldSetGameUIHooks(const WORLDGAMEUIHOOKS* hooks) { s_ui = hooks ? *hooks : WORLDGAMEUIHOOKS{}; }
const WORLDSOUNDHOOKS& WorldSoundHooks() { return s_sound; }
const WORLDGAMEUIHOOKS& WorldGameUIHooks() { return s_ui; }
