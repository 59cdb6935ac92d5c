// Casting a spell for the active player: the checks the client can make itself,
// gathering the spell's targets (at once from the selection, or by waiting in
// targeting mode for a click), the cast and item-use requests, and cancelling
// casts, auras, channels and the auto-repeat spell. The server's answers come
// through the spell messages. Module state is reset by SpellCastReset (the spell
// handlers' start-up). Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "SpellTargets.h"

class CGObject_C;
class CGUnit_C;
struct SpellRec;

// Client request opcodes of this module.
#define CMSG_USE_ITEM_ID 171u
#define CMSG_CAST_SPELL_ID 300u
#define CMSG_CANCEL_CAST_ID 301u
#define CMSG_CANCEL_AURA_ID 308u
#define CMSG_CANCEL_CHANNELLING_ID 313u
#define CMSG_CANCEL_AUTO_REPEAT_SPELL_ID 619u

// The cursor kind of targeting mode.
#define SPELL_TARGETING_CURSOR 16u
// SpellCancelCurrent's reason for a cancel the player asked for.
#define SPELL_CANCEL_REASON_PLAYER 19u

// Zeroes the pending cast, the needed flags, the current and previous cast, the
// auto-repeat spell and the targeting preview (released when present).
void SpellCastReset();

// True when a request went out, targeting mode began, or the auto-repeat spell was
// stopped. item may be null, targetGuid 0.
bool SpellCastSpell(uint32_t spellId, CGObject_C* item, uint64_t targetGuid);
// Builds and sends CMSG_CAST_SPELL or CMSG_USE_ITEM.
void SpellCastRequest(const SpellCastTargets& targets, bool noVisual);
bool SpellPrepareTargets(CGUnit_C* caster, const SpellRec* spell, uint64_t targetGuid);
// Give the pending spell a target.
bool SpellCastAtUnit(CGObject_C* object);
bool SpellTargetUnitByGUID(uint64_t guid);
bool SpellCastAtLocation(const NQuorrel::C3Vector& point);
bool SpellTargetTradeItem();
// The auto-move toward a target arrived: send the pending cast.
void SpellResendPendingCast(uint32_t spellId);
// SpellFindByName then SpellCastSpell; "none" cancels the current cast.
bool SpellCastByName(const char* name);

void SpellCancelCurrent(bool fireEvent, bool sendCancel, uint32_t reason);
void SpellStopTargetingMode();
void SpellCancelAura(uint32_t spellId);
void SpellCancelChannel(uint32_t spellId);
void SpellStopAutoRepeat();
uint32_t SpellGetAutoRepeatSpell();
// The player's melee attack stopped.
void SpellOnMeleeStopped();

// spellId 0 restores the previous pair; others save the current pair and install
// the new one.
void SpellSetCurrentCast(uint32_t spellId, uint64_t itemGuid);
// The server answered the previous cast: a later melee stop no longer cancels it.
void SpellForgetPreviousCast(uint32_t spellId);
uint32_t SpellGetCurrentCastId();
uint64_t SpellGetCurrentCastItem();
bool SpellIsCasting();
const SpellCastTargets& SpellGetPendingCast();
// The unit the pending spell was given, 0 before one (a unit dying while targeting
// mode waits on it ends the mode).
uint64_t SpellGetTargetingUnit();
// Kinds the pending spell still needs (SPELLTARGETFLAG bits); non-zero in
// targeting mode.
uint16_t SpellGetNeededTargetFlags();
// The text a text target is taken from (128 chars, cut).
void SpellSetTargetText(const char* text);

// The checks before sending; the action and shapeshift bars call them with report
// off to grey out buttons.
bool SpellHasReagents(CGUnit_C* caster, const SpellRec* spell, bool report);
bool SpellHasEquippedItem(CGUnit_C* caster, const SpellRec* spell, bool report);
bool SpellCheckSelectedTarget(CGUnit_C* caster, const SpellRec* spell, uint64_t itemGuid);
bool SpellCheckTargetRange(CGUnit_C* caster, CGObject_C* target, uint32_t spellId, bool* tooFar, float* maxRange);
