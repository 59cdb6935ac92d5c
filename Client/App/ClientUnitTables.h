// The tables whose entries several libraries provide, each filling its own part (its
// Fill...Hooks function): the object layer's unit and unit spell tables, the spell
// code's table of the player module and the sound layer's table of the units. The
// start-up (ClientHooksInstall) installs each once; an entry left null is named in the
// exceptions file.
//
// Threads: main thread only.
#pragma once

#include "Sound/SoundInterface.h"
#include "SpellPlayerHooks.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"

UNITCLIENTHOOKS ClientUnitClientHooks();
UNITSPELLHOOKS ClientUnitSpellHooks();
SPELLPLAYERHOOKS ClientSpellPlayerHooks();
SOUNDWORLDHOOKS ClientSoundWorldHooks();
