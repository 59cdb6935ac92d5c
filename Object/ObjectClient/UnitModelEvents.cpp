// The unit's model events (footsteps, swings, releases, breath), its footstep
// effects and the ripples it makes in water.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DBClient.h"
#include "Movement.h"
#include "MovementWorldHooks.h"
#include "ObjectClasses.h"
#include "ObjectPresentation.h"
#include "ObjectWorld.h"
#include "Quorrel/CRandom.h"
#include "UnitAnimation.h"
#include "UnitAnimationInternal.h"
#include "UnitClientHooks.h"
#include "UnitSettings.h"
#include "WorldFrameHooks.h"

namespace {

// Turns the named events of a unit's model into sounds, effects and missile launches, many of them
// through optional client hooks. UnitOnModelEvent reads a name's first four characters as a tag,
// tests the footstep families first and then switches on single tags. Foot tags lead to
// OnFootstep, which plays the sound and then, by distance from the camera, leaves a footprint and
// a splash or ground effect. UpdateWaterRipples stands apart from the events and paces itself
// through m_nextRippleTime.
constexpr uint32_t Tag(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
         uint32_t(uint8_t(text[3])) << 24;
}

// Both ranges are squares, to be compared with a squared distance without taking a root.
const float kFootprintRange2 = 2500.0f;  // 50 yards
const float kParticleRange2 = 625.0f;    // 25 yards
const uint32_t kRippleEnteringWater = 201;
const float kTwoPi = 6.28318531f;
const float kQuarterPi = 0.78539816f;

NQuorrel::CRandom s_random;

float Uniform() {
  float r;
  NQuorrel::CRandom::FillUniform(&r, 1, s_random);
  return r;
}

bool Mounted(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0; }

bool Stealthed(const CGUnit_C& unit) { return (unit.m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0x2; }

bool Liquid(const CGUnit_C& unit, int32_t* type, float* level) {
  return ObjectEntityLiquid(unit.m_worldEntity, type, level);
}

// "$BL0".."$WR3": walking, running and the like, left or right foot, four strengths.
bool IsFootTag(const char* name, char foot) {
  // strchr also matches a terminating zero, so the caller must first make sure that the name has
  // four characters. "$FL2" passes for the left foot.
  return strchr("BFRSW", name[1]) && name[2] == foot && name[3] >= '0' && name[3] <= '3';
}

// A step's sound: the footstep id of the unit's sound row on the ground it stands on.
void PlayFootstepSound(const CreatureSoundDataRec* sounds, const NQuorrel::C3Vector& position, int32_t terrainType,
                       bool inWater) {
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  if (sounds && sounds->m_col9 && hooks.playFootstep)
    hooks.playFootstep(sounds->m_col9, position, terrainType, inWater, false);
}

// Accepts "$FD1" to "$FD9" and "$FDX", but not "$FD0".
bool IsFootstepSoundTag(const char* name) {
  return name[1] == 'F' && name[2] == 'D' && ((name[3] >= '1' && name[3] <= '9') || name[3] == 'X');
}

}  // namespace

void UnitOnModelEvent(CGUnit_C* unit, const char* name, const NQuorrel::C3Vector& position, int32_t argument) {
  if (!unit || !name) return;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  uint64_t guid = unit->GetGUID();
  // A name shorter than a tag is no tag (the model file is outside data).
  uint32_t tag = 0;
  // The copy equals Tag's value only where the low byte is stored first: "$AH0" is 0x30484124 both
  // ways. Longer names match on their first four characters.
  if (strnlen(name, 4) == 4) memcpy(&tag, name, 4);
  if (tag && name[0] == '$') {
    if (IsFootstepSoundTag(name)) {
      if (hooks.playFootstepSound) hooks.playFootstepSound(guid, tag);
      return;
    }
    if (IsFootTag(name, 'L') || IsFootTag(name, 'R')) {
      unit->OnFootstep(position, name[2] == 'L');
      return;
    }
  }
  switch (tag) {
    case Tag("$AH0"):
    case Tag("$AH1"):
    case Tag("$AH2"):
    case Tag("$AH3"):
    case Tag("$CAH"):
    case Tag("$CPP"):
    case Tag("$CSS"):
    case Tag("$BWP"):
    case Tag("$DTH"): {
      // Only the "$AH" tags carry a number: "$AH2" gives 2, the others in this group 0.
      uint32_t number = name[1] == 'A' && name[2] == 'H' ? uint32_t(name[3] - '0') : 0;
      if (hooks.unitCombatEvent) hooks.unitCombatEvent(guid, tag, number, position, argument);
      return;
    }
    case Tag("$CSL"):
    case Tag("$CSR"):
    case Tag("$CST"):
    case Tag("$BWR"):
      // The spell leaves the hand: the draw ends, the waiting missiles leave from
      // here and the pending impacts play.
      unit->ReleaseBowDraw();
      unit->LaunchMissiles(&position);
      unit->FlushImpacts();
      return;
    case Tag("$TRD"):
      if (unit->IsA(TYPEMASK_PLAYER) && hooks.playerTreadEvent) hooks.playerTreadEvent(guid);
      return;
    case Tag("$WGG"): unit->PlayUnitSound(13, 0, 0); return;
    case Tag("$WNG"): unit->PlayUnitSound(10, 0, 0); return;
    case Tag("$FSD"):
      if (hooks.playFootstepDust) hooks.playFootstepDust(guid, position);
      return;
    case Tag("$SHL"): unit->OnSheathEvent(1, &position); return;
    case Tag("$SHR"): unit->OnSheathEvent(0, &position); return;
    case Tag("$BTH"):
      if (UnitShowBreath() && hooks.playBreathEffect) {
        int32_t kind = unit->GetBreathEffectKind();
        // A negative kind means the unit shows no breath.
        if (kind >= 0) hooks.playBreathEffect(guid, kind, Mounted(*unit));
      }
      return;
    default: {
      // The 18 characters of prefix, up to 64 of the name and the terminator fit in 96. Names too
      // short for a tag end up here as well, with tag 0.
      char text[96];
      snprintf(text, sizeof(text), "OBSOLETEANIMEVENT|%.64s", name);
      UnitAnimSysMsg(1, 16, text);
      return;
    }
  }
}

void CGUnit_C::OnFootstep(const NQuorrel::C3Vector& position, bool left) {
  // A stealthed unit or a ghost player leaves no trace, not even the sound.
  if (Stealthed(*this) || (IsA(TYPEMASK_PLAYER) && MovementIsGhost(GetGUID()))) return;
  int32_t stepLiquid;
  float stepLevel;
  // Played before the camera distance is tested, so the ranges below do not limit it. The step
  // counts as wet when the liquid's surface is above the unit's position.
  PlayFootstepSound(GetSoundData(), position, m_groundTerrainType,
                    Liquid(*this, &stepLiquid, &stepLevel) && stepLevel > m_move.m_position.z);
  NQuorrel::C3Vector camera = WorldFrameCameraPosition();
  float dx = position.x - camera.x, dy = position.y - camera.y, dz = position.z - camera.z;
  float d2 = dx * dx + dy * dy + dz * dz;
  if (d2 > kFootprintRange2) return;
  const UNITCLIENTHOOKS& hooks = UnitClientHooks();
  float facing = GetRenderFacing();
  // Read again at each step, so the values follow the current model data; the scale is used below
  // even when no print is drawn.
  LoadFootprintInfo();
  int32_t texture;
  float size[2];
  if (GetFootprintInfo(&texture, size))
    ObjectWorldAddFootprint(texture, size, position, facing, !left, m_groundTerrainType, IsActivePlayer());
  bool noParticles = m_modelData && (m_modelData->m_col1 & 0x1);
  // At 30 yards d2 is 900: the footprint is still drawn, but the particles are not.
  if (d2 > kParticleRange2 || (m_move.m_flags & MOVEFLAG_BACKWARD) || noParticles || !UnitShowFootprintParticles())
    return;
  float scale = GetRenderScale() * m_footprintScale;
  bool mounted = Mounted(*this);
  int32_t liquidType;
  float level;
  // Liquid type 2 is passed over here and gets the ground's effect instead.
  if (Liquid(*this, &liquidType, &level) && liquidType != 2) {
    // Splashes need water shallower than half the collision height: at height 2, a depth of 0.8
    // splashes and 1.2 does not. Either way the ground effect is skipped.
    if (level - m_move.m_position.z < m_move.m_collisionHeight * 0.5f && hooks.playFootstepSplash)
      hooks.playFootstepSplash(NQuorrel::C3Vector(position.x, position.y, level), facing, scale,
                               IsWalkingPace() ? 1 : 0, mounted);
    return;
  }
  const TerrainTypeRec* terrain = g_terrainTypeDB.GetRecord(m_groundTerrainType);
  if (terrain && hooks.playFootstepEffect)
    hooks.playFootstepEffect(IsWalkingPace() ? terrain->m_col3 : terrain->m_col2, position, facing, scale, mounted);
}

// The limit is twice the walk speed, inclusive: with a walk speed of 2.5, a speed of 5 still
// counts as walking.
bool CGUnit_C::IsWalkingPace() const { return m_move.m_currentSpeed <= 2.0f * m_move.m_walkSpeed; }

void CGUnit_C::LoadFootprintInfo() {
  // A unit without model data leaves no footprint.
  if (!m_modelData) {
    m_footprintTexture = 0;
    m_footprintSize[0] = m_footprintSize[1] = 0.0f;
    m_footprintScale = 1.0f;
    return;
  }
  m_footprintSize[0] = float(m_modelData->m_col8) / 36.0f;
  m_footprintSize[1] = float(m_modelData->m_col7) / 36.0f;
  m_footprintTexture = m_modelData->m_col6;
  // A zero or negative value becomes 1, so the effect scale is never zeroed or turned negative by
  // it.
  m_footprintScale = m_modelData->m_col9 > 0 ? float(m_modelData->m_col9) : 1.0f;
}

bool CGUnit_C::GetFootprintInfo(int32_t* texture, float size[2]) const {
  // On failure the outputs stay unset, so the caller must check the result first.
  if (!m_footprintTexture || m_footprintSize[0] <= 0.0f || m_footprintSize[1] <= 0.0f) return false;
  *texture = m_footprintTexture;
  size[0] = m_footprintSize[0];
  size[1] = m_footprintSize[1];
  return true;
}

// Reason 0 is the regular update, which picks kind 2 for moving, 1 for turning and 0 for standing,
// and waits for the next due time. Any other reason makes a ripple due at once, with kind 3 on
// entering water and 0 otherwise.
void CGUnit_C::UpdateWaterRipples(uint32_t reason) {
  int32_t liquidType;
  float level;
  if (!Liquid(*this, &liquidType, &level)) return;
  uint32_t now = MovementNow();
  uint32_t flags = m_move.m_flags;
  uint32_t kind = 0;
  if (reason == kRippleEnteringWater) {
    kind = 3;
    m_nextRippleTime = now;
  } else if (reason == 0) {
    kind = (flags & MOVEFLAG_MASK_HORIZONTAL) ? 2 : (flags & MOVEFLAG_MASK_TURNING) ? 1 : 0;
  } else {
    m_nextRippleTime = now;
  }
  float height = 3.0f * m_move.m_collisionHeight;
  if (height < 1.0f) height = 1.0f;
  NQuorrel::C3Vector position = GetPosition();
  float depth = level - position.z;
  // The signed difference keeps the order when the clock wraps: now 0xFFFFFFF0 against a due time
  // of 10 gives -26, still too early.
  if ((liquidType != 0 && liquidType != 1) || depth >= height || int32_t(now - m_nextRippleTime) < 0) return;
  float f = 1.0f;
  float speed = m_move.m_currentSpeed;
  // Speed 7 gives about 0.357, and speeds from 20 up give 0.125. A near-zero speed keeps 1, which
  // avoids the division. A smaller f means faster growth and a shorter wait.
  if (kind == 2 && speed > 0.0001f) f = 2.5f / (speed < 20.0f ? speed : 20.0f);
  float size = (1.0f + 0.2f * Uniform() - 0.1f) * GetRenderScale() / 3.0f;
  // The bounds apply before the depth and standing factors, so the final size can fall below a
  // third.
  size = size < 1.0f / 3.0f ? 1.0f / 3.0f : size > 5.0f / 3.0f ? 5.0f / 3.0f : size;
  float alpha = 0.65f + 0.1f * Uniform() - 0.05f;
  float growth = (3.75f + 1.5f * Uniform() - 0.75f) / 3.0f / f;
  float fade = 1.0f / 6.0f;
  float w = 1.0f;
  // Full strength down to half the height, then falling to one half at the limit: with height 6
  // and depth 4.5, w is 0.75.
  if (depth > height * 0.5f) w = (height - depth) * 0.5f / (height * 0.5f) + 0.5f;
  size *= w;
  alpha *= w;
  fade *= w;
  if (kind == 0) {
    size *= 0.6f;
    fade *= 0.8f;
    growth *= 0.25f;
  }
  float direction;
  if (kind == 2) {
    float turn = 0.0f;
    bool back = flags & MOVEFLAG_BACKWARD;
    bool forward = flags & MOVEFLAG_FORWARD;
    float side = (flags & MOVEFLAG_STRAFE_LEFT) ? 1.0f : (flags & MOVEFLAG_STRAFE_RIGHT) ? -1.0f : 0.0f;
    // Left turns the angle positive: left alone is 90 degrees, forward and left 45, back and left
    // 135. Back alone gives 180.
    if (side != 0.0f)
      turn = side * (forward ? kQuarterPi : back ? 3.0f * kQuarterPi : 2.0f * kQuarterPi);
    else if (back)
      turn = 4.0f * kQuarterPi;
    direction = GetFacing() + turn;
  } else {
    direction = Uniform() * kTwoPi;
  }
  ObjectWorldAddRipple(position, direction, size, alpha, fade, growth, 0.055555556f, kind == 2, IsActivePlayer());
  // At speed 7 and w 1 the next ripple is due after 89 ms. Deeper water lowers w and shortens the
  // wait. The other kinds wait 450 ms less a random part.
  if (kind == 2)
    m_nextRippleTime = now + uint32_t(lroundf(w * f * 0.25f * 1000.0f));
  else
    m_nextRippleTime = now + 450 - NQuorrel::CRandom::Roll(50, s_random);
}
