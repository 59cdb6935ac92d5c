// Questions on animation ids and on a unit's animation words.
#include "DBClient.h"
#include "ObjectClasses.h"
#include "UnitAnimation.h"
#include "UnitAnimationInternal.h"

// Answers questions about a unit mostly by comparing the animation ids in m_currentAnims, one word
// per bone, with fixed ids, flag bits and table rows. The bow, fishing and cast tests read the
// spine word; the ranged, death and movement tests read the root word. RemoveAnimation and
// ClearDeathPoses are the two that write: they put ANIM_STAND in matching words and make no model
// call.
bool CGUnit_C::IsInCombat() const { return m_combat.victim != 0; }
bool CGUnit_C::IsInCombatOrFlagged() const { return (m_obj[UNIT_FIELD_FLAGS] & 0x800) || IsInCombat(); }

bool CGUnit_C::IsDrawingBow() const {
  uint32_t a = m_currentAnims[ANIMBONE_SPINE];
  return a == 46 || a == ANIM_LOAD_BOW || a == ANIM_HOLD_BOW;
}
bool CGUnit_C::IsAimingBowInCombat() const { return IsDrawingBow() && IsInCombatOrFlagged(); }
bool CGUnit_C::IsPlayingRangedAnimation() const { return IsRangedAnimation(m_currentAnims[ANIMBONE_ROOT]); }

bool CGUnit_C::IsPlayingDeathPose() const {
  uint32_t a = m_currentAnims[ANIMBONE_ROOT];
  return a == ANIM_DEAD || IsDeathAnimation(a);
}

bool CGUnit_C::IsFishing() const { return m_currentAnims[ANIMBONE_SPINE] == 134; }

bool CGUnit_C::IsPlayingSpellCastAnimation() const {
  uint32_t a = m_currentAnims[ANIMBONE_SPINE];
  return a == 2 || a == 32 || a == 33 || a == 53 || a == 54;
}

bool CGUnit_C::IsRootAnimation(uint32_t animation) const {
  return animation < ANIMATION_COUNT && m_currentAnims[ANIMBONE_ROOT] == animation;
}

bool CGUnit_C::AnyBoneHidesWeapons() const {
  for (uint32_t a : m_currentAnims) {
    // The range test comes before the signed cast, so an id past the enum gives a null row and its
    // bone is skipped.
    const AnimationDataRec* rec = a <= MAXID_ANIMATIONDATAENUM ? g_animationDataDB.GetRecord(int32_t(a)) : nullptr;
    if (rec && (rec->m_col2 & 0x4)) return true;
  }
  return false;
}

// Bit i stands for word i: an animation on words 0 and 2 gives 1 | 4 = 5, and one on no bone gives
// 0.
uint32_t CGUnit_C::GetAnimationBones(uint32_t animation) const {
  uint32_t bones = 0;
  for (uint32_t i = 0; i < 4; ++i)
    if (m_currentAnims[i] == animation) bones |= 1u << i;
  return bones;
}

int32_t CGUnit_C::GetChannelAnimation() const {
  // A leftover m_channelAnim does not count once both the channel and the current spell are gone.
  if (!m_obj[UNIT_CHANNEL_SPELL] && !m_currentSpell) return -1;
  return m_channelAnim >= 0 && m_channelAnim <= int32_t(MAXID_ANIMATIONDATAENUM) ? m_channelAnim : -1;
}

bool CGUnit_C::RootAnimationBlocksMovement() const {
  uint32_t a = m_currentAnims[ANIMBONE_ROOT];
  return a <= MAXID_ANIMATIONDATAENUM && (UnitAnimFlags(a) & ANIMFLAG_BLOCKS_MOVEMENT);
}

bool CGUnit_C::RemoveAnimation(uint32_t animation) {
  if (animation >= ANIMATION_COUNT) return false;
  bool any = false;
  for (uint32_t& word : m_currentAnims) {
    if (word != animation) continue;
    word = ANIM_STAND;
    any = true;
  }
  return any;
}

void CGUnit_C::ClearDeathPoses() {
  for (uint32_t& word : m_currentAnims)
    if (word == ANIM_DEAD || IsDeathAnimation(word)) word = ANIM_STAND;
}
