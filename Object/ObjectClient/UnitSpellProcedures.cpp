// The spell procedures: one handler per procedure type acting on the unit itself
// (tint, scale, glow, weapon trail, fishing line, frozen animation, chain effect),
// and the aura and channel kits' procedure records they keep.
#include <cmath>
#include <cstring>

#include "DBClient.h"
#include "GameObjectUse.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectModel.h"
#include "SMem.h"
#include "UnitSpellHooks.h"

// Runs the lasting procedures of aura and channel kits. StartKitProcedures allocates a record for
// each procedure with a handler, links it into m_procedures under its type, sets the type's bit in
// m_procedureTypes and calls the handler to start; StopKitProcedures finds the records again by
// slot and index. Some handlers free the record on a stop, while colour and scale only stamp a
// fade end, and a later prune through UpdateKitProcedures frees them. How strong a record is at a
// moment is worked out from its stored times by SpellEffectDescWeight and SpellEffectDescScale.
enum { PROC_START = 0, PROC_STOP = 1, PROC_UPDATE = 2, PROC_PRUNE = 3 };

// A start or stop gets a linked record and its kit; update and prune get null for both and work on
// the unit's lists. A stop may free the record, so the caller must not touch it afterwards.
typedef void (*SPELLPROCEDUREFUNC)(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* desc, const SpellVisualKitRec* kit,
                                   uint32_t procIndex);

float SpellKitProcParam(const SpellVisualKitRec* kit, uint32_t i, uint32_t k) {
  if (!kit || i > 3 || k > 3) return 0.0f;
  const int32_t* columns[4] = {kit->m_col19, kit->m_col23, kit->m_col27, kit->m_col31};
  float value;
  // The columns hold float bits in integer words, so they are copied, not converted: 0x3F800000
  // reads as 1.0. k picks the column, i the procedure slot within it.
  memcpy(&value, &columns[k][i], sizeof(value));
  return value;
}

// A table float as an integer; NaN and values beyond the range give 0 or the limit.
static int32_t ToInt(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0f) return 2147483647;
  if (value <= -2147483648.0f) return int32_t(-2147483647 - 1);
  return int32_t(value);
}
static uint32_t Color(float value, uint32_t alpha) { return (uint32_t(ToInt(value)) & 0xFFFFFFu) | alpha << 24; }

float SpellEffectDescWeight(const SPELLEFFECTDESC& d, uint32_t now) {
  float w = 1.0f;
  // For a ramp from 1000 to 1200, now = 1050 gives 0.25; from 1200 on the ramp no longer counts.
  // Equal ends mean no ramp, which also avoids a division by zero.
  if (d.rampEnd != d.rampStart && now < d.rampEnd)
    w = float(int32_t(now - d.rampStart)) / float(d.rampEnd - d.rampStart);
  // pulsePeriod is the time from full to zero, half a cycle: with 500 the weight is 1 at the
  // start, 0 after 500 ms and 1 again after 1000.
  if (d.pulsePeriod > 0.0f)
    w *= std::cos(float(int32_t(now - d.rampStart)) / d.pulsePeriod * 3.14159265f) * 0.5f + 0.5f;
  if (d.fadeEnd && d.fadeEnd > d.fadeStart)
    w *= 1.0f - float(int32_t(now - d.fadeStart)) / float(d.fadeEnd - d.fadeStart);
  return w < 0.0f ? 0.0f : w > 1.0f ? 1.0f : w;
}

// The second coordinate of a one-segment cubic Bézier curve at t.
static float Bezier(float p0, float p1, float p2, float p3, float t) {
  float u = 1.0f - t;
  return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

float SpellEffectDescScale(const SPELLEFFECTDESC& d, uint32_t now) {
  float t = d.target;
  bool ramping = d.rampEnd > d.rampStart && now < d.rampEnd;
  bool fading = d.fadeEnd > d.fadeStart && now > d.fadeStart;
  if (!ramping && !fading) return t;
  float w = SpellEffectDescWeight(d, now);
  // While ramping the scale moves from 1 to the target and overshoots on the way: target 2 at
  // weight 0.5 gives 2.025. A fade runs the weight back down, so its curve leads from the target
  // to 1.
  return ramping ? Bezier(1.0f, 1.1f * t, 1.1f * t, t, w) : Bezier(1.0f, 0.875f * t, 0.875f * t, t, w);
}

// ---- records ----

static SPELLEFFECTDESC* NewDesc() {
  auto* desc = static_cast<SPELLEFFECTDESC*>(SMemAlloc(sizeof(SPELLEFFECTDESC), __FILE__, __LINE__));
  // The zeros matter: fadeEnd 0 marks a record that has not been stopped.
  memset(desc, 0, sizeof(*desc));
  return desc;
}

// Unlinks a record from its type's list and frees it.
static void FreeDesc(CGUnit_C& unit, uint32_t type, SPELLEFFECTDESC* desc) {
  TSGrowableArray<SPELLEFFECTDESC*>& list = unit.m_procedures[type];
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i] == desc) {
      // Closes the gap without changing the order, as UpdateColor uses the first record of the
      // colour list.
      for (uint32_t j = i + 1; j < list.Count(); ++j) list[j - 1] = list[j];
      list.SetCount(list.Count() - 1);
      // The bit must go with the last record, because UpdateKitProcedures calls a handler by its
      // bit alone.
      if (!list.Count()) unit.m_procedureTypes = uint16_t(unit.m_procedureTypes & ~(1u << type));
      break;
    }
  memset(desc, 0xDD, sizeof(*desc));
  SMemFree(desc, __FILE__, __LINE__);
}

// Frees the records of a type whose fade has ended; true when one went.
static bool Prune(CGUnit_C& unit, uint32_t type, uint32_t now) {
  bool pruned = false;
  TSGrowableArray<SPELLEFFECTDESC*>& list = unit.m_procedures[type];
  // From the end, because FreeDesc moves later records down. Records with fadeEnd 0 are still
  // active and stay, and the signed difference keeps the order right when the clock wraps.
  for (uint32_t i = list.Count(); i-- > 0;)
    if (list[i]->fadeEnd && int32_t(now - list[i]->fadeEnd) > 0) {
      FreeDesc(unit, type, list[i]);
      pruned = true;
    }
  return pruned;
}

// ---- handlers ----

static void ProcColor(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* d, const SpellVisualKitRec* kit, uint32_t i) {
  uint32_t now = MovementNow();
  if (mode == PROC_START) {
    d->color = Color(SpellKitProcParam(kit, i, 0), 0xFF);
    d->rampStart = d->rampEnd = now;
    float p1 = SpellKitProcParam(kit, i, 1);
    // The parameter is a rate: 2 gives a half cycle of 500 ms, one full pulse a second. Zero and
    // NaN turn pulsing off.
    d->pulsePeriod = p1 != 0.0f && p1 == p1 ? 1000.0f / p1 : 0.0f;
  } else if (mode == PROC_STOP) {
    d->fadeStart = now;
    float seconds = SpellKitProcParam(kit, i, 2);
    d->fadeEnd = now + uint32_t(seconds > 0.0f && seconds < 4.0e6f ? seconds * 1000.0f : 0.0f);
    // 0 would mean not stopped, so a sum that lands on it after a wrap becomes 1.
    if (!d->fadeEnd) d->fadeEnd = 1;
  } else if (mode == PROC_PRUNE) {
    Prune(unit, SPELL_PROCEDURE_COLOR, now);
  }
}

// The product of the scale records' values, clamped to [0.75, 2].
static float ScaleProduct(const CGUnit_C& unit, uint32_t now) {
  float product = 1.0f;
  const TSGrowableArray<SPELLEFFECTDESC*>& list = unit.m_procedures[SPELL_PROCEDURE_SCALE];
  for (uint32_t i = 0; i < list.Count(); ++i) product *= SpellEffectDescScale(*list[i], now);
  // Two records of 1.5 multiply to 2.25 and are held at 2; with no records the product is 1.
  return product < 0.75f ? 0.75f : product > 2.0f ? 2.0f : product;
}

// The drawn scale is the object's scale times this factor.
static void SetProcedureScale(CGUnit_C& unit, float scale) {
  unit.m_procedureScale = scale;
  unit.m_scaleFactor = scale;
}

static void ProcScale(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* d, const SpellVisualKitRec* kit, uint32_t i) {
  uint32_t now = MovementNow();
  if (mode == PROC_START) {
    d->rampStart = now;
    d->rampEnd = now + 200;
    d->target = SpellKitProcParam(kit, i, 0);
    if (!(d->target == d->target)) d->target = 1.0f;
  } else if (mode == PROC_STOP) {
    d->fadeStart = now;
    d->fadeEnd = now + 400;
  } else if (mode == PROC_UPDATE) {
    SetProcedureScale(unit, ScaleProduct(unit, now));
  } else if (mode == PROC_PRUNE) {
    Prune(unit, SPELL_PROCEDURE_SCALE, now);
    // Pruning the last record clears the type's bit and with it further calls, so the factor has
    // to be brought back to 1 here.
    float scale = ScaleProduct(unit, now);
    if (scale != unit.m_procedureScale) SetProcedureScale(unit, scale);
  }
}

static void ProcEmissive(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* d, const SpellVisualKitRec* kit, uint32_t i) {
  if (mode == PROC_START) {
    d->color = Color(SpellKitProcParam(kit, i, 0), 0xFF);
    unit.AddEmissive(uint8_t(d->color), uint8_t(d->color >> 8), uint8_t(d->color >> 16));
  } else if (mode == PROC_STOP) {
    // Takes back the amounts kept in the record at the start, and does so before FreeDesc
    // overwrites them.
    unit.RemoveEmissive(uint8_t(d->color), uint8_t(d->color >> 8), uint8_t(d->color >> 16));
    FreeDesc(unit, SPELL_PROCEDURE_EMISSIVE, d);
  } else if (mode == PROC_PRUNE) {
    Prune(unit, SPELL_PROCEDURE_EMISSIVE, MovementNow());
  }
}

static void ProcWeaponTrail(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* d, const SpellVisualKitRec* kit,
                            uint32_t i) {
  if (mode == PROC_START) {
    d->color = Color(SpellKitProcParam(kit, i, 0), uint32_t(ToInt(SpellKitProcParam(kit, i, 3))) & 0xFF);
    int32_t duration = ToInt(SpellKitProcParam(kit, i, 2));
    unit.StartWeaponTrails(d->color, ToInt(SpellKitProcParam(kit, i, 1)), duration > 0 ? uint32_t(duration) : 0);
  } else if (mode == PROC_STOP) {
    FreeDesc(unit, SPELL_PROCEDURE_WEAPONTRAIL, d);
    // The trails are shared by the unit's records and stop with the last one.
    if (!unit.m_procedures[SPELL_PROCEDURE_WEAPONTRAIL].Count()) unit.StopWeaponTrails();
  } else if (mode == PROC_PRUNE) {
    Prune(unit, SPELL_PROCEDURE_WEAPONTRAIL, MovementNow());
  }
}

static uint64_t ChannelObject(const CGUnit_C& unit) {
  return uint64_t(unit.m_obj[UNIT_FIELD_CHANNEL_OBJECT_WORD]) | uint64_t(unit.m_obj[UNIT_FIELD_CHANNEL_OBJECT_WORD + 1])
                                                                    << 32;
}

static void ProcFishingLine(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* d, const SpellVisualKitRec* kit,
                            uint32_t i) {
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  if (mode == PROC_START) {
    // A unit holds one line; further records share it and the last to stop removes it.
    if (!unit.m_fishingLine && h.fishingLineCreate)
      unit.m_fishingLine =
          h.fishingLineCreate(unit.m_guid, ChannelObject(unit), Color(SpellKitProcParam(kit, i, 0), 0xFF));
  } else if (mode == PROC_STOP) {
    FreeDesc(unit, SPELL_PROCEDURE_FISHINGLINE, d);
    if (!unit.m_procedures[SPELL_PROCEDURE_FISHINGLINE].Count() && unit.m_fishingLine) {
      if (h.fishingLineRemove) h.fishingLineRemove(unit.m_fishingLine);
      unit.m_fishingLine = nullptr;
    }
  }
}

static void ProcFreezeAnim(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* d, const SpellVisualKitRec*, uint32_t) {
  if (mode == PROC_START) {
    // The record is already in the list when the handler starts, so a count of 1 means the first.
    if (unit.m_procedures[SPELL_PROCEDURE_FREEZEANIM].Count() == 1 && unit.m_model)
      ObjectModelSetAnimationPaused(unit.m_model, true, true);
  } else if (mode == PROC_STOP) {
    FreeDesc(unit, SPELL_PROCEDURE_FREEZEANIM, d);
    if (unit.m_procedures[SPELL_PROCEDURE_FREEZEANIM].Count()) return;
    if (unit.m_model) ObjectModelSetAnimationPaused(unit.m_model, false, true);
    unit.UpdateBaseAnimation();
  }
}

// A chain parameter: a byte 0..255; anything else refuses the chain.
static bool ChainByte(float value, uint32_t* out) {
  if (!(value >= 0.0f && value <= 255.9999f)) return false;
  *out = uint32_t(value);
  return true;
}

static void ProcChainEffect(uint32_t mode, CGUnit_C& unit, SPELLEFFECTDESC* d, const SpellVisualKitRec* kit,
                            uint32_t i) {
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  if (mode == PROC_START) {
    const uint64_t* targets = nullptr;
    uint32_t count = 0;
    uint64_t object = ChannelObject(unit);
    // A spell that matches m_channelSpell uses the stored target list; otherwise the channel
    // object serves as the single target if the unit's channel word names this spell. Without a
    // target no chain is made, though the record stays until the stop.
    if (d->spell && d->spell == unit.m_channelSpell) {
      targets = unit.m_channelTargets.Ptr();
      count = unit.m_channelTargets.Count();
    } else if (d->spell && d->spell == unit.m_obj[UNIT_CHANNEL_SPELL] && object) {
      targets = &object;
      count = 1;
    }
    if (!count || !h.lightningChainCreate) return;
    uint32_t a, b, c;
    if (!ChainByte(SpellKitProcParam(kit, i, 0), &a) || !ChainByte(SpellKitProcParam(kit, i, 1), &b) ||
        !ChainByte(SpellKitProcParam(kit, i, 2), &c)) {
      ObjectClientLogProtocol("spell visual kit %d: chain parameters out of range", kit ? kit->m_ID : 0);
      return;
    }
    // Reached only once the parameters have passed, so bad ones leave the current chain alone. The
    // unit has a single handle, so the old chain is released before it is replaced.
    if (unit.m_lightningChain && h.lightningChainFree) h.lightningChainFree(unit.m_lightningChain);
    unit.m_lightningChain = h.lightningChainCreate(unit.m_guid, d->spell, targets, count, a, b, c != 0);
  } else if (mode == PROC_STOP) {
    FreeDesc(unit, SPELL_PROCEDURE_CHAINEFFECT, d);
    if (!unit.m_procedures[SPELL_PROCEDURE_CHAINEFFECT].Count() && unit.m_lightningChain) {
      if (h.lightningChainFree) h.lightningChainFree(unit.m_lightningChain);
      unit.m_lightningChain = nullptr;
    }
  }
}

// The position is the procedure type, so an entry cannot move; null marks a type that gets no
// record.
static const SPELLPROCEDUREFUNC s_handlers[NUM_SPELL_PROCEDURES] = {
    ProcChainEffect, ProcColor,       ProcScale, nullptr,         nullptr,        ProcEmissive, nullptr,
    nullptr,         ProcWeaponTrail, nullptr,   ProcFishingLine, ProcFreezeAnim, nullptr,      nullptr,
};

// The range test also catches a negative column, which is large once unsigned.
bool SpellProcedureHasHandler(uint32_t type) { return type < NUM_SPELL_PROCEDURES && s_handlers[type]; }

// ---- the kits' procedures ----

void CGUnit_C::StartKitProcedures(int32_t slot, const SpellVisualKitRec* kit) {
  if (!kit) return;
  uint32_t spell;
  if (slot == -1) {
    // The old channel's records must be stopped while m_channelKit still names their kit, as
    // StopKitProcedures reads it.
    if (m_channelKit) StopKitProcedures(-1);
    m_channelKit = kit;
    spell = m_obj[UNIT_CHANNEL_SPELL];
  } else if (slot >= 0 && slot < int32_t(UNIT_FIELD_AURA_SLOTS)) {
    // The kit is not stored here for an aura slot, yet StopKitProcedures takes it from m_auraKits,
    // so that entry has to be set for the stop to find it.
    spell = m_obj[UNIT_FIELD_AURA + slot];
  } else {
    return;
  }
  ApplyKitOneShotProcedures(spell, kit);
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t type = uint32_t(kit->m_charProc[i]);
    if (!SpellProcedureHasHandler(type)) continue;
    SPELLEFFECTDESC* desc = NewDesc();
    desc->slot = slot;
    desc->procIndex = i;
    desc->spell = spell;
    *m_procedures[type].New() = desc;
    m_procedureTypes = uint16_t(m_procedureTypes | (1u << type));
    s_handlers[type](PROC_START, *this, desc, kit, i);
  }
}

void CGUnit_C::StopKitProcedures(int32_t slot) {
  const SpellVisualKitRec* kit = nullptr;
  if (slot == -1) {
    kit = m_channelKit;
    m_channelKit = nullptr;
  } else if (slot >= 0 && slot < int32_t(UNIT_FIELD_AURA_SLOTS)) {
    kit = m_auraKits[slot];
    m_auraKits[slot] = nullptr;
    if (kit && kit->m_col2 >= 0 && kit->m_col2 < KIT_NO_ANIMATION) {
      RemoveAnimation(uint32_t(kit->m_col2));
      UpdateBaseAnimation();
    }
  }
  if (!kit) return;
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t type = uint32_t(kit->m_charProc[i]);
    if (!SpellProcedureHasHandler(type)) continue;
    // A handler may free the record it is given: walk from the end.
    TSGrowableArray<SPELLEFFECTDESC*>& list = m_procedures[type];
    // The count is read again at each step because a stop may shrink the list. A record with a
    // fadeEnd is already on its way out and is not stopped twice.
    for (uint32_t n = list.Count(); n-- > 0;)
      if (n < list.Count() && list[n]->slot == slot && list[n]->procIndex == i && !list[n]->fadeEnd)
        s_handlers[type](PROC_STOP, *this, list[n], kit, i);
  }
}

static_assert(NUM_SPELL_PROCEDURES <= 16, "a bit per type in m_procedureTypes");

void CGUnit_C::UpdateKitProcedures(uint32_t code) {
  // In type order; a handler may add or free records, so the bits are read afresh.
  for (uint32_t type = 0; type < NUM_SPELL_PROCEDURES; ++type) {
    // Shifting drops the types already handled: with bits 1, 2 and 8 set (0x106) the loop visits
    // 1, 2 and 8, then finds nothing left and returns. That test also keeps __builtin_ctz from a
    // zero, for which its result is undefined.
    uint32_t rest = uint32_t(m_procedureTypes) >> type;
    if (!rest) return;
    type += uint32_t(__builtin_ctz(rest));
    if (s_handlers[type]) s_handlers[type](code, *this, nullptr, nullptr, 0);
  }
}

void CGUnit_C::FreeKitProcedures() {
  for (TSGrowableArray<SPELLEFFECTDESC*>& list : m_procedures) {
    // Frees without calling the handlers, so nothing fades and no stop step runs; the line and the
    // chain are released separately below.
    for (uint32_t i = 0; i < list.Count(); ++i) {
      memset(list[i], 0xDD, sizeof(SPELLEFFECTDESC));
      SMemFree(list[i], __FILE__, __LINE__);
    }
    list.SetCount(0);
  }
  m_procedureTypes = 0;
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  if (m_fishingLine && h.fishingLineRemove) h.fishingLineRemove(m_fishingLine);
  if (m_lightningChain && h.lightningChainFree) h.lightningChainFree(m_lightningChain);
  m_fishingLine = m_lightningChain = nullptr;
  m_channelKit = nullptr;
  for (const SpellVisualKitRec*& kit : m_auraKits) kit = nullptr;
}
