// Spell visual kits on units: impacts now or when the caster's model releases the
// spell, whole kits, their animations and effects, the one-shot procedures, the
// emissive sum and the model's tint. A kit or spell the tables lack skips the step.
#include <cmath>
#include <cstring>

#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "UnitClientHooks.h"
#include "UnitSpellHooks.h"
#include "WorldFrameHooks.h"

// Shows spell visual kits on a unit and keeps what has to wait for the caster's release. Impacts
// gather in the caster's m_impacts, directly or through the deferred proc list, until
// EndCastVisuals applies them and then launches the stored missiles. PlayKit and ApplyImpactKit
// both break a kit into animation, sound, camera shakes, attached effects and one-shot procedures,
// much of it passed on through hooks. The colour methods sum emissive values or work out the tint
// for the current time and set the result as the model's instance colour.
static bool HasKitAnimation(const SpellVisualKitRec* kit) { return kit->m_col2 >= 0 && kit->m_col2 < KIT_NO_ANIMATION; }

void CGUnit_C::AttachKitEffect(uint32_t effectId, uint32_t point, uint32_t spell, bool oneShot) {
  // Effect id 0 means the kit has nothing for this point.
  if (!effectId || point >= NUM_UNITEFFECTATTACHPOINTS) return;
  if (UnitSpellHooks().unitEffectAttach) UnitSpellHooks().unitEffectAttach(m_guid, effectId, point, spell, oneShot);
}

void CGUnit_C::ApplyImpactKit(uint32_t spell, const SpellVisualKitRec* kit, bool playAnimation) {
  if (!kit) return;
  AttachKitEffect(uint32_t(kit->m_col3), UNITEFFECT_ATTACHHEAD, spell, true);
  AttachKitEffect(uint32_t(kit->m_col4), UNITEFFECT_ATTACHCHEST, spell, true);
  AttachKitEffect(uint32_t(kit->m_col5), UNITEFFECT_ATTACHBASE, spell, true);
  AttachKitEffect(uint32_t(kit->m_col12), UNITEFFECT_ATTACHNONE, spell, true);
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  if (kit->m_col14 && h.cameraShakes) h.cameraShakes(kit->m_col14, GetPosition());
  if (playAnimation && HasKitAnimation(kit)) PlayAnimation(uint32_t(kit->m_col2));
  if (kit->m_col13 && h.playKitSound) h.playKitSound(m_guid, uint32_t(kit->m_col13), spell, false);
  if (spell) ApplyKitOneShotProcedures(spell, kit);
}

void CGUnit_C::ImpactOrQueue(CGUnit_C* caster, uint32_t spell, CGUnit_C* victim, const SpellVisualKitRec* kit,
                             bool now) {
  if (UnitSpellHooks().spellHandlesImpacts && UnitSpellHooks().spellHandlesImpacts(spell)) return;
  if (!victim || !kit) return;
  // Without a caster there is no queue to wait in, so the impact is applied at once. A queued one
  // keeps the victim's GUID, not the pointer, because the unit may be gone by the release.
  if (now || !caster) {
    victim->ApplyImpactKit(spell, kit, true);
    return;
  }
  *caster->m_impacts.New() = IMPACTEFFECTDESC{victim->m_guid, caster->m_guid, kit, spell};
}

void CGUnit_C::FlushImpacts() {
  // An impact applied below could lead back here; the flag makes such an inner call return,
  // leaving the outer loop to empty the list.
  if (m_flushingImpacts) return;
  m_flushingImpacts = true;
  // Newest first; an impact may queue more, which wait for the next release.
  while (m_impacts.Count()) {
    // Copied and removed before it is applied, since an impact added meanwhile may move the array
    // or reuse the place.
    IMPACTEFFECTDESC impact = m_impacts[m_impacts.Count() - 1];
    m_impacts.SetCount(m_impacts.Count() - 1);
    CGObject_C* victim = ClntObjMgrFindObject(impact.victim);
    if (victim && victim->IsA(TYPEMASK_UNIT))
      static_cast<CGUnit_C*>(victim)->ApplyImpactKit(impact.spell, impact.impactKit, true);
  }
  m_flushingImpacts = false;
}

void CGUnit_C::FreeImpacts() {
  m_impacts.SetCount(0);
  m_deferredProcImpacts.SetCount(0);
}

void CGUnit_C::AddDeferredProcImpact(uint32_t spell, uint64_t victim, const SpellVisualKitRec* kit) {
  if (kit) *m_deferredProcImpacts.New() = DEFERREDPROCIMPACT{spell, victim, kit};
}

void CGUnit_C::FlushDeferredProcImpacts() {
  // These only join m_impacts, with this unit as caster, and are played by the next FlushImpacts.
  // As that takes the newest first, the last deferred impact is applied first.
  for (uint32_t i = 0; i < m_deferredProcImpacts.Count(); ++i) {
    const DEFERREDPROCIMPACT& d = m_deferredProcImpacts[i];
    *m_impacts.New() = IMPACTEFFECTDESC{d.victim, m_guid, d.impactKit, d.spell};
  }
  m_deferredProcImpacts.SetCount(0);
}

void CGUnit_C::EndCastVisuals() {
  if (UnitClientHooks().unitCombatEndVisuals) UnitClientHooks().unitCombatEndVisuals(m_guid);
  FlushImpacts();
  LaunchMissiles(nullptr);
}

void CGUnit_C::AddMissile(const MISSILESTRUCT& missile) {
  MISSILESTRUCT* m = m_missiles.New();
  *m = missile;
  // Whatever the given record says, the caster is this unit, and the start stays zero until
  // LaunchMissiles fills it in.
  m->caster = m_guid;
  m->start = NQuorrel::C3Vector();
}

void CGUnit_C::LaunchMissiles(const NQuorrel::C3Vector* position) {
  NQuorrel::C3Vector from;
  if (position) {
    from = *position;
  } else if (m_model && ObjectModelGetEventObjectPosition(m_model, 19, false, &from)) {
    // The model is placed relative to the camera.
    from += WorldFrameCameraPosition();
  } else {
    // No launch point on the model: three quarters up the drawn body.
    from = GetPosition();
    // For a model height of 2 and a scale of 1.2 this is 1.8 above the unit's position.
    from.z += 0.75f * m_modelHeight * GetRenderScale();
  }
  for (uint32_t i = m_missiles.Count(); i-- > 0;) {
    MISSILESTRUCT& m = m_missiles[i];
    m.start = from;
    // The hook gets a pointer into m_missiles, which is emptied after the loop, so the pointer
    // must not be kept. Without the hook the missiles are dropped.
    if (UnitSpellHooks().missileLaunch) UnitSpellHooks().missileLaunch(&m, m_projectileModel);
  }
  m_missiles.SetCount(0);
}

void CGUnit_C::SetCastVisual(void* visual) {
  // castVisualEnd is called only when a held visual is cleared with null, not when another takes
  // its place.
  if (!visual && m_castVisual && UnitSpellHooks().castVisualEnd) UnitSpellHooks().castVisualEnd(m_castVisual);
  m_castVisual = visual;
}

void CGUnit_C::TakeCombatRecord(const COMBATRECORD& record) {
  // Runs while m_combat still holds the previous record.
  if (UnitClientHooks().unitCombatEndVisuals) UnitClientHooks().unitCombatEndVisuals(m_guid);
  m_combat = record;
  m_unitFlags |= UNITFLAG_COMBAT_RECORD;
}

void CGUnit_C::PlayKitAnimation(const SpellVisualKitRec* kit, bool remember) {
  if (!kit || !HasKitAnimation(kit)) return;
  uint32_t animation = uint32_t(kit->m_col2);
  // Special1H (57), Special2H (58), SpecialUnarmed (118): by the main-hand weapon.
  if (animation == 57 || animation == 58 || animation == 118) {
    uint64_t info = 0;
    // A player gets 118 whatever is held, as does a unit without a weapon; otherwise a value of 17
    // in bits 24 to 31 of the weapon info picks 58.
    if (!IsA(TYPEMASK_PLAYER) && GetWeaponInfo(0, false, &info))
      animation = uint8_t(info >> 24) == 17 ? 58 : 57;
    else
      animation = 118;
  }
  PlayAnimation(animation);
  // The animation kept is the one played, after the weapon choice, not the one in the kit.
  if (remember) m_channelAnim = int32_t(animation);
}

void CGUnit_C::PlayKit(uint32_t spell, const SpellVisualKitRec* kit, bool looping) {
  if (!kit) return;
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  PlayKitAnimation(kit, looping);
  if (kit->m_col13 && h.playKitSound) h.playKitSound(m_guid, uint32_t(kit->m_col13), spell, looping);
  if (kit->m_col14 && h.cameraShakes) h.cameraShakes(kit->m_col14, GetPosition());
  ApplyKitOneShotProcedures(spell, kit);
  // The index is the attachment point and kOrder the playing order: point 1 (m_col3) comes first,
  // point 0 (m_col5) fourth.
  const int32_t effects[10] = {kit->m_col5, kit->m_col3, kit->m_col6,    kit->m_col7,    kit->m_col12,
                               kit->m_col8, kit->m_col4, kit->m_col9[0], kit->m_col9[1], kit->m_col9[2]};
  // Head first, then the hands, base, world, breath, chest and the further points.
  static const uint32_t kOrder[10] = {1, 2, 3, 0, 4, 5, 6, 7, 8, 9};
  for (uint32_t point : kOrder) AttachKitEffect(uint32_t(effects[point]), point, spell, !looping);
}

// A procedure parameter as a colour channel word or a byte; false outside 0..255.
static bool ParamByte(float value, uint8_t* out) {
  // Written as a negated range so that NaN fails too; 255.9 passes and becomes 255.
  if (!(value >= 0.0f && value < 256.0f)) return false;
  *out = uint8_t(value);
  return true;
}
static uint32_t RoundColor(float value) {
  return 0xFF000000u | (value == value && std::fabs(value) < 1.6e7f ? uint32_t(int32_t(std::lround(value))) : 0u);
}

void CGUnit_C::ApplyKitOneShotProcedures(uint32_t spell, const SpellVisualKitRec* kit) {
  if (!kit) return;
  const UNITSPELLHOOKS& h = UnitSpellHooks();
  for (uint32_t i = 0; i < 4; ++i) {
    float p0 = SpellKitProcParam(kit, i, 0), p1 = SpellKitProcParam(kit, i, 1);
    switch (kit->m_charProc[i]) {
      case SPELL_PROCEDURE_CHAINIMPACTS: {
        uint8_t a, b;
        if (!ParamByte(p0, &a) || !ParamByte(p1, &b)) {
          ObjectClientLogProtocol("spell visual kit %d: procedure parameters out of range", kit->m_ID);
          break;
        }
        if (h.procChainImpacts)
          h.procChainImpacts(m_guid, spell, a, b, m_deferredProcImpacts.Ptr(), m_deferredProcImpacts.Count());
        break;
      }
      case SPELL_PROCEDURE_SPELLVISUALCOLOR:
        if (h.procVisualColor) h.procVisualColor(m_guid, spell, RoundColor(p0), p1);
        break;
      case SPELL_PROCEDURE_COLORFADE: {
        float ms = p1 * 1000.0f;
        // Seconds become milliseconds, 1.5 giving 1500. Zero, negative, NaN or values too large
        // for 32 bits give a duration of 0.
        StartColorFade(RoundColor(p0), ms > 0.0f && ms < 4.0e9f ? uint32_t(std::lround(ms)) : 0);
        break;
      }
      default: break;
    }
  }
}

// The instance colour of the emissive sum, each channel clamped to 255.
static void SetEmissiveColor(CGUnit_C& unit) {
  if (!unit.m_model) return;
  uint32_t color = 0xFF000000u;
  for (uint32_t c = 0; c < 3; ++c) {
    // The sum is stored unclamped and only the drawn value is limited: 200 plus 100 draws as 255,
    // and removing the 100 brings back 200.
    int32_t v = unit.m_currentEmissive[c];
    color |= uint32_t(v > 255 ? 255 : v) << (16 - 8 * c);
  }
  ObjectModelSetInstanceColor(unit.m_model, &color, 1);
}

void CGUnit_C::AddEmissive(uint8_t b, uint8_t g, uint8_t r) {
  m_currentEmissive[0] += r;
  m_currentEmissive[1] += g;
  m_currentEmissive[2] += b;
  SetEmissiveColor(*this);
}

void CGUnit_C::RemoveEmissive(uint8_t b, uint8_t g, uint8_t r) {
  const uint8_t channels[3] = {r, g, b};
  for (uint32_t c = 0; c < 3; ++c) {
    m_currentEmissive[c] -= channels[c];
    if (m_currentEmissive[c] < 0) m_currentEmissive[c] = 0;
  }
  SetEmissiveColor(*this);
}

void CGUnit_C::StartColorFade(uint32_t color, uint32_t durationMs) {
  // 0 in m_colorFadeStart means no fade, so a clock reading 0 is stored as 1.
  m_colorFadeStart = MovementNow() ? MovementNow() : 1;
  m_colorFadeColor = color;
  m_colorFadeDuration = durationMs;
}

// Each channel moved from one colour toward another by amount / 256.
static uint32_t Blend(uint32_t from, uint32_t to, uint32_t amount) {
  uint32_t out = 0;
  for (uint32_t shift = 0; shift < 24; shift += 8) {
    int32_t a = int32_t(from >> shift & 0xFF), b = int32_t(to >> shift & 0xFF);
    // From 255 to 0 with amount 128 this gives 255 - 127 = 128. The top byte stays 0, and
    // UpdateColor sets the alpha afterwards.
    out |= uint32_t(a + (b - a) * int32_t(amount) / 256) << shift;
  }
  return out;
}

void CGUnit_C::UpdateColor(uint32_t now) {
  uint32_t color = 0xFFFFFFFFu;
  if (m_colorFadeStart) {
    // A fade holds its colour for the duration and then blends to white over the same time again:
    // with 500 it is full up to 500 ms, half blended at 750 and over after 1000. The unsigned
    // difference also holds when the clock wraps.
    uint32_t elapsed = now - m_colorFadeStart;
    if (elapsed <= m_colorFadeDuration) {
      color = m_colorFadeColor;
    } else {
      elapsed -= m_colorFadeDuration;
      // The zero test comes first and guards the division below.
      if (!m_colorFadeDuration || elapsed > m_colorFadeDuration) {
        m_colorFadeStart = 0;
      } else {
        uint32_t f = uint32_t((1.0f - float(elapsed) / float(m_colorFadeDuration)) * 255.0f);
        if (f >= 255)
          color = m_colorFadeColor;
        else if (f)
          color = Blend(color, m_colorFadeColor, f);
      }
    }
  } else if (m_procedures[SPELL_PROCEDURE_COLOR].Count()) {
    // Only the first colour record in the list tints the unit, and a running StartColorFade goes
    // before it.
    const SPELLEFFECTDESC* desc = m_procedures[SPELL_PROCEDURE_COLOR][0];
    uint32_t a = uint32_t(SpellEffectDescWeight(*desc, now) * 255.0f);
    if (a >= 255)
      color = desc->color;
    else if (a)
      color = Blend(color, desc->color, a);
  }
  // The renderer multiplies the instance colour's alpha onto the model alpha, which
  // already carries the unit's fade: an opaque tint keeps the fade from applying twice.
  color |= 0xFF000000u;
  if (color == m_lastColor) return;
  m_lastColor = color;
  if (m_model) ObjectModelSetInstanceColor(m_model, &color, 1);
}

// Leaves out untouched when the spell is null or has no visual record.
bool CGUnit_C::GetSpellVisual(const SpellRec* spell, int32_t out[16]) const {
  const SpellVisualRec* visual = spell ? g_spellVisualDB.GetRecord(spell->m_col107) : nullptr;
  if (!visual) return false;
  static_assert(sizeof(SpellVisualRec) == 16 * sizeof(int32_t), "the visual record is 16 words");
  memcpy(out, visual, sizeof(SpellVisualRec));
  return true;
}
