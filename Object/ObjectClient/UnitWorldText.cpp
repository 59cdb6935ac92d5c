// The unit's floating name record and the combat, miss and experience texts added
// to it; the pending experience of a victim; the interface's script watches and
// health event of the unit.
#include "FrameScript/FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "UnitClientHooks.h"
#include "UnitOverlayHooks.h"
#include "UnitSettings.h"

namespace {

// World text types of the name record.
enum : uint32_t {
  WORLDTEXT_DAMAGE = 0,
  WORLDTEXT_ABSORB = 1,
  WORLDTEXT_CRITICAL = 2,
  WORLDTEXT_MISS = 4,
  WORLDTEXT_EXPERIENCE = 5,
};

// This is both the size of the table below and the bound ShowMissText tests before indexing it.
constexpr uint32_t WORLDTEXTMISS_NUMTYPES = 10;
struct MISSTEXT {
  const char* key;
  uint32_t type;
};
// The miss kind is the index, so the order matters. Kinds 5 and 6 show the same word, and only
// kind 9 uses the absorb text type instead of the miss type.
const MISSTEXT kMissTexts[WORLDTEXTMISS_NUMTYPES] = {
    {"EVADE_CAPS", WORLDTEXT_MISS},   {"DODGE_CAPS", WORLDTEXT_MISS},     {"PARRY_CAPS", WORLDTEXT_MISS},
    {"BLOCK_CAPS", WORLDTEXT_MISS},   {"DEFLECTED_CAPS", WORLDTEXT_MISS}, {"IMMUNE_CAPS", WORLDTEXT_MISS},
    {"IMMUNE_CAPS", WORLDTEXT_MISS},  {"MISS_CAPS", WORLDTEXT_MISS},      {"RESIST_CAPS", WORLDTEXT_MISS},
    {"ABSORB_CAPS", WORLDTEXT_ABSORB}};
// The server's spell-miss codes 1..9 as miss kinds (code 0 misses nothing).
const uint32_t kSpellMissKinds[10] = {0, 7, 8, 5, 0, 1, 2, 3, 6, 4};

// Stored b, g, r, a.
const NQuorrel::CImVector kSpellDamageColor(0, 222, 255, 255);
const NQuorrel::CImVector kPetMeleeColor(0, 132, 255, 255);

// The colour of an event's text; false when the pet's damage is switched off.
bool TextColor(bool fromActivePlayer, bool isMelee, const NQuorrel::CImVector** color) {
  *color = nullptr;
  // The player's own melee keeps a null colour, which is handed on to the name record hook as it
  // is.
  if (!isMelee) *color = &kSpellDamageColor;
  if (fromActivePlayer) return true;
  // A source other than the active player is taken as a pet. Melee and spell damage have separate
  // settings, and pet spells keep the colour of the player's own spells.
  if (!(isMelee ? UnitShowPetMeleeDamage() : UnitShowPetSpellDamage())) return false;
  if (isMelee) *color = &kPetMeleeColor;
  return true;
}

void AddText(void* record, uint32_t type, const char* text, const NQuorrel::CImVector* color) {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (record && hooks.nameRecordAddWorldText) hooks.nameRecordAddWorldText(record, type, text, color);
}

// The interface's global string of a key; null when the interface has none.
const char* GlobalString(const char* key) {
  const char* text = FrameScript_GetText(key, -1, 0);
  // An empty string counts as missing, so the callers need to test for null only.
  return *text ? text : nullptr;
}

void ShowAmount(void* record, uint32_t type, bool fromActivePlayer, int32_t amount, bool isMelee) {
  const NQuorrel::CImVector* color;
  // A zero amount shows nothing. TextColor stands last because it sets color, which is read only
  // once this whole test has passed.
  if (!amount || !record || !TextColor(fromActivePlayer, isMelee, &color)) return;
  char text[32];
  SStrPrintf(text, sizeof(text), "%d", amount);
  AddText(record, type, text, color);
}

}  // namespace

void* CGUnit_C::CreateNameRecord() {
  // The old record is released first, since its pointer is about to be overwritten. Without a
  // create hook the unit ends with no record and null is returned.
  ReleaseNameRecord();
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  m_nameRecord = hooks.nameRecordCreate ? hooks.nameRecordCreate(this) : nullptr;
  return m_nameRecord;
}

void CGUnit_C::ReleaseNameRecord() {
  if (!m_nameRecord) return;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (hooks.nameRecordRelease) hooks.nameRecordRelease(m_nameRecord);
  // Cleared even without a release hook, so the text methods see no record and stay silent.
  m_nameRecord = nullptr;
}

void CGUnit_C::MarkPlayerNameDirty() {
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (m_nameRecord && hooks.nameRecordSetTextDirty) hooks.nameRecordSetTextDirty(m_nameRecord);
}

void CGUnit_C::ShowDamageText(bool fromActivePlayer, int32_t amount, bool isMelee) {
  ShowAmount(m_nameRecord, WORLDTEXT_DAMAGE, fromActivePlayer, amount, isMelee);
}

void CGUnit_C::ShowCriticalDamageText(bool fromActivePlayer, int32_t amount, bool isMelee) {
  ShowAmount(m_nameRecord, WORLDTEXT_CRITICAL, fromActivePlayer, amount, isMelee);
}

void CGUnit_C::ShowMissText(bool fromActivePlayer, uint32_t missKind, bool isMelee) {
  const NQuorrel::CImVector* color;
  // The kind is checked before it indexes the table; an unknown kind shows nothing.
  if (missKind >= WORLDTEXTMISS_NUMTYPES || !m_nameRecord || !TextColor(fromActivePlayer, isMelee, &color)) return;
  const char* word = GlobalString(kMissTexts[missKind].key);
  if (!word) return;
  char text[64];
  // The copy is bounded by the buffer, so a word longer than 63 bytes is cut.
  SStrCopy(text, word, sizeof(text));
  AddText(m_nameRecord, kMissTexts[missKind].type, text, color);
}

void CGUnit_C::ShowSpellMissText(bool fromActivePlayer, uint32_t missCode, bool isMelee) {
  // The range test protects the table read and keeps out code 0, whose entry would otherwise read
  // as an evade. Code 3 becomes kind 5 (immune), code 4 becomes kind 0 (evade) and code 9 becomes
  // kind 4 (deflected).
  if (missCode == 0 || missCode > 9) return;
  ShowMissText(fromActivePlayer, kSpellMissKinds[missCode], isMelee);
}

void CGUnit_C::ShowExperienceText(int32_t amount) {
  const char* label = GlobalString("XP");
  if (!m_nameRecord || !label) return;
  char xp[64], text[64];
  SStrCopy(xp, label, sizeof(xp));
  SStrPrintf(text, sizeof(text), "%s: %d", xp, amount);
  // The null colour leaves the choice to the name record's side.
  AddText(m_nameRecord, WORLDTEXT_EXPERIENCE, text, nullptr);
}

void CGUnit_C::SetPendingExperience(uint32_t amount, uint32_t baseAmount) {
  // Experience still waiting from an earlier call is shown first, as the lines below overwrite it.
  ShowPendingExperience();
  m_unitFlags |= UNITFLAG_PENDING_EXPERIENCE;
  m_pendingExperience = amount;
  m_pendingExperienceBase = baseAmount;
  // With the death animation already played the amount is shown at once; otherwise it waits for a
  // later ShowPendingExperience call.
  if (m_unitStateFlags & UNITSTATE_DEATH_ANIM_PLAYED) ShowPendingExperience();
}

void CGUnit_C::ShowPendingExperience() {
  // Zero means nothing is waiting, so repeated calls do not show an amount twice.
  if (!m_pendingExperience) return;
  const UNITOVERLAYHOOKS& hooks = UnitOverlayHooks();
  if (hooks.combatLogExperience) hooks.combatLogExperience(m_guid, m_pendingExperience, m_pendingExperienceBase);
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  // The log entry names this unit, the victim, but the floating text goes to the active player's
  // own name record. Without a player object the text is dropped and the amount is still cleared.
  if (player && player->IsA(TYPEMASK_UNIT))
    static_cast<CGUnit_C*>(player)->ShowExperienceText(int32_t(m_pendingExperience));
  m_pendingExperience = 0;
}

void CGUnit_C::AddScriptWatch() {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  // Watches are counted and only the first one registers the unit: after two adds and one release
  // the count is 1 and the unit stays watched.
  if (m_uiWatchCount++ == 0 && hooks.scriptEventsWatchUnit) hooks.scriptEventsWatchUnit(m_guid, true);
}

void CGUnit_C::ReleaseScriptWatch() {
  // A release without a matching add is ignored, which keeps the count from going below zero.
  if (!m_uiWatchCount) return;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (--m_uiWatchCount == 0 && hooks.scriptEventsWatchUnit) hooks.scriptEventsWatchUnit(m_guid, false);
}

void CGUnit_C::SignalHealthEvent() {
  // The health is stored before the signal, so a listener running inside it finds m_lastHealth up
  // to date.
  m_lastHealth = int32_t(m_obj[UNIT_FIELD_HEALTH]);
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (hooks.signalUnitEvent) hooks.signalUnitEvent(14, m_guid);
}
