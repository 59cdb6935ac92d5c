// The unit's animation arbitration: requests by priority with a one-slot queue,
// completion chains and the base animation of movement and stand state.
#include "UnitAnimation.h"

#include <cmath>

#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "Quorrel/CRandom.h"
#include "UnitAnimationInternal.h"

// Decides which animation the parts of a unit's body play and what follows when one ends. A
// request goes through the fallback table and is weighed by priority against the ids that
// m_currentAnims records for the four bones; it is then played, parked in the single slot
// m_queuedAnim or refused. When an animation ends, OnAnimationComplete frees its bones, runs the
// follow-up, and asks again for the channel and queued animations. UpdateBaseAnimation supplies
// what movement, stand state or emote calls for. A mount's animation is kept apart, in m_model and
// m_mountedAnim, so the rider's words say nothing about it.
static const int32_t kNeverInterrupted = 500;
// A sequence whose own speed is below this counts as not moving, which keeps SyncSpeed from
// dividing by it.
static const float kSmallSpeed = 2.3841858e-7f;

// The signed compare makes a display id with its top bit set count as not mounted, like 0.
static bool IsMounted(const CGUnit_C& unit) { return int32_t(unit.m_obj[UNIT_FIELD_MOUNTDISPLAYID]) > 0; }

// False does not mean that nothing happened: the request may be waiting in the queue slot, or the
// mount may have been given it.
bool CGUnit_C::PlayAnimation(uint32_t animation) { return RequestAnimation(animation, ANIMBONE_OWN); }

// The root's animation of the given flags at the pace of the unit's movement.
static void SyncSpeed(CGUnit_C& unit, HMODEL model, uint32_t animation, uint32_t flags) {
  if (!(flags & ANIMFLAG_MOVE_SPEED)) return;
  // The factor is the unit's speed over the stride's speed at its drawn size: moving at 7 with an
  // own speed of 3.5 gives 2 at scale 1, but 1 at scale 2. Standing or falling units keep 1.
  float factor = 1.0f;
  const CMovement& move = unit.m_move;
  if ((move.m_flags & MOVEFLAG_MASK_HORIZONTAL) && !(move.m_flags & MOVEFLAG_FALLING)) {
    float own = 0.0f;
    if (model) ObjectModelGetSequenceMoveSpeed(model, animation, &own);
    float scale = unit.GetRenderScale();
    // A model scale of zero or below would divide by nothing: the animation keeps its pace.
    // The speed a move just started with is still to be worked out from the flags: the
    // stored one is the speed before it (0 from a stand, which would freeze the stride).
    if (own >= kSmallSpeed && scale > 0.0f) factor = MovementPeekCurrentSpeed(move) / (own * scale);
  }
  if (factor != 1.0f) UnitModelSpeed(model, ANIMBONE_ROOT, factor);
}

// What follows every start: the speed, the bowstring's timing and the sheath. The
// played id's row (null without one) answers for the words that hold it.
static void AfterPlay(CGUnit_C& unit, HMODEL model, uint32_t animation, const AnimationDataRec* row, bool mounted) {
  uint32_t flags = row ? uint32_t(row->m_col3) : 0;
  // When the root does not play this id, or a mount does the walking, the pace belongs to another
  // animation, so SyncAnimationSpeed looks up the right one. Otherwise the flags already at hand
  // save that lookup.
  if (mounted || unit.m_currentAnims[ANIMBONE_ROOT] != animation)
    unit.SyncAnimationSpeed();
  else
    SyncSpeed(unit, model, animation, flags);
  if (animation == ANIM_LOAD_BOW) {
    unit.m_bowLoadStart = MovementNow();
    uint32_t duration = 0;
    if (model) ObjectModelGetSequenceDuration(model, animation, &duration);
    unit.m_bowLoadDuration = duration;
    unit.m_unitFlags &= ~0x4u;
  } else {
    // Any other started animation ends the bow's timing; the start is then all ones, not a time.
    unit.m_bowLoadStart = uint32_t(-1);
    unit.m_bowLoadDuration = 0;
  }
  // The sheath is told the id only when both root and spine play it; an animation on part of the
  // body leaves the choice to the overload without arguments.
  if (unit.m_currentAnims[ANIMBONE_ROOT] == animation && unit.m_currentAnims[ANIMBONE_SPINE] == animation)
    unit.UpdateSheathByAnim(animation, row ? uint32_t(row->m_col2) : 0, (flags & ANIMFLAG_BLOCKS_MOVEMENT) != 0);
  else
    unit.UpdateSheathByAnim();
}

// A newer request overwrites the one waiting. Only the id is kept, so a bone named by the caller
// is forgotten and the replay goes to the id's own bone.
static void Queue(CGUnit_C& unit, uint32_t animation) { unit.m_queuedAnim = int32_t(animation); }

// A model without an animated SpineLow plays everything on the whole body.
static bool RequestWholeBody(CGUnit_C& unit, HMODEL model, uint32_t animation, const AnimationDataRec* row,
                             int32_t priority, bool mounted) {
  uint32_t flags = row ? uint32_t(row->m_col3) : 0;
  uint32_t root = unit.m_currentAnims[ANIMBONE_ROOT];
  // The root word alone decides, since all four words are written together on such a model. An
  // equal priority interrupts; only a lower one waits or, with ANIMFLAG_BONE_LEFT, is dropped.
  if (priority < UnitAnimPriority(root)) {
    if (!(flags & ANIMFLAG_BONE_LEFT)) {
      UnitAnimDebug(unit, ANIMDEBUG_QUEUED_LOWER, animation, root, 0);
      Queue(unit, animation);
    }
    return false;
  }
  if ((UnitAnimFlags(root) & ANIMFLAG_HURRY) && !(flags & ANIMFLAG_BONE_SPINE)) {
    UnitAnimDebug(unit, ANIMDEBUG_QUEUED_HURRY, animation, root, 0);
    UnitModelSpeed(model, ANIMBONE_ROOT, 2.0f);
    Queue(unit, animation);
    return false;
  }
  // A null model ends here at the latest, with the words unchanged.
  if (!UnitModelPlay(unit, model, animation)) return false;
  UnitAnimDebug(unit, ANIMDEBUG_PLAYING, animation, root, 0);
  for (uint32_t& word : unit.m_currentAnims) word = animation;
  AfterPlay(unit, model, animation, row, mounted);
  return true;
}

bool CGUnit_C::RequestAnimation(uint32_t animation, uint32_t bone) {
  const AnimationDataRec* rec = UnitAnimRecord(animation);
  if (!rec) return false;
  if (bone > ANIMBONE_OWN) return false;
  bool mounted = IsMounted(*this);
  if (mounted && (uint32_t(rec->m_col3) & ANIMFLAG_MOUNT)) {
    // The mount plays it; the rider keeps its own words.
    uint32_t played = GetFallbackAnimation(m_model, animation);
    UnitModelPlay(*this, m_model, played);
    m_mountedAnim = int32_t(played);
    return false;
  }
  UnitModelRef ref(*this);
  HMODEL model = ref.Get();
  // The priority comes from the id asked for, the flags and bone from the id really played:
  // ANIM_COMBAT_WOUND (9) falling back to 8 competes with row 9's priority but follows row 8's
  // flags.
  int32_t priority = rec->m_col4;
  uint32_t played = GetFallbackAnimation(model, animation);
  if (played > MAXID_ANIMATIONDATAENUM) return false;
  const AnimationDataRec* playedRec = played == animation ? rec : UnitAnimRow(played);
  uint32_t flags = playedRec ? uint32_t(playedRec->m_col3) : 0;
  if (!UnitModelHasObject(model, UnitAnimBoneObject(ANIMBONE_SPINE)))
    return RequestWholeBody(*this, model, played, playedRec, priority, mounted);

  uint32_t target = bone == ANIMBONE_OWN ? UnitAnimOwnBone(played) : bone;
  uint32_t current = m_currentAnims[target];
  // An animation defends the target only if that is its own bone; one that merely spread here from
  // another bone does not stop the request. Equal priority passes.
  if (UnitAnimBoneOf(current, target) == target && priority < UnitAnimPriority(current)) {
    if (!(flags & ANIMFLAG_BONE_LEFT)) {
      UnitAnimDebug(*this, ANIMDEBUG_QUEUED_LOWER, played, current, target);
      Queue(*this, played);
    }
    return false;
  }

  int32_t leader = -1;  // the first bone that took it
  // A request for the id's own bone is offered to all four bones, root first, so it spreads
  // wherever nothing holds a bone; a named bone is the only one tried.
  uint32_t first = bone == ANIMBONE_OWN ? 0 : target;
  uint32_t last = bone == ANIMBONE_OWN ? 3 : target;
  for (uint32_t i = first; i <= last; ++i) {
    uint32_t playing = m_currentAnims[i];
    uint32_t playingBone = UnitAnimBoneOf(playing, i);
    int32_t q = UnitAnimPriority(playing);
    // Priority 0 leaves a bone free to anyone. Otherwise an animation on its own bone keeps it
    // against requests aimed elsewhere, and on the target bone against lower priorities. One that
    // spread from another bone gives way, unless its priority is 500.
    if (q == kNeverInterrupted || (q != 0 && playingBone == i && (i != target || priority < q))) {
      // The arms follow the spine, so when the spine keeps its animation a body or spine request
      // must not take them either. A request aimed at an arm still goes on to it.
      if (i == ANIMBONE_SPINE && target != ANIMBONE_RIGHT && target != ANIMBONE_LEFT) break;
      continue;
    }
    // The playing animation is hurried to its end at double speed and the request waits for its
    // completion, instead of cutting it off.
    if (playingBone == target && (UnitAnimFlags(playing) & ANIMFLAG_HURRY) && !(flags & ANIMFLAG_BONE_SPINE)) {
      UnitAnimDebug(*this, ANIMDEBUG_QUEUED_HURRY, played, playing, i);
      Queue(*this, played);
      UnitModelSpeed(model, i, 2.0f);
      continue;
    }
    bool took;
    if (i == ANIMBONE_ROOT) {
      took = UnitModelPlay(*this, model, played);
    } else if (leader < 0) {
      // The first bone to accept starts the animation itself; later bones are tied to that one so
      // that they run in step.
      took = UnitModelPlayBone(*this, model, played, i);
    } else if (leader == ANIMBONE_ROOT) {
      // The bone goes back to the body, which plays it already.
      took = ObjectModelResetObjectAnimation(model, UnitAnimBoneObject(i), 2) != 0;
    } else {
      took = ObjectModelCopyObjectAnimation(model, UnitAnimBoneObject(i), UnitAnimBoneObject(uint32_t(leader)), 2) != 0;
    }
    // A bone whose model call failed keeps its old word, and the next bone may still become the
    // leader.
    if (!took) continue;
    UnitAnimDebug(*this, i == ANIMBONE_ROOT ? ANIMDEBUG_PLAYING : ANIMDEBUG_PLAYING_ON_BONE, played, playing, i);
    if (playing != played && playing != ANIM_STAND) UnitAnimDebug(*this, ANIMDEBUG_INTERRUPTING, played, playing, i);
    if (leader < 0) leader = int32_t(i);
    m_currentAnims[i] = played;
  }
  if (leader < 0) return false;
  AfterPlay(*this, model, played, playedRec, mounted);
  return true;
}

// On foot only the root counts, so an animation playing on the spine or an arm alone gives false.
// While mounted the question is about the mount, not the rider.
bool CGUnit_C::IsPlayingAnimation(uint32_t animation) const {
  if (IsMounted(*this)) return m_mountedAnim == int32_t(animation);
  return m_currentAnims[ANIMBONE_ROOT] == animation;
}

bool CGUnit_C::IsShuffling() const {
  return IsPlayingAnimation(ANIM_SHUFFLE_LEFT) || IsPlayingAnimation(ANIM_SHUFFLE_RIGHT);
}

void CGUnit_C::SyncAnimationSpeed() {
  bool mounted = IsMounted(*this);
  // A negative id means no animation is recorded for the mount, so there is no pace to set.
  if (mounted && m_mountedAnim < 0) return;
  uint32_t animation = mounted ? uint32_t(m_mountedAnim) : m_currentAnims[ANIMBONE_ROOT];
  UnitModelRef ref(*this);
  SyncSpeed(*this, mounted ? m_model : ref.Get(), animation, UnitAnimFlags(animation));
}

void CGUnit_C::PlayDeadPoseAnimation(uint32_t animation, uint32_t heldAnimation) {
  UnitModelRef ref(*this);
  HMODEL model = ref.Get();
  if (UnitModelHasAnimation(model, animation)) {
    PlayAnimation(animation);
    return;
  }
  // The last frame of the dying animation stays.
  PlayAnimation(heldAnimation);
  if (model) ObjectModelSetSequenceState(model, heldAnimation, 0x7FFFFFFF, false);
  // The words are written whatever became of the request above, because the model was set to the
  // held frame directly; later requests must be weighed against that id.
  for (uint32_t& word : m_currentAnims) word = heldAnimation;
}

static void DeathFinished(CGUnit_C& unit) {
  // The flag lets the sparkle and the time of death be handled once, even if a death animation
  // completes again.
  if (!(unit.m_unitStateFlags & UNITSTATE_DEATH_ANIM_FINISHED)) {
    unit.ShowLootSparkle(false);
    unit.m_unitStateFlags |= UNITSTATE_DEATH_ANIM_FINISHED;
    unit.m_deathTime = MovementNow();
  }
  UnitModelRef ref(unit);
  if (unit.m_move.m_flags & MOVEFLAG_SWIMMING) {
    if (UnitModelHasAnimation(ref.Get(), ANIM_DROWNED)) unit.PlayAnimation(ANIM_DROWNED);
    return;
  }
  if (UnitModelHasAnimation(ref.Get(), ANIM_DEAD)) {
    unit.PlayAnimation(ANIM_DEAD);
  } else {
    // The completed bones' words were already put back to ANIM_STAND. Without a pose to play, they
    // are marked as dying again, so the body does not pass for a standing one. This holds after
    // ANIM_DROWN too.
    for (uint32_t& word : unit.m_currentAnims) word = ANIM_DEATH;
  }
}

// A load animation finished: its hold loop follows, in the channel word too.
static void LoadFinished(CGUnit_C& unit, uint32_t load, uint32_t hold) {
  // The channel word moves on only while it still names this load; if it holds another id it is
  // left alone.
  if (unit.m_channelAnim == int32_t(load)) unit.m_channelAnim = int32_t(hold);
  unit.PlayAnimation(hold);
}

// The completion table; false for an id without a row.
static bool RunCompletion(CGUnit_C& unit, uint32_t animation, uint32_t bones) {
  // Returning true keeps OnAnimationComplete from starting the base animation, even where nothing
  // is played here, as for the sheath ids and ANIM_LOOT.
  switch (animation) {
    case ANIM_DEATH:
    case ANIM_DROWN: DeathFinished(unit); return true;
    case ANIM_JUMP_START: unit.PlayAnimation(ANIM_JUMP); return true;
    case ANIM_LOOT:
      if (unit.m_obj[UNIT_FIELD_FLAGS] & 0x400)
        for (uint32_t i = 0; i < 4; ++i)
          if (bones & (1u << i)) unit.m_currentAnims[i] = ANIM_LOOT;
      return true;
    case ANIM_SHEATH:
    case ANIM_HIP_SHEATH: return true;
    case ANIM_MOUNT: unit.OnMountAnimFinished(); return true;
    case ANIM_HOLD_BOW:
    case ANIM_HOLD_RIFLE:
    case ANIM_HOLD_THROWN: unit.PlayAnimation(animation); return true;
    case ANIM_SIT_GROUND_DOWN:
    case ANIM_SIT_GROUND_UP:
    case ANIM_SLEEP_DOWN:
    case ANIM_SLEEP_UP:
    case ANIM_KNEEL_START:
    case ANIM_KNEEL_END: unit.OnStandAnimFinished(animation); return true;
    case ANIM_LOAD_BOW: LoadFinished(unit, ANIM_LOAD_BOW, ANIM_HOLD_BOW); return true;
    case ANIM_LOAD_RIFLE: LoadFinished(unit, ANIM_LOAD_RIFLE, ANIM_HOLD_RIFLE); return true;
    case ANIM_LOAD_THROWN: LoadFinished(unit, ANIM_LOAD_THROWN, ANIM_HOLD_THROWN); return true;
    default: return false;
  }
}

void CGUnit_C::OnAnimationComplete(uint32_t animation) {
  uint32_t bones = GetAnimationBones(animation);
  // No bone holds this id any more. On foot the report is out of date and ignored; on a mounted
  // unit it is taken as the mount's, which repeats a looping animation or returns to the base one.
  if (!bones) {
    if (!IsMounted(*this)) return;
    if (UnitModelIsNonLooping(m_model, animation))
      UpdateBaseAnimation();
    else
      UnitModelPlay(*this, m_model, animation);
    if (IsActivePlayer() && (m_obj[UNIT_FIELD_FLAGS] & 0x100000) && animation == ANIM_FLY) {
      static NQuorrel::CRandom s_random;
      uint32_t roll = NQuorrel::CRandom::Roll(100, s_random);
      if (roll <= 45) PlayUnitSound(0, 1, roll);
    }
    return;
  }
  // The bones are freed before anything else is asked for; otherwise the finished animation's
  // priority would still hold off its own successor.
  for (uint32_t i = 0; i < 4; ++i)
    if (bones & (1u << i)) m_currentAnims[i] = ANIM_STAND;
  bool resynced = ResyncCompletedBones(animation, bones);
  // A dead unit gets no base animation here, so its last pose is not replaced by a stand.
  if (!RunCompletion(*this, animation, bones) && int32_t(m_obj[UNIT_FIELD_HEALTH]) > 0) UpdateBaseAnimation();
  if (resynced) UpdateSheathByAnim();
  int32_t channel = GetChannelAnimation();
  if (channel >= 0) PlayAnimation(uint32_t(channel));
  if (m_queuedAnim >= 0) {
    uint32_t queued = uint32_t(m_queuedAnim);
    // The slot is emptied before the replay, because the request may be queued again; clearing it
    // afterwards would lose it.
    m_queuedAnim = -1;
    PlayAnimation(queued);
  }
}

static uint32_t MovingAnimation(const CGUnit_C& unit, HMODEL model) {
  const CMovement& m = unit.m_move;
  // The order decides: stealth beats flying, and flying beats walk mode.
  if ((unit.m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0x2) return ANIM_STEALTH_WALK;
  if (m.IsSplineFlyer()) return ANIM_FLY;
  if (m.m_flags & MOVEFLAG_WALK_MODE) return ANIM_WALK;
  // The fallback table has no row for ANIM_SPRINT, so the model must be asked first. At speed 12.0
  // such a model sprints, at 11.9 it runs.
  if (!IsMounted(unit) && UnitModelHasAnimation(model, ANIM_SPRINT) && m.m_currentSpeed >= 12.0f) return ANIM_SPRINT;
  return ANIM_RUN;
}

// The first state that applies wins: swimming, falling, moving, then stand state, emote and plain
// standing. Health is checked only after movement, so a unit at 0 health still gets its movement
// animations.
void CGUnit_C::UpdateBaseAnimation() {
  uint32_t flags = m_move.m_flags;
  if (flags & MOVEFLAG_SWIMMING) {
    uint32_t swim = ANIM_SWIM;
    // Backward beats any strafe, and a strafe beats swimming straight on.
    if (flags & MOVEFLAG_BACKWARD)
      swim = ANIM_SWIM_BACKWARDS;
    else if (!(flags & MOVEFLAG_MASK_HORIZONTAL))
      swim = ANIM_SWIM_IDLE;
    else if (flags & MOVEFLAG_STRAFE_LEFT)
      swim = ANIM_SWIM_LEFT;
    else if (flags & MOVEFLAG_STRAFE_RIGHT)
      swim = ANIM_SWIM_RIGHT;
    PlayAnimation(swim);
    return;
  }
  if (m_move.m_jumpVelocity != 0.0f || (flags & MOVEFLAG_FALLING_FAR)) {
    PlayAnimation(ANIM_FALL);
    return;
  }
  if (flags & MOVEFLAG_BACKWARD) {
    PlayAnimation(ANIM_WALK_BACKWARDS);
    return;
  }
  if (flags & MOVEFLAG_MASK_HORIZONTAL) {
    UnitModelRef ref(*this);
    PlayAnimation(MovingAnimation(*this, ref.Get()));
    return;
  }
  if (int32_t(m_obj[UNIT_FIELD_HEALTH]) <= 0) return;
  uint32_t standState = GetStandState();
  if (standState) {
    switch (standState) {
      case 1:
        // The loop must not cut off the sitting down that leads into it, nor restart itself when
        // the base is updated again. Sleeping and kneeling follow the same rule.
        if (!IsPlayingAnimation(ANIM_SIT_GROUND_DOWN) && !IsPlayingAnimation(ANIM_SIT_GROUND))
          PlayAnimation(ANIM_SIT_GROUND);
        break;
      case 3:
        if (!IsPlayingAnimation(ANIM_SLEEP_DOWN) && !IsPlayingAnimation(ANIM_SLEEP)) PlayAnimation(ANIM_SLEEP);
        break;
      case 4:
      case 5:
      // The three chair ids are consecutive: state 5 gives 102 + 5 - 4 = 103, ANIM_SIT_CHAIR_MED.
      case 6: PlayAnimation(ANIM_SIT_CHAIR_LOW + standState - 4); break;
      case 7: PlayDeadPose(); break;
      case 8:
        if (!IsPlayingAnimation(ANIM_KNEEL_START) && !IsPlayingAnimation(ANIM_KNEEL_LOOP))
          PlayAnimation(ANIM_KNEEL_LOOP);
        break;
      default:
        // A state the server invented has no animation: the unit keeps what it plays.
        break;
    }
    return;
  }
  uint32_t emote = m_obj[UNIT_NPC_EMOTESTATE];
  // A mounted unit, or an emote id without a record, falls through to the plain stand.
  const EmotesRec* emoteRec = emote && !IsMounted(*this) ? g_emotesDB.GetRecord(int32_t(emote)) : nullptr;
  if (emoteRec) {
    PlayAnimation(uint32_t(emoteRec->m_col1));
    return;
  }
  PlayAnimation(((m_obj[UNIT_FIELD_BYTES_1] >> 24) & 0x2) ? ANIM_STEALTH_STAND : ANIM_STAND);
}
