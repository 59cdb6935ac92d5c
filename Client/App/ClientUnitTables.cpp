#include "ClientUnitTables.h"

#include "Camera/CameraUnitHooks.h"
#include "GameUIHubUnitHooks.h"
#include "GameUIUnitHooks.h"
#include "LoadingScreenUnitHooks.h"
#include "OverlaysUnitHooks.h"
#include "PartyUnitHooks.h"
#include "PetInfoUnitHooks.h"
#include "PlayerUnitClientHooks.h"
#include "PortraitUnitHooks.h"
#include "ReputationUnitHooks.h"
#include "Sound/SoundUnitHooks.h"
#include "SpellBookUnitHooks.h"
#include "SpellUnitClientHooks.h"
#include "SpellVisualsUnitHooks.h"
#include "UnitSoundUnitHooks.h"
#include "WorldFrameUnitHooks.h"

namespace {

// A table whose entries several libraries provide: each fills its own.
template <typename TABLE, void (*... Fill)(TABLE*)>
TABLE Filled() {
  TABLE table = {};
  (Fill(&table), ...);
  return table;
}

}  // namespace

UNITCLIENTHOOKS ClientUnitClientHooks() {
  return Filled<UNITCLIENTHOOKS, GameUIFillUnitHooks, GameUIHubFillUnitHooks, CameraFillUnitHooks,
                PortraitFillUnitHooks, OverlaysFillUnitHooks, LoadingScreenFillUnitHooks, SoundFillUnitHooks,
                SpellVisualsFillUnitHooks, SpellFillUnitHooks, PlayerFillUnitHooks, UnitSoundFillUnitHooks,
                PartyFillUnitHooks, ReputationFillUnitHooks, WorldFrameFillUnitHooks>();
}

UNITSPELLHOOKS ClientUnitSpellHooks() {
  return Filled<UNITSPELLHOOKS, GameUIFillUnitSpellHooks, CameraFillUnitSpellHooks, SoundFillUnitSpellHooks,
                SpellVisualsFillUnitSpellHooks, SpellFillUnitSpellHooks, PlayerFillUnitSpellHooks,
                PetInfoFillUnitSpellHooks, SpellBookFillUnitSpellHooks>();
}

SPELLPLAYERHOOKS ClientSpellPlayerHooks() {
  return Filled<SPELLPLAYERHOOKS, PlayerFillSpellPlayerHooks, PetInfoFillSpellPlayerHooks>();
}

SOUNDWORLDHOOKS ClientSoundWorldHooks() {
  return Filled<SOUNDWORLDHOOKS, UnitSoundFillSoundWorldHooks, PlayerFillSoundWorldHooks>();
}
