// Aura and channel visuals: each aura slot's state kit and the channelled spell's
// kit. Table rows the server names but the tables lack skip the visual with a
// system message or one "connection.log" line.
#include <cstdio>

#include "DBClient.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"
#include "UnitTracking.h"

// Follows a spell to its visual record and on to a kit, then starts the kit's sound, effects,
// procedures and animation. Aura changes come in per slot through ChangeAuraVisual, which takes
// down the old spell's visual before starting the new one; channels come through OnChannelChanged
// and use -1 as their procedure slot. m_auraKits holds the kit started for a slot, and
// m_auraKitAnimSlot names the slot that owns the kit animation, or -1.
static void SysMsg(uint32_t severity, uint32_t category, const char* format, int32_t value) {
  SysMsgPrintf(severity, category, format, value);
}

// The spell's visual record; a non-zero visual id without a record gives a
// system message.
static const SpellVisualRec* VisualOf(const SpellRec* spell) {
  if (!spell || !spell->m_col107) return nullptr;
  const SpellVisualRec* visual = g_spellVisualDB.GetRecord(spell->m_col107);
  if (!visual) SysMsg(1, 2, "SPELLVISUALIDNOTFOUND|%d", spell->m_col107);
  return visual;
}

// The active player's camera effect of a spell's kind-76 effects.
static void ApplyCameraEffects(const SpellRec* spell, bool reset) {
  if (!UnitSpellHooks().setCameraEffect) return;
  // A reset makes the same calls with 0 in place of the effect's misc value.
  for (uint32_t i = 0; i < 3; ++i)
    if (spell->m_col83[i] == 76) UnitSpellHooks().setCameraEffect(reset ? 0 : uint32_t(spell->m_effectMiscValue[i]));
}

static bool HasKitAnimation(const SpellVisualKitRec* kit) {
  return kit && kit->m_col2 >= 0 && kit->m_col2 < KIT_NO_ANIMATION;
}

// Tracking kind 1: face the target and keep facing it.
static const uint32_t kTrackFaceKeep = 1;

// Either bit is enough: 0x4 alone or 0x400 alone gives true.
bool SpellRecHasFlags404(const SpellRec* spell) { return spell && (spell->m_col5 & 0x404); }

void CGUnit_C::StartAuraVisual(uint32_t slot) {
  if (slot >= UNIT_FIELD_AURA_SLOTS || !m_model) return;
  uint32_t spellId = m_obj[UNIT_FIELD_AURA + slot];
  // A slot with a kit has already started, so StartAllAuraVisuals can run again without repeating
  // its sound and effects.
  if (m_auraKits[slot] || !spellId) return;
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(spellId));
  if (!spell) {
    SysMsg(1, 2, "NOSPELLIDFOUND|%d", int32_t(spellId));
    return;
  }
  // Done before the visual is looked up, so a spell with no visual or kit still gets its camera
  // effect.
  if (IsActivePlayer()) ApplyCameraEffects(spell, false);
  const SpellVisualRec* visual = VisualOf(spell);
  const SpellVisualKitRec* kit = visual ? g_spellVisualKitDB.GetRecord(visual->m_col4) : nullptr;
  if (!kit) return;
  m_auraKits[slot] = kit;
  if (kit->m_col13 && UnitSpellHooks().playKitSound)
    UnitSpellHooks().playKitSound(m_guid, uint32_t(kit->m_col13), uint32_t(spell->m_ID), true);
  ApplyKitEffects(kit, spell);
  StartKitProcedures(int32_t(slot), kit);
  if (!HasKitAnimation(kit)) return;
  if (m_auraKitAnimSlot >= 0) {
    const SpellRec* playing = g_spellDB.GetRecord(int32_t(m_obj[UNIT_FIELD_AURA + m_auraKitAnimSlot]));
    // A tie leaves the animation with the slot that has it: against a playing priority of 5, a new
    // 5 gives way and a 6 takes over. A playing spell without a record gives way too.
    if (playing && playing->m_col110 >= spell->m_col110) return;
  }
  m_auraKitAnimSlot = int32_t(slot);
  PlayAnimation(uint32_t(kit->m_col2));
}

// A spell whose visual replays its impact is remembered for the next display change.
static void RememberImpact(CGUnit_C& unit, uint32_t spell) {
  if (UnitSpellHooks().spellReplaysImpact && UnitSpellHooks().spellReplaysImpact(spell))
    unit.m_pendingImpactSpell = spell;
}

// The slot's field already holds the new spell when this runs, so the old one has to be passed in.
// Zero on either side means the slot was or is now empty.
void CGUnit_C::ChangeAuraVisual(uint32_t slot, uint32_t oldSpell) {
  if (slot >= UNIT_FIELD_AURA_SLOTS) return;
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  if (oldSpell) {
    StopKitProcedures(int32_t(slot));
    if (m_auraKitAnimSlot == int32_t(slot)) m_auraKitAnimSlot = -1;
    // Effects are matched by spell id, so this must come before StartAuraVisual: if the same spell
    // is applied again, releasing later would take away the new effects.
    ReleaseAttachmentsOfSpell(oldSpell);
    if (IsActivePlayer()) {
      // The server removing an aura the tables do not know skips the camera reset.
      if (const SpellRec* old = g_spellDB.GetRecord(int32_t(oldSpell)))
        ApplyCameraEffects(old, true);
      else
        ObjectClientLogProtocol("aura %u removed from the active player has no spell record", oldSpell);
    }
    // Only a slot left empty sends the removal notice; a replaced aura sends just the notice for
    // the new spell, below.
    if (!m_obj[UNIT_FIELD_AURA + slot]) {
      if (h.auraNotice) h.auraNotice(m_guid, oldSpell, false, slot);
      ChooseAttachmentEffects();
      RememberImpact(*this, oldSpell);
    }
  }
  if (uint32_t spell = m_obj[UNIT_FIELD_AURA + slot]) {
    RememberImpact(*this, spell);
    StartAuraVisual(slot);
    if (h.auraNotice) h.auraNotice(m_guid, spell, true, slot);
    ChooseAttachmentEffects();
  }
}

void CGUnit_C::StartAllAuraVisuals() {
  for (uint32_t slot = 0; slot < UNIT_FIELD_AURA_SLOTS; ++slot) StartAuraVisual(slot);
  ChooseAttachmentEffects();
  if (m_obj[UNIT_CHANNEL_SPELL]) StartChannelVisual();
}

void CGUnit_C::SetChannelTargets(uint32_t spell, const uint64_t* targets, uint32_t count) {
  m_channelSpell = spell;
  m_channelTargets.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) m_channelTargets[i] = targets[i];
}

void CGUnit_C::StartChannelVisual() {
  const SpellRec* spell = g_spellDB.GetRecord(int32_t(m_obj[UNIT_CHANNEL_SPELL]));
  if (!spell) return;
  // The targets were stored for m_channelSpell, so they are used only when that is the spell now
  // channelled.
  if (UnitIsAutoInteractOn() && IsActivePlayer() && (spell->m_col6 & 0x4000) && m_channelSpell == uint32_t(spell->m_ID))
    for (uint32_t i = 0; i < m_channelTargets.Count(); ++i)
      if (m_channelTargets[i] != m_guid) {
        StartTracking(m_channelTargets[i], kTrackFaceKeep);
        break;
      }
  const SpellVisualRec* visual = VisualOf(spell);
  const SpellVisualKitRec* kit = visual ? g_spellVisualKitDB.GetRecord(visual->m_col5) : nullptr;
  if (!kit) return;
  StartKitProcedures(-1, kit);
  ApplyKitEffects(kit, spell);
  if (kit->m_col13 && UnitSpellHooks().playKitSound)
    UnitSpellHooks().playKitSound(m_guid, uint32_t(kit->m_col13), uint32_t(spell->m_ID), true);
  if (HasKitAnimation(kit)) {
    // Remembered so that OnChannelChanged can take exactly this animation off the bones when the
    // channel ends.
    m_channelAnim = kit->m_col2;
    PlayAnimation(uint32_t(kit->m_col2));
  }
}

void CGUnit_C::OnChannelChanged(uint32_t oldSpell) {
  if (oldSpell) {
    ReleaseAttachmentsOfSpell(oldSpell);
    StopKitProcedures(-1);
  }
  // A channel that follows directly on another starts here; the steps below are for a channel that
  // ended with nothing after it.
  if (m_obj[UNIT_CHANNEL_SPELL]) {
    StartChannelVisual();
    return;
  }
  if (m_channelAnim >= 0) {
    // The words must be back at ANIM_STAND before UpdateBaseAnimation chooses what to play.
    RemoveAnimation(uint32_t(m_channelAnim));
    m_channelAnim = -1;
  }
  UpdateBaseAnimation();
  const SpellRec* old = g_spellDB.GetRecord(int32_t(oldSpell));
  // Tracking stops only if it is still the face-keep kind, so another automatic move begun
  // meanwhile goes on.
  if (IsActivePlayer() && IsAutoMoving() && UnitGetAutoMoveKind() == kTrackFaceKeep && old && (old->m_col6 & 0x4000))
    StopTracking(false, false);
  // Slots the channel's effects gave up can now go to the auras still present.
  ChooseAttachmentEffects();
  if (oldSpell && UnitClientHooks().unitStopSounds) UnitClientHooks().unitStopSounds(m_guid, int32_t(oldSpell));
}

void CGUnit_C::PlayPendingImpact() {
  uint32_t spellId = m_pendingImpactSpell;
  // Cleared first, so the impact is tried once even when its spell, visual or kit is not found.
  m_pendingImpactSpell = 0;
  const SpellRec* spell = spellId ? g_spellDB.GetRecord(int32_t(spellId)) : nullptr;
  const SpellVisualRec* visual = VisualOf(spell);
  if (const SpellVisualKitRec* kit = visual ? g_spellVisualKitDB.GetRecord(visual->m_col3) : nullptr)
    ApplyImpactKit(spellId, kit, true);
}
