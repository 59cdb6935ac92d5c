// The combat-log messages of the server: reading them, refusing what cannot be
// read, and handing each to its line. Counts are bounded by the bytes the message
// holds: a read past its end stops the handler.
#include "UnitCombatLogMessages.h"

#include "Base/CDataStore.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "GameUICombat.h"
#include "Net/NetClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerSpellLog.h"
#include "SErr.h"
#include "SpellMessages.h"
#include "UnitCombatLog.h"
#include "UnitCombatLogInternal.h"

namespace {

// One row ties a message to its handler. Registering and unregistering walk the same table, so a
// row added there is both set and cleared.
struct COMBATLOGMESSAGE {
  NETMESSAGE msgId;
  MESSAGE_HANDLER handler;
};

const COMBATLOGMESSAGE s_messages[] = {
    {SMSG_PERIODICAURALOG, CombatLogOnPeriodicAuraLog},
    {SMSG_ENCHANTMENTLOG, CombatLogOnEnchantmentLog},
    {SMSG_PARTYKILLLOG, CombatLogOnPartyKillLog},
    {SMSG_PROCRESIST, CombatLogOnProcResist},
    {SMSG_DISPEL_FAILED, CombatLogOnDispelFailed},
    {SMSG_RESISTLOG, CombatLogOnResistLog},
    {SMSG_LOG_XPGAIN, CombatLogOnXpGainLog},
};

// Periodic aura kinds with data.
const uint32_t kAuraPeriodicDamage = 3;
const uint32_t kAuraPeriodicHeal = 8;
const uint32_t kAuraPeriodicEnergize = 24;
const uint32_t kAuraPeriodicDamagePercent = 89;
const uint32_t kHitAbsorb = 0x10000;

// A refused message: one line, and the rest of it is not read.
int32_t Refuse(CDataStore* msg, NETMESSAGE msgId, const char* why) {
  ObjectClientLogProtocol("combat-log message %u: %s, dropped", uint32_t(msgId), why);
  // Moving the read position to the end marks the body as consumed. The return value is the same 1
  // that handled messages give, so a refusal shows in the protocol log and not in the result.
  msg->m_read = msg->m_size;
  return 1;
}

// A zero GUID yields null without asking the object manager, so callers can pass optional GUIDs
// straight in.
CGObject_C* ObjectOf(uint64_t guid) { return guid ? ClntObjMgrFindObject(guid) : nullptr; }

// Accepts null, which lets it wrap ObjectOf directly; an object that is not a unit also comes back
// as null.
CGUnit_C* UnitOf(CGObject_C* object) {
  return object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr;
}

bool PeriodicLinesOn() {
  // A missing variable counts as off here, so no periodic lines are written without it.
  const CVar* var = CVar_Lookup("CombatLogPeriodicSpells");
  return var && var->m_intValue != 0;
}

// Handles one damage tick in three independent outputs: floating text, the combat event and the
// log line. The setting in linesOn governs the log line alone, so hiding periodic lines does not
// silence the other two.
void OnPeriodicDamage(uint64_t targetGuid, CGUnit_C* target, uint64_t casterGuid, bool casterExists, uint32_t spell,
                      int32_t damage, uint32_t school, int32_t absorbed, bool linesOn) {
  int32_t isSelf = 0;
  // Floating text needs a caster that is still known and is the player or a unit the player owns.
  // The target is used without a null test, which the caller has already made.
  if (casterExists && PlayerIsSelfOrOwnedUnit(casterGuid, &isSelf)) target->ShowDamageText(isSelf != 0, damage, false);
  // Any nonzero absorbed amount adds the absorb flag to the event; the amount itself goes just to
  // the log line.
  GameUIFireUnitCombatWound(targetGuid, damage, int32_t(school), absorbed ? kHitAbsorb : 0);
  if (linesOn) CombatLogWritePeriodicDamage(casterGuid, targetGuid, spell, damage, school, absorbed);
}

}  // namespace

void CombatLogRegisterMessages() {
  // Without a connection there is nothing to set handlers on, and the call does nothing.
  if (NetClient* connection = ClntObjMgrGetConnection())
    for (const COMBATLOGMESSAGE& row : s_messages)
      NetClientSetMessageHandler(connection, row.msgId, row.handler, nullptr);
}

void CombatLogUnregisterMessages() {
  if (NetClient* connection = ClntObjMgrGetConnection())
    for (const COMBATLOGMESSAGE& row : s_messages) NetClientClearMessageHandler(connection, row.msgId);
  // Outside the connection test on purpose of order: queued lines and their item requests are
  // dropped even when the connection is already gone.
  CombatLogClearPendingEnchantments();
}

int32_t CombatLogOnPeriodicAuraLog(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  // Read once, so all the entries of one message follow the same setting.
  bool linesOn = PeriodicLinesOn();
  uint64_t targetGuid = 0, casterGuid = 0;
  uint32_t spell = 0;
  int32_t count = 0;
  // The reads are chained and checked once afterwards; no value may be used before the overread
  // test below.
  msg->Get64(targetGuid).Get64(casterGuid).Get32(spell).Get32(count);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  CGUnit_C* target = UnitOf(ObjectOf(targetGuid));
  CGObject_C* caster = ObjectOf(casterGuid);
  // A caster that is not known is accepted, but a known one must be a unit. The count is signed,
  // so a negative value ends here along with zero.
  if (!target || (caster && !caster->IsA(TYPEMASK_UNIT)) || count <= 0) return 1;
  uint64_t player = ClntObjMgrGetActivePlayer();
  // Every entry holds at least its kind word: the message's end bounds the loop.
  for (int32_t i = 0; i < count; ++i) {
    uint32_t kind = 0;
    msg->Get32(kind);
    if (kind == kAuraPeriodicHeal) {
      int32_t amount = 0;
      msg->Get32(amount);
      if (msg->IsOverread()) return Refuse(msg, msgId, "cut entry");
      // The heal event is fired just when the player is the target, while the log line below is
      // written for other targets as well.
      if (targetGuid == player) GameUIFireUnitCombatHeal(targetGuid, amount);
      // Heals need a known caster object for their line. Energize ticks further down do not, as
      // their text names no caster.
      if (caster && linesOn) CombatLogWritePeriodicHeal(casterGuid, targetGuid, spell, amount);
    } else if (kind == kAuraPeriodicEnergize) {
      uint32_t powerType = 0;
      int32_t amount = 0;
      msg->Get32(powerType).Get32(amount);
      // Each entry is checked before it is acted on. Entries ahead of a cut one have already had
      // their effect, and they are not undone.
      if (msg->IsOverread()) return Refuse(msg, msgId, "cut entry");
      if (linesOn) CombatLogWritePowerGain(targetGuid, powerType, amount);
    } else if (kind == kAuraPeriodicDamage || kind == kAuraPeriodicDamagePercent) {
      // Both damage kinds carry the same three words, damage, school and absorbed, and are treated
      // alike from here on.
      int32_t damage = 0, absorbed = 0;
      uint32_t school = 0;
      msg->Get32(damage).Get32(school).Get32(absorbed);
      if (msg->IsOverread()) return Refuse(msg, msgId, "cut entry");
      OnPeriodicDamage(targetGuid, target, casterGuid, caster != nullptr, spell, damage, school, absorbed, linesOn);
    } else if (msg->IsOverread()) {
      return Refuse(msg, msgId, "cut entry");
    }
  }
  return 1;
}

int32_t CombatLogOnEnchantmentLog(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t owner = 0, caster = 0;
  uint32_t item = 0, enchantment = 0;
  uint8_t spellFlag = 0;
  msg->Get64(owner).Get64(caster).Get32(item).Get32(enchantment).Get8(spellFlag);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  // A nonzero caster selects the gained line and a zero caster the removed one. The final false
  // marks a first attempt, which may request the item record and queue the line.
  if (caster) {
    CombatLogWriteEnchantAdded(item, owner, caster, enchantment, spellFlag != 0, false);
    return 1;
  }
  // The owner is the one party a removal has, so without it the message is refused. For a gain,
  // the pair's range and unit tests decide instead.
  if (!owner) return Refuse(msg, msgId, "removal without an owner");
  CombatLogWriteEnchantRemoved(item, owner, enchantment, false);
  return 1;
}

int32_t CombatLogOnPartyKillLog(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t killerGuid = 0, victimGuid = 0;
  msg->Get64(killerGuid).Get64(victimGuid);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  uint64_t player = ClntObjMgrGetActivePlayer();
  // The player's own kills are left out here, and nothing is written while the player's object is
  // absent.
  if (!ObjectOf(player) || killerGuid == player) return 1;
  uint32_t aff = AFFILIATION_NONE;
  CGObject_C* killer = nullptr;
  // Just killers with the exact party affiliation pass; party pets and others in range do not.
  if (!CombatLogInRange(killerGuid, &aff, &killer, false) || aff != AFFILIATION_PARTY) return 1;
  CGUnit_C* victim = UnitOf(ObjectOf(victimGuid));
  if (!victim) return 1;
  COMBATLOGARGS args;
  // The victim is named first and the killer second.
  args.S(CombatLogUnitName(victim)).S(CombatLogGetObjectName(killerGuid));
  CombatLogWriteToken("PARTYKILLOTHER", CombatLogDeathChatType(AFFILIATION_PARTY), args);
  return 1;
}

int32_t CombatLogOnProcResist(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t casterGuid = 0, resisterGuid = 0;
  uint32_t spell = 0;
  uint8_t debug = 0;
  msg->Get64(casterGuid).Get64(resisterGuid).Get32(spell).Get8(debug);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  const SpellRec* rec = CombatLogSpell(spell);
  // An unknown spell ends the handler before the optional rolls are read or checked.
  if (!rec) return 1;
  if (debug) {
    float rolled = 0, needed = 0;
    // The two rolls are present when the debug byte is nonzero. They are read to confirm that the
    // body is whole and are not shown.
    msg->GetFloat(rolled).GetFloat(needed);
    if (msg->IsOverread()) return Refuse(msg, msgId, "cut rolls");
  }
  uint32_t casterAff = AFFILIATION_NONE, resisterAff = AFFILIATION_NONE;
  CGObject_C *casterObject = nullptr, *resisterObject = nullptr;
  CGUnit_C *caster = nullptr, *resister = nullptr;
  if (!CombatLogPairInRange(casterGuid, &casterAff, &casterObject, &caster, resisterGuid, &resisterAff, &resisterObject,
                            &resister) ||
      !caster || !resister)
    return 1;
  // Form 0 is not turned away here, so the player resisting a proc of its own looks up
  // PROCRESISTSELFSELF.
  uint32_t form = CombatLogForm(casterAff, resisterAff);
  char token[64];
  CombatLogFormToken("PROCRESIST", form, token, sizeof(token));
  const char* format = CombatLogFormat(token);
  if (!format) return 1;
  COMBATLOGARGS args;
  // The resister comes before the caster, against the order of the form's name. In form 3 the
  // arguments are resister, caster, spell.
  if (form & 2) args.S(CombatLogUnitName(resister));
  if (form & 1) args.S(CombatLogUnitName(caster));
  args.S(CombatLogSpellName(rec));
  CombatLogWriteArgs(CombatLogSpellChatType(casterAff, resisterAff, spell), format, args);
  return 1;
}

int32_t CombatLogOnDispelFailed(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t casterGuid = 0, targetGuid = 0;
  msg->Get64(casterGuid).Get64(targetGuid);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  uint32_t casterAff = AFFILIATION_NONE, targetAff = AFFILIATION_NONE;
  CGObject_C *casterObject = nullptr, *targetObject = nullptr;
  CGUnit_C *caster = nullptr, *target = nullptr;
  if (!CombatLogPairInRange(casterGuid, &casterAff, &casterObject, &caster, targetGuid, &targetAff, &targetObject,
                            &target) ||
      !caster || !target)
    return 1;
  uint32_t form = CombatLogForm(casterAff, targetAff);
  // The player failing to dispel itself has no text, so the spell ids are not read at all.
  if (!form) return 1;
  char token[64];
  CombatLogFormToken("DISPELFAILED", form, token, sizeof(token));
  // Looked up once ahead of the loop, so a missing text warns once for the message and not once
  // for each spell id.
  const char* format = CombatLogFormat(token);
  if (!format) return 1;
  // The spell ids run to the message's end.
  while (msg->m_read < msg->m_size) {
    uint32_t spell = 0;
    msg->Get32(spell);
    // A tail shorter than an id is refused here. With six bytes left, the first four give a spell
    // and may write its line, then the last two end the handler.
    if (msg->IsOverread()) return Refuse(msg, msgId, "cut spell id");
    const SpellRec* rec = CombatLogSpell(spell);
    // An unknown spell is skipped without giving up on the ids behind it.
    if (!rec) continue;
    uint32_t chatType = CombatLogSpellChatType(casterAff, targetAff, spell);
    // Tested before the names are looked up, so a suppressed spell costs no object lookups.
    if (chatType == COMBATLOG_NO_CHAT_TYPE) continue;
    // The names are taken again for each line: a line may let an object go.
    COMBATLOGARGS args;
    if (form & 1) args.S(CombatLogGetObjectName(casterGuid));
    if (form & 2) args.S(CombatLogGetObjectName(targetGuid));
    args.S(CombatLogSpellName(rec));
    CombatLogWriteArgs(chatType, format, args);
  }
  return 1;
}

// The reader reports a refused record itself.
int32_t CombatLogOnResistLog(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  SPELLRESISTLOG record;
  // On failure the rest of the message is skipped, as Refuse does, but without a second report. A
  // record that reads well needs nothing more from this handler.
  if (!SpellReadResistLog(&record, msg)) msg->m_read = msg->m_size;
  return 1;
}

int32_t CombatLogOnXpGainLog(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t victimGuid = 0;
  uint32_t amount = 0, baseAmount = 0;
  uint8_t kind = 0;
  msg->Get64(victimGuid).Get32(amount).Get8(kind);
  // The base amount is in the body just for kind 0. The overread test below covers both lengths
  // because it follows the optional read.
  if (kind == 0) msg->Get32(baseAmount);
  if (msg->IsOverread()) return Refuse(msg, msgId, "cut body");
  uint64_t player = ClntObjMgrGetActivePlayer();
  // The message also reports losses: the player as its own victim means experience lost. The
  // nonzero test keeps a message without a victim from matching while there is no active player.
  if (victimGuid && victimGuid == player) {
    CombatLogWriteXpLoss(int32_t(amount));
    return 1;
  }
  CGUnit_C* victim = UnitOf(ObjectOf(victimGuid));
  if (victim && kind == 0) {
    // For a known victim of kind 0 the amounts are stored on that unit, and no line or floating
    // text is made here.
    victim->SetPendingExperience(amount, baseAmount);
    return 1;
  }
  // Reached for the other kinds and when the victim is absent or not a unit. With no unit to hold
  // the amount, the gain is shown at once.
  CombatLogWriteXpGain(int32_t(amount));
  if (CGUnit_C* self = UnitOf(ObjectOf(player))) self->ShowExperienceText(int32_t(amount));
  return 1;
}
