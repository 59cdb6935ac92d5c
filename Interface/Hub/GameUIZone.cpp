/*
 * Holds the current zone id and the zone, subzone, area and minimap texts, and announces changes
 * to scripts. GameUISetZoneText stores what differs and then fires at most one event, the
 * strongest that applies; the minimap text has its own setter and event. The strings belong to
 * s_zone, so a pointer from a getter lasts only until that text is replaced or freed.
 * GameUIZoneWorldHooks offers both setters as a table.
 */
#include "GameUIZone.h"

#include "AreaListHooks.h"
#include "ChatChannels.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "GameUICorpse.h"
#include "GameUIServices.h"
#include "ObjectMgrClient.h"
#include "SMem.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

const uint32_t kUnitFlags = 38;
const uint32_t kUnitFlagNoZoneChannels = 0x100000;

// A null text means none: Store turns an empty string into null, so a stored text is never empty.
struct ZONE {
  int32_t id = 0;
  char* zoneText = nullptr;
  char* subzoneText = nullptr;
  char* areaName = nullptr;
  char* minimapText = nullptr;
};

ZONE s_zone;

bool Empty(const char* text) { return !text || !*text; }

void Store(char** slot, const char* text) {
  // The old string is freed before the new one is copied, so text must not point into the slot
  // being replaced.
  if (*slot) SMemFree(*slot, __FILE__, __LINE__, 0);
  *slot = Empty(text) ? nullptr : SSTR_DUP(text);
}

// A non-empty text that differs from the stored one (or is the first) replaces
// it; an empty one empties a stored one. Returns whether it changed.
bool Update(char** slot, const char* text) {
  if (!Empty(text)) {
    // The comparison ignores case, so a text that differs only in case is not stored.
    if (*slot && SStrCmpI(*slot, text, SSTR_UNBOUNDED) == 0) return false;
    Store(slot, text);
    return true;
  }
  if (!*slot) return false;
  Store(slot, nullptr);
  return true;
}

bool ZoneChannelsMayChange() {
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player) return false;
  if (GameUIUnitField(player, kUnitFlags) & kUnitFlagNoZoneChannels) return false;
  if (GameUICinematicPending()) return false;
  return !(w.cinematicWaiting && w.cinematicWaiting());
}

}  // namespace

void GameUISetZoneText(int32_t zoneId, const char* zoneText, const char* subzoneText, const char* areaName,
                       int32_t indoors) {
  int32_t previous = s_zone.id;
  s_zone.id = zoneId;
  // Runs only when the id was 0, at first use or after a reset. The new id is already stored, so
  // the hook can read it.
  if (!previous && GameUIWorld().worldMapFollowZone) GameUIWorld().worldMapFollowZone();
  bool changed = Update(&s_zone.zoneText, zoneText);
  // Update stands left of the || so that it always runs. The other way round, a changed zone text
  // would keep the subzone from being stored.
  changed = Update(&s_zone.subzoneText, subzoneText) || changed;
  // An empty area name leaves the stored one, unlike the other texts, and a new one does not count
  // as a change for the events below.
  if (!Empty(areaName) && (!s_zone.areaName || SStrCmpI(s_zone.areaName, areaName, SSTR_UNBOUNDED) != 0)) {
    Store(&s_zone.areaName, areaName);
    if (ZoneChannelsMayChange()) ChatFrameUpdateZoneChannels();
  }
  // A new id outranks changed texts. From 12 to 40 gives the new-area event; staying in 12 with a
  // new subzone while indoors gives the indoors event.
  if (zoneId != previous)
    FrameScript_SignalEvent(EVENT_ZONE_CHANGED_NEW_AREA);
  else if (changed)
    FrameScript_SignalEvent(indoors ? EVENT_ZONE_CHANGED_INDOORS : EVENT_ZONE_CHANGED);
}

void GameUISetMinimapZoneText(const char* text) {
  // The same text again is no change; an empty one over none is still announced.
  if (!Update(&s_zone.minimapText, text) && !Empty(text)) return;
  FrameScript_SignalEvent(EVENT_MINIMAP_ZONE_CHANGED);
}

void GameUIResetZoneAndReleaseTimer() {
  // The texts stay, but with id 0 the next non-zero zone counts as a new area even if its names
  // are the same.
  s_zone.id = 0;
  GameUIClearReleaseTimer();
}

// Store also sets each slot to null, so calling this twice is harmless.
void GameUIFreeZoneText() {
  Store(&s_zone.zoneText, nullptr);
  Store(&s_zone.subzoneText, nullptr);
  Store(&s_zone.areaName, nullptr);
  Store(&s_zone.minimapText, nullptr);
  s_zone.id = 0;
}

int32_t GameUIGetZoneId() { return s_zone.id; }
const char* GameUIGetZoneText() { return s_zone.zoneText ? s_zone.zoneText : ""; }

// Returns null when there is no area name, where the other text getters return "".
const char* GameUIGetZoneAreaName() { return s_zone.areaName; }
const char* GameUIGetSubzoneText() { return s_zone.subzoneText ? s_zone.subzoneText : ""; }
const char* GameUIGetMinimapZoneText() { return s_zone.minimapText ? s_zone.minimapText : ""; }

const WORLDGAMEUIHOOKS* GameUIZoneWorldHooks() {
  // Static, so the returned pointer stays valid for the whole run. The entries must follow the
  // field order of WORLDGAMEUIHOOKS.
  static const WORLDGAMEUIHOOKS s_hooks = {GameUISetZoneText, GameUISetMinimapZoneText};
  return &s_hooks;
}
