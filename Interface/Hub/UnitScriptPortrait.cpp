// SetPortraitTexture: a unit's portrait on a texture region, or the temporary
// picture of the race and sex the name cache knows.
#include "CSimpleTexture.h"
#include "FrameScriptObject.h"
#include "GameUINames.h"
#include "ObjectClasses.h"
#include "Portrait.h"
#include "ScriptEvents.h"
#include "UnitScriptInternal.h"

using namespace unitscript;

namespace {

void NameArrived(uint64_t guid) { PortraitMarkDirty(&guid); }

// The temporary picture of a name-cache record, when it is known now.
void Temporary(CSimpleTexture* texture, uint64_t guid, void (*arrived)(uint64_t)) {
  uint32_t race = 0, sex = 0;
  if (GameUINameRaceSex(guid, arrived, &race, &sex)) PortraitSetTemporary(texture, race, sex, guid);
}

}  // namespace

int Script_SetPortraitTexture(lua_State* L) {
  CSimpleTexture* texture = FrameScript_GetThis<CSimpleTexture>(L);
  const char* token = Token(L, 2, "Usage: SetPortraitTexture(texture, \"unit\")");
  texture->SetTexture("", false);
  uint64_t guid = GetGUIDFromName(token);
  if (!guid) return 0;
  uint32_t mask = TypeMask(guid);
  CGObject_C* object = GameUIObject(guid);
  if ((mask & GAMEUI_TYPEMASK_UNIT) && object) {
    PortraitSetUnit(texture, static_cast<CGUnit_C*>(object));
  } else if (mask & GAMEUI_TYPEMASK_CORPSE) {
    uint64_t owner =
        uint64_t(LevelWord(guid, OBJECT_LEVEL_CORPSE, 0)) | (uint64_t(LevelWord(guid, OBJECT_LEVEL_CORPSE, 1)) << 32);
    Temporary(texture, owner, nullptr);
  } else {
    Temporary(texture, guid, NameArrived);
  }
  return 0;
}
