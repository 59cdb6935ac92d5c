// The units' function tables, each built whole by one function: the object layer's
// unit table, the units' combat and spell tables, the spell code's table of the
// player module and the sound layer's table of the units. The start-up
// (ClientHooksInstall) installs each once; every entry names its provider, and an
// entry left null says why.
//
// Threads: main thread only.
#pragma once

#include "Sound/SoundInterface.h"
#include "SpellPlayerHooks.h"
#include "UnitClientHooks.h"
#include "UnitCombatHooks.h"
#include "UnitSpellHooks.h"

UNITCLIENTHOOKS ClientUnitClientHooks();
UNITCOMBATHOOKS ClientUnitCombatHooks();
UNITSPELLHOOKS ClientUnitSpellHooks();
SPELLPLAYERHOOKS ClientSpellPlayerHooks();
SOUNDWORLDHOOKS ClientSoundWorldHooks();
