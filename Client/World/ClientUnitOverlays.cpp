// The units' overlays over the world overlays and the interface: floating name
// records, global strings, settings, game errors with arguments and weapon trails.
// The world frame's plate questions, the plate frames, NPC windows and the active
// player's actions stay empty until their modules exist: units then skip them.
#include "ClientUnitOverlays.h"

#include "Base/Handle.h"
#include "ConsoleVar.h"
#include "FrameScript/FrameScriptEvents.h"
#include "GameErrors.h"
#include "Model/Render/ModelInstance.h"
#include "PlayerName.h"
#include "UnitOverlayHooks.h"
#include "WeaponTrails.h"

namespace {

HPLAYERNAME Record(void* record) { return static_cast<HPLAYERNAME>(record); }

int32_t SettingValue(const char* name, int32_t missing) {
  CVar* var = CVar_Lookup(name);
  return var ? var->m_intValue : missing;
}

HMODEL FirstAttached(HMODEL model, uint32_t linkPoint) {
  HMODEL first = nullptr;
  uint32_t count = 1;
  return ModelGetAttachedModels(model, linkPoint, &first, &count) && count ? first : nullptr;
}

}  // namespace

void ClientUnitOverlaysInstall() {
  UNITOVERLAYHOOKS hooks = {};
  hooks.nameRecordCreate = [](CGUnit_C* unit) { return static_cast<void*>(PlayerNameCreate(unit)); };
  hooks.nameRecordRelease = [](void* record) { HandleRelease(Record(record)); };
  hooks.nameRecordSetTextDirty = [](void* record) { PlayerNameSetTextDirty(Record(record)); };
  hooks.nameRecordAddWorldText = [](void* record, uint32_t type, const char* text, const NQuorrel::CImVector* color) {
    PlayerNameAddWorldText(Record(record), type, text, color);
  };
  hooks.nameRenderMode = PlayerNameGetShowMode;
  hooks.globalString = [](const char* key) { return FrameScript_GetText(key, -1, 0); };
  hooks.settingValue = SettingValue;
  hooks.displayGameErrorArgs = [](uint32_t error, const char* text, int32_t a, int32_t b) {
    DisplayGameError(error, text, a, b);
  };
  hooks.weaponTrailCreate = [](HMODEL model) { return static_cast<void*>(WeaponTrailCreate(model)); };
  hooks.weaponTrailDestroy = [](void* trail) { WeaponTrailDestroy(static_cast<WTOBJECT*>(trail)); };
  hooks.weaponTrailStart = [](void* trail, const NQuorrel::CImVector* color, int32_t length, uint32_t durationMs) {
    WeaponTrailStart(static_cast<WTOBJECT*>(trail), color, length, durationMs);
  };
  hooks.weaponTrailStop = [](void* trail) { WeaponTrailStop(static_cast<WTOBJECT*>(trail)); };
  hooks.modelFirstAttached = FirstAttached;
  UnitOverlaySetHooks(&hooks);
}
