// The player object: its layout over the player words, construction and
// destruction, the active player's world entry and the player's own operations
// (releasing the spirit among them).
#include <cstdio>
#include <cstring>

#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "ClientServices/ClientServices.h"
#include "DBClient.h"
#include "FrameScript/FrameScriptEvents.h"
#include "Movement.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "PlayerClientHooks.h"
#include "PlayerWords.h"
#include "Quorrel/CRandom.h"
#include "SErr.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "UnitClientHooks.h"
#include "UnitMovement.h"

namespace {

// An entry of this table may be null, so a call through it is preceded by a test of that entry.
PLAYERCLIENTHOOKS s_hooks;
NQuorrel::CRandom s_random;

// The wait between two idle emotes is three minutes plus a random part taken from a spread of two.
const uint32_t kIdleEmoteDelayMs = 180000;
const uint32_t kIdleEmoteSpreadMs = 120000;
const uint32_t kTextChars = 260;

// The player level's first word in the data block.
uint32_t PlayerBase() { return ObjectLevelByteBase(LEVEL_PLAYER) / 4; }

// The low word comes first: the words 0x5 and 0x1 give 0x100000005.
uint64_t FieldGuid(const uint32_t* data, uint32_t word) {
  return uint64_t(data[word]) | uint64_t(data[word + 1]) << 32;
}

// Any sex other than male takes the second column, so the value has to be checked before this
// call.
uint32_t NativeDisplayId(const ChrRacesRec& race, uint32_t sex) {
  return uint32_t(sex == UNITSEX_MALE ? race.m_col4 : race.m_col5);
}

// The interface string of a token into out; empty when the flag is clear or the
// token is unknown.
void FlagText(uint32_t playerBytes2, uint32_t flag, const char* token, char* out, uint32_t chars) {
  // With no room at all, not even the terminator may be written.
  if (!chars) return;
  out[0] = '\0';
  if (playerBytes2 & flag) SStrCopy(out, FrameScript_GetText(token, -1, 0), chars);
}

// The title through the interface's pattern: its first "%s" takes the title, "%%"
// is a percent sign, any other directive is copied as it stands (the pattern is an
// add-on's text, never a printf format).
void FormatTitle(const char* pattern, const char* title, char* out, uint32_t chars) {
  // This write comes before any bound is tested, so chars must be at least 1.
  out[0] = '\0';
  bool placed = false;
  uint32_t used = 0;
  auto put = [&](char c) {
    // One byte stays free for the terminator, so chars of 4 keeps three characters and drops the
    // rest.
    if (used + 1 < chars) out[used++] = c;
  };
  for (const char* p = pattern; *p; ++p) {
    // Only the first "%s" is replaced: the pattern "100%% %s %s" with the title "Guard" gives
    // "100% Guard %s". A single percent sign at the end is copied, since the character after it is
    // the terminator.
    if (p[0] == '%' && p[1] == 's' && !placed) {
      for (const char* t = title; *t; ++t) put(*t);
      placed = true;
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      put('%');
      ++p;
    } else {
      put(*p);
    }
  }
  out[used] = '\0';
}

// "<text>" on a new line of out; the line count grows.
void AppendLine(const char* text, char* out, uint32_t chars, uint32_t* lines) {
  // The line count, not the text in out, decides on the newline. Flag texts are not counted, so a
  // first line added after them follows on directly.
  if (*lines) SStrAppend(out, "\n", chars);
  SStrAppend(out, "<", chars);
  SStrAppend(out, text, chars);
  SStrAppend(out, ">", chars);
  ++*lines;
}

}  // namespace

// The table is copied, so the caller's structure need not outlive the call; null clears every
// hook.
void PlayerClientSetHooks(const PLAYERCLIENTHOOKS* hooks) { s_hooks = hooks ? *hooks : PLAYERCLIENTHOOKS{}; }
const PLAYERCLIENTHOOKS& PlayerClientHooks() { return s_hooks; }

// Works on the raw data block before an object exists, and refuses a block whose race, sex or
// display the constructor could not use. The block must already reach into the player words,
// because the native sex is read from there.
bool CGPlayer_C::CheckCreateData(const uint32_t* data, char* why, uint32_t chars) {
  uint32_t race = data[UNIT_FIELD_BYTES_0] & 0xFF;
  uint32_t sex = data[PlayerBase() + PLAYER_BYTES_3] & 0xFF;
  const ChrRacesRec* row = g_chrRacesDB.GetRecord(int32_t(race));
  const char* fault = nullptr;
  // The order matters: the row and the sex are tested before NativeDisplayId, which dereferences
  // the row and does not check the sex.
  if (!data[UNIT_FIELD_DISPLAYID])
    fault = "display id 0";
  else if (!row)
    fault = "no race row";
  else if (sex != UNITSEX_MALE && sex != UNITSEX_FEMALE)
    fault = "native sex neither 0 nor 1";
  else if (!NativeDisplayId(*row, sex))
    fault = "no race display id for the sex";
  if (!fault) return true;
  snprintf(why, chars, "player 0x%016llX: %s (race %u, sex %u)",
           static_cast<unsigned long long>(FieldGuid(data, OBJECT_FIELD_GUID)), fault, race, sex);
  return false;
}

CGPlayer_C::CGPlayer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init)
    : CGUnit_C(storage, time, init) {
  // Points into the same block as m_obj, so a player word can be reached through either pointer.
  m_playerData = m_obj + PlayerBase();
  // The mirror keeps the watched words in word order: the player part starts at the
  // first watched player word.
  m_playerMirror = m_objSaved + MirrorWords(storage.typeId, storage.activePlayer);
  // Looks for the first player word that has a mirror slot; a negative slot marks a word that is
  // not watched. If that word has slot 30, the player part starts at m_objSaved + 30. If none is
  // watched, the pointer stays at the end of the mirror.
  for (uint32_t word = PlayerBase(); word < m_fieldWords; ++word) {
    int32_t slot = MirrorSlot(storage.typeId, storage.activePlayer, word);
    if (slot >= 0) {
      m_playerMirror = m_objSaved + slot;
      break;
    }
  }
  // The active player's bag covers all its slots, while another player's ends with the last bag
  // slot.
  uint32_t slots = storage.activePlayer ? PLAYER_BAG_SLOTS : INVSLOT_BAGLAST + 1;
  m_bag.Init(slots, m_playerData + PLAYER_FIELD_INV_SLOT_HEAD, GetGUID(), true);
  MovementLog("Creating player guid (0x%016llX)\n", static_cast<unsigned long long>(GetGUID()));
  // The create block was checked before construction (CheckCreateData).
  if (const ChrRacesRec* race = g_chrRacesDB.GetRecord(int32_t(m_obj[UNIT_FIELD_BYTES_0] & 0xFF)))
    m_nativeDisplayID = NativeDisplayId(*race, m_playerData[PLAYER_BYTES_3] & 0xFF);
}

CGPlayer_C::~CGPlayer_C() {
  m_tradeSkillLines.Clear();
  for (TSGrowableArray<int32_t>& spells : m_castUISpells) spells.Clear();
  // The callbacks were registered with this object as their key, so they are cancelled while the
  // pointer is still valid. Guild id 0 means there is no guild and nothing to cancel.
  if (m_playerData[PLAYER_GUILDID] && s_hooks.guildCancelCallbacks)
    s_hooks.guildCancelCallbacks(m_playerData[PLAYER_GUILDID], this);
  if (IsActivePlayer()) ReleaseActiveState();
}

void CGPlayer_C::ReleaseActiveState() {
  BRASK_VALIDATE(IsActivePlayer(), "IsActivePlayer()");
  // While the create flag is set, the attack timers and the interface are left as they are.
  // EnterWorld skips its interface entry under the same flag, so the two conditions have to stay
  // in step.
  if (!ClntObjMgrGetCreateFlag()) {
    if (s_hooks.stopAttackTimers) s_hooks.stopAttackTimers();
    if (s_hooks.gameUILeaveWorld) s_hooks.gameUILeaveWorld();
  }
  if (s_hooks.clearItemExpirations) s_hooks.clearItemExpirations();
}

// Unlike ReleaseActiveState, this closes the interface without looking at the create flag. The
// active player's handlers go first, before the interface and the unit part are taken down;
// Reenable registers them again.
void CGPlayer_C::Disable() {
  if (s_hooks.partyMemberPresence) s_hooks.partyMemberPresence(m_guid, false);
  if (IsActivePlayer()) {
    UnregisterActiveFieldHandlers();
    if (s_hooks.stopMirrorTimers) s_hooks.stopMirrorTimers();
    if (s_hooks.gameUILeaveWorld) s_hooks.gameUILeaveWorld();
  }
  CGUnit_C::Disable();
}

void CGPlayer_C::Reenable() {
  // The unit part comes back first, so the disabled flag is already cleared when the handlers and
  // the interface start.
  CGUnit_C::Reenable();
  if (!IsActivePlayer()) return;
  RegisterActiveFieldHandlers();
  if (s_hooks.gameUIEnterWorld) s_hooks.gameUIEnterWorld();
}

void CGPlayer_C::OnCreated(uint32_t time, const CMovementInit& init) {
  CGUnit_C::OnCreated(time, init);
  GetUnitName();
  if (s_hooks.updateGuildDisplay) s_hooks.updateGuildDisplay(this);
  UpdateCameraRelativePosition();
  // EnterWorld has several early returns, but they end only that method, so the party is still
  // told below that the member is present.
  if (IsActivePlayer()) EnterWorld();
  if (s_hooks.partyMemberPresence) s_hooks.partyMemberPresence(m_guid, true);
}

void CGPlayer_C::EnterWorld() {
  // Read once, so that all the later steps decide on the same value even if a hook changes the
  // flag.
  bool created = ClntObjMgrGetCreateFlag() != 0;
  RegisterActiveFieldHandlers();
  if (s_hooks.chooseVoice) s_hooks.chooseVoice(m_obj[UNIT_FIELD_BYTES_0] & 0xFF, m_playerData[PLAYER_BYTES_3] & 0xFF);
  if (s_hooks.applyStoredSpells) s_hooks.applyStoredSpells(this);
  if (s_hooks.refreshTalents) s_hooks.refreshTalents();
  if (!created && s_hooks.restoreActionButtons) s_hooks.restoreActionButtons(this);
  if (s_hooks.setGhostPresentation) s_hooks.setGhostPresentation(m_playerData[PLAYER_BYTES_2] & PLAYERBYTES2_GHOST);
  uint64_t pet = FieldGuid(m_obj, UNIT_FIELD_CHARM);
  // A charmed unit takes precedence; the summoned one counts only when the charm GUID is 0.
  if (!pet) pet = FieldGuid(m_obj, UNIT_FIELD_SUMMON);
  if (pet) {
    CGObject_C* unit = ClntObjMgrFindObject(pet);
    // The pet's object may not exist yet. The script watch is then skipped, but the event is still
    // signalled, because the GUID alone shows that there is a pet.
    if (unit && unit->IsA(TYPEMASK_UNIT)) static_cast<CGUnit_C*>(unit)->AddScriptWatch();
    FrameScript_SignalEvent(EVENT_PLAYER_PET_CHANGED);
  }
  if (!created) {
    uint64_t charm = FieldGuid(m_obj, UNIT_FIELD_CHARM);
    // The charm becomes the mover only when the flag is set and its GUID is not 0. A charm without
    // the flag, or the flag without a charm, leaves the player moving itself.
    uint64_t mover = (m_playerFlags & PLAYERFLAG_CONTROLS_UNIT) && charm ? charm : m_guid;
    UnitSetActiveMover(mover);
    if (s_hooks.gameUIEnterWorld) s_hooks.gameUIEnterWorld();
    if (ObjectClientHooks().updatePlayerAliveState) ObjectClientHooks().updatePlayerAliveState();
  }
  ClientServices_SetInWorld(1);
  // A held cinematic plays instead. Standing on a transport in view, the world
  // loads behind the loading screen, which the unit update hides once the
  // transport's model is there.
  if (s_hooks.startPendingCinematic && s_hooks.startPendingCinematic()) return;
  if (m_move.m_transportGUID && ClntObjMgrFindObject(m_move.m_transportGUID)) {
    if (s_hooks.loadingScreenSetSeeThrough) s_hooks.loadingScreenSetSeeThrough(true);
    return;
  }
  if (s_hooks.loadingScreenDisable) s_hooks.loadingScreenDisable();
}

void CGPlayer_C::RegisterActiveFieldHandlers() {
  BRASK_VALIDATE(IsActivePlayer(), "IsActivePlayer()");
  // Reached from EnterWorld and Reenable, and undone from Disable; a new path that registers needs
  // a matching removal.
  if (s_hooks.registerActiveFieldHandlers) s_hooks.registerActiveFieldHandlers(this);
}

void CGPlayer_C::UnregisterActiveFieldHandlers() {
  BRASK_VALIDATE(IsActivePlayer(), "IsActivePlayer()");
  if (s_hooks.unregisterActiveFieldHandlers) s_hooks.unregisterActiveFieldHandlers(this);
}

// The active player's own word holds its native sex; another player's is its unit's.
uint32_t CGPlayer_C::GetSex() const {
  if (IsActivePlayer() && m_playerData) return m_playerData[PLAYER_BYTES_3] & 0xFF;
  // The sex is the third byte of the word and the race the lowest: 0x00010004 is race 4, sex 1.
  return (m_obj[UNIT_FIELD_BYTES_0] >> 16) & 0xFF;
}

// The message is the opcode alone. No local state changes here, so a caller cannot take the player
// as released on return.
void CGPlayer_C::RepopRequest() {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_REPOP_REQUEST));
  msg.Finalize();
  ClientServices_SendMessage(&msg);
}

void CGPlayer_C::UpdateFrame() {
  CGUnit_C::UpdateFrame();
  // The signed difference survives the wrap of the tick counter: with the deadline at 0x10 and the
  // time at 0xFFFFFFF0 it is -32, so the emote is not yet due, though a plain comparison would say
  // it was.
  if ((m_playerFlags & PLAYERFLAG_IDLE_EMOTE) && int32_t(MovementNow() - m_idleEmoteTime) >= 0) SetIdleEmote(true);
  if (IsActivePlayer() && s_hooks.processDeferredSpellMisses) s_hooks.processDeferredSpellMisses();
}

void CGPlayer_C::SetIdleEmote(bool armed) {
  if (!armed) {
    m_playerFlags &= ~PLAYERFLAG_IDLE_EMOTE;
    return;
  }
  // Arming sends an emote at once and then sets the next deadline. UpdateFrame calls this again
  // when that deadline passes, so the cycle repeats until a call with false clears the flag.
  m_playerFlags |= PLAYERFLAG_IDLE_EMOTE;
  if (s_hooks.sendIdleEmote) s_hooks.sendIdleEmote(this);
  m_idleEmoteTime = MovementNow() + kIdleEmoteDelayMs + NQuorrel::CRandom::Roll(kIdleEmoteSpreadMs + 1, s_random);
}

int32_t CGPlayer_C::UpdateModelPosition(uint32_t flags) {
  // The hidden player's model is placed as a plain object: no unit dressing waits.
  bool hidden = s_hooks.playerVisible && !s_hooks.playerVisible();
  // Only the active player takes this short way; the others keep the unit's placement even while
  // the hook reports the player hidden. Without the hook the player counts as visible.
  if (hidden && IsActivePlayer()) return CGObject_C::UpdateModelPosition(flags);
  return CGUnit_C::UpdateModelPosition(flags);
}

bool CGPlayer_C::IsReadyToRender() const {
  // Readiness is kept once reached: records that become pending later do not hide a player already
  // shown.
  if (m_itemRecordsReady) return true;
  if (m_pendingItemRecords) return false;
  m_itemRecordsReady = true;
  return true;
}

void CGPlayer_C::OnItemRecordArrived() {
  // With two records pending, the first arrival leaves 1 and the second makes the player ready. An
  // arrival with none pending is ignored, so the count cannot fall below zero.
  if (m_pendingItemRecords && --m_pendingItemRecords == 0) m_itemRecordsReady = true;
}

void CGPlayer_C::GetAFKText(char* out, uint32_t chars) const {
  FlagText(m_playerData[PLAYER_BYTES_2], PLAYERBYTES2_AFK, "CHAT_FLAG_AFK", out, chars);
}
void CGPlayer_C::GetDNDText(char* out, uint32_t chars) const {
  FlagText(m_playerData[PLAYER_BYTES_2], PLAYERBYTES2_DND, "CHAT_FLAG_DND", out, chars);
}
void CGPlayer_C::GetGMText(char* out, uint32_t chars) const {
  FlagText(m_playerData[PLAYER_BYTES_2], PLAYERBYTES2_GM, "CHAT_FLAG_GM", out, chars);
}

uint64_t CGPlayer_C::GetTargetGUID() const {
  const UNITCLIENTHOOKS& ui = UnitClientHooks();
  uint64_t selection = ui.gameUIGetTarget ? ui.gameUIGetTarget() : 0;
  // The interface's selection is used only when it is also the unit's combat victim; otherwise the
  // unit's own answer stands.
  if (selection && selection == m_combat.victim) return selection;
  return CGUnit_C::GetTargetGUID();
}

bool CGPlayer_C::IsSelectableFor(uint32_t nameMode) const {
  const UNITCLIENTHOOKS& ui = UnitClientHooks();
  bool selected = ui.gameUIGetTarget && ui.gameUIGetTarget() == m_guid;
  // Either of the two lowest bits of the top byte hides the name, unless this player is the
  // interface's target.
  if (((m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0x3) && !selected) return false;
  if (IsActivePlayer() && s_hooks.nameRenderOwn && !s_hooks.nameRenderOwn()) return false;
  // Mode 1 shows the name of the target alone, modes 2 and 3 show it for any player that passed
  // the tests above, and other modes show none.
  if (nameMode == 1) return selected;
  return nameMode == 2 || nameMode == 3;
}

// Builds the text in a fixed order and returns its line count. With flags 0x3, the name "Bob" and
// the guild "Foo", the result is "Bob", a newline and "<Foo>", and the count is 2.
uint32_t CGPlayer_C::FormatNameText(uint32_t selfFlags, uint32_t otherFlags, char* out, uint32_t chars) {
  BRASK_VALIDATE(out, "buffer");
  BRASK_VALIDATE(chars, "bufferSize");
  uint32_t flags = IsActivePlayer() ? selfFlags : otherFlags;
  // The appends below need a terminated string to start from.
  out[0] = '\0';
  char text[kTextChars];
  // The three flag texts go in front of the name whatever the flags ask for, and add nothing to
  // the line count.
  GetAFKText(text, sizeof(text));
  SStrAppend(out, text, chars);
  GetDNDText(text, sizeof(text));
  SStrAppend(out, text, chars);
  GetGMText(text, sizeof(text));
  SStrAppend(out, text, chars);
  uint32_t lines = 0;
  if (flags & 0x1) {
    const char* name = GetUnitName();
    SStrAppend(out, name ? name : "", chars);
    // The line counts even if the name is not known yet, so the guild still starts on a line of
    // its own.
    lines = 1;
  }
  uint32_t guild = m_playerData[PLAYER_GUILDID];
  if ((flags & 0x2) && guild && s_hooks.guildName) {
    if (const char* name = s_hooks.guildName(guild, this)) AppendLine(name, out, chars, &lines);
  }
  const char* title = GetCreatureSubName();
  if ((flags & 0x4) && title) {
    const char* pattern = FrameScript_GetText("UNITNAME_TITLE", -1, 0);
    // An empty pattern would swallow the title, so a bare "%s" takes its place.
    FormatTitle(*pattern ? pattern : "%s", title, text, sizeof(text));
    AppendLine(text, out, chars, &lines);
  }
  char owner[128];
  if ((flags & 0x8) && s_hooks.ownerText && s_hooks.ownerText(m_guid, owner, sizeof(owner))) {
    // Ends the text within the buffer even if the hook filled all 128 bytes.
    owner[sizeof(owner) - 1] = '\0';
    AppendLine(owner, out, chars, &lines);
  }
  return lines;
}

// Gives 0 when bit 0x4 is set in the faction group and 1 when it is not: group 5 gives 0, group 3
// gives 1. No player, race row or faction row gives -1, which callers must keep apart from the two
// sides.
int32_t CGPlayer_C::GetRaceSide(const CGPlayer_C* player) {
  if (!player) return -1;
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(int32_t(player->m_obj[UNIT_FIELD_BYTES_0] & 0xFF));
  const FactionTemplateRec* faction = race ? g_factionTemplateDB.GetRecord(race->m_col2) : nullptr;
  if (!faction) return -1;
  return (faction->m_factionGroup & 0x4) ? 0 : 1;
}

bool CGPlayer_C::IsUnitTrivial(const CGUnit_C* unit) {
  static const uint32_t kGaps[] = {4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 12, 12, 12, 12, 12, 12, 12};
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  // Another player is never trivial, whatever its level.
  if (!player || !player->IsA(TYPEMASK_PLAYER) || !unit || unit->IsA(TYPEMASK_PLAYER)) return false;
  int32_t playerLevel = int32_t(player->m_obj[UNIT_FIELD_LEVEL]);
  int32_t difference = playerLevel - int32_t(unit->m_obj[UNIT_FIELD_LEVEL]);
  if (difference <= 0) return false;
  // Each table entry covers five levels. At level 22 the index is 4 and the gap 6, so a unit of
  // level 15 is trivial (7 above 6) and one of level 16 is not. Levels past the table use 12.
  uint32_t index = uint32_t(playerLevel) / 5;
  uint32_t gap = index < sizeof(kGaps) / sizeof(kGaps[0]) ? kGaps[index] : 12;
  return uint32_t(difference) > gap;
}

bool CGPlayer_C::GetResistance(uint32_t school, int32_t* total, int32_t* nonNegative, int32_t* positive,
                               int32_t* negative, int32_t* base) const {
  // On a school out of range the outputs are left unwritten, so the result must be checked before
  // they are read.
  if (school >= NUM_DAMAGE_CLASSES) return false;
  int32_t value = int32_t(m_obj[UNIT_FIELD_RESISTANCES + school]);
  bool active = IsActivePlayer();
  // The modifiers are player words read only for the active player. For anyone else both are 0 and
  // the base equals the total. With a total of 50, plus 30 and minus -10, the base is 50 - 30 + 10
  // = 30.
  int32_t plus = active ? int32_t(m_playerData[PLAYER_FIELD_RESISTANCEBUFFMODSPOSITIVE + school]) : 0;
  int32_t minus = active ? int32_t(m_playerData[PLAYER_FIELD_RESISTANCEBUFFMODSNEGATIVE + school]) : 0;
  *total = value;
  *nonNegative = value > 0 ? value : 0;
  *positive = plus;
  *negative = minus;
  *base = value - plus - minus;
  return true;
}

const CreatureModelDataRec* PlayerGetModelRecord(uint32_t race, uint32_t sex) {
  const ChrRacesRec* row = g_chrRacesDB.GetRecord(int32_t(race));
  // The sex is checked here because NativeDisplayId would treat any odd value as female. Null also
  // results when the race, display or model row is missing.
  if (!row || (sex != UNITSEX_MALE && sex != UNITSEX_FEMALE)) return nullptr;
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(int32_t(NativeDisplayId(*row, sex)));
  return display ? g_creatureModelDataDB.GetRecord(display->m_col1) : nullptr;
}
