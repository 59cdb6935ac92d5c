/*
 * Runs the shared animation machine of game objects, turns model events into sounds and camera
 * shakes, and creates and deletes the behaviour for a type. A server state enters through
 * OnStateChanged, which picks one of thirteen animation states; SetAnimState stores it and
 * UpdateAnimation plays it, borrowing another state's animation where the model lacks one.
 * OnAnimDone then moves a transition on to its rest state or repeats the rest state. OnModelLoaded
 * must have filled the animation mask before anything can play, and states set earlier are only
 * remembered. A custom animation locks the object until it is done.
 */
#include "GameObjectTypes.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "CGGameObject_C.h"
#include "DBClient.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameObjectTypeClasses.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "SErr.h"
#include "SMem.h"

using NQuorrel::C3Vector;

namespace {

// How one animation state is played. The flags matter only for models that lack the state's own
// animation.
struct ANIMSTATEINFO {
  uint32_t animation;
  // Borrowed animation runs at speed -1, so an opening can serve as a closing.
  uint8_t reverse;
  // Borrowed sequence also has its sequence state set to 0x7FFFFFFF, the largest signed 32-bit
  // value.
  uint8_t hold;
  // No substitute is looked for: UpdateAnimation fails and SetAnimState goes to the rest state.
  uint8_t optional;
};

// Indexed by animation state. Rows 1, 3, 4, 6 and 7 are not optional; they borrow from row 2 or
// row 5.
const ANIMSTATEINFO s_stateAnimInfo[GAMEOBJ_NUM_ANIM_STATES] = {
    {1, 0, 0, 1}, {2, 1, 0, 0}, {3, 0, 0, 1},  {4, 0, 1, 0},  {5, 1, 1, 0},  {6, 0, 0, 1},  {7, 0, 1, 0},
    {8, 1, 1, 0}, {9, 0, 0, 1}, {10, 0, 0, 1}, {11, 0, 0, 1}, {12, 0, 0, 1}, {13, 0, 0, 1},
};

const char* const s_statusString[GAMEOBJ_NUM_ANIM_STATES] = {
    "Closed",  "Opening", "Open",  "Closing", "Custom0", "Custom1", "Custom2",
    "Custom3", "Despawn", nullptr, nullptr,   nullptr,   nullptr,
};

bool HasAnimation(HMODEL model, uint32_t animation) { return model && ObjectModelHasAnimation(model, animation); }

void PlayModelAnimation(const CGGameObject_C* owner, uint32_t animation) {
  if (owner->m_model) ObjectModelSetSequence(owner->m_model, animation, 0);
}

// Children too: the object's attached models keep its pace.
void SetAnimationSpeed(HMODEL model, float speed) { ObjectModelSetAnimationSpeed(model, speed, true); }

uint32_t ParseUnsigned(const char* text) { return uint32_t(strtoul(text, nullptr, 10)); }

// The shared behaviour of types without a class.
class CGGameObject_C_Type_Null : public CGGameObject_C_TypeBase {
public:
  // There is no owner, so the position and facing readers, which would go through m_owner in the
  // base, are overridden.
  CGGameObject_C_Type_Null() : CGGameObject_C_TypeBase(nullptr) {}
  bool CanUse() const override { return false; }
  bool CanUseNow(uint32_t*, float*) const override { return false; }
  const char* GetStatusString() const override { return "Unknown Object Type"; }
  C3Vector GetPosition() const override { return C3Vector(0, 0, 0); }
  float GetFacing() const override { return 0.0f; }
};

// One instance serves every object of an unhandled type, so it must hold no state of a single
// object.
CGGameObject_C_Type_Null s_nullBehaviour;

}  // namespace

CGGameObject_C_TypeBase::CGGameObject_C_TypeBase(CGGameObject_C* owner) : m_owner(owner) {}

C3Vector CGGameObject_C_TypeBase::GetPosition() const {
  return C3Vector(m_owner->WordFloat(GAMEOBJECT_WORD_POS_X), m_owner->WordFloat(GAMEOBJECT_WORD_POS_X + 1),
                  m_owner->WordFloat(GAMEOBJECT_WORD_POS_X + 2));
}

float CGGameObject_C_TypeBase::GetFacing() const { return m_owner->WordFloat(GAMEOBJECT_WORD_FACING); }

// The animation machine.

CGGameObject_C_TypeAnimated::~CGGameObject_C_TypeAnimated() { StopLoopingSound(); }

// An emitter of 0 means no loop. It is cleared even without a remove hook, so calling this twice
// does nothing more.
void CGGameObject_C_TypeAnimated::StopLoopingSound() {
  if (!m_soundEmitter) return;
  if (GameObjectClientHooks().soundRemoveEmitter) GameObjectClientHooks().soundRemoveEmitter(m_soundEmitter);
  m_soundEmitter = 0;
}

// Object state 0 rests in 3, 1 in 1 and 2 in 6; any other value keeps the current animation state.
uint32_t CGGameObject_C_TypeAnimated::RestState(uint32_t objectState) const {
  switch (objectState) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 6;
    default: return m_animState;
  }
}

// A change between 1 and another state plays a transition: 1 to 0 gives 2, 0 to 1 gives 4, 1 to 2
// gives 5, 2 to 1 gives 7. Everything else goes straight to the rest state, as 0 to 2 gives 6. The
// loop is stopped even when the new state is unknown and the animation stays.
void CGGameObject_C_TypeAnimated::OnStateChanged(uint32_t oldState, uint32_t newState) {
  StopLoopingSound();
  uint32_t state;
  switch (newState) {
    case 0: state = oldState == 1 ? 2 : 3; break;
    case 1: state = oldState == 0 ? 4 : oldState == 2 ? 7 : 1; break;
    case 2: state = oldState == 1 ? 5 : 6; break;
    default: return;
  }
  SetAnimState(state);
}

void CGGameObject_C_TypeAnimated::SetAnimState(uint32_t state) {
  BRASK_VALIDATE(state < GAMEOBJ_NUM_ANIM_STATES, "newState < (sizeof(s_stateAnimInfo) / sizeof(s_stateAnimInfo[0]))");
  m_animState = state;
  // Until the model is loaded the state is only stored; OnModelLoaded applies it.
  if (!m_owner->m_model || !m_owner->IsModelLoaded()) return;
  if (UpdateAnimation()) return;
  // Assigned directly instead of calling SetAnimState again, which would recurse without end on a
  // model that cannot play the rest state either.
  m_animState = RestState(m_owner->GetState());
  UpdateAnimation();
}

// Returns false only when the state has neither its own animation nor a fallback; SetAnimState
// then picks the rest state.
bool CGGameObject_C_TypeAnimated::UpdateAnimation() {
  HMODEL model = m_owner->m_model;
  BRASK_VALIDATE(model, "model");
  const ANIMSTATEINFO& info = s_stateAnimInfo[m_animState];
  if (m_useFallback[m_animState]) {
    // States below 5 borrow from 2, the others from 5. A model without state 4 plays state 2's
    // animation 3 backwards; if state 2 is missing as well, animation 0 runs at normal speed.
    uint32_t borrowed = m_animState < 5 ? 2 : 5;
    uint32_t animation = (m_animMask & (1u << borrowed)) ? s_stateAnimInfo[borrowed].animation : 0;
    PlayModelAnimation(m_owner, animation);
    if (!animation) {
      SetAnimationSpeed(model, 1.0f);
      return true;
    }
    SetAnimationSpeed(model, info.reverse ? -1.0f : 1.0f);
    if (info.hold) ObjectModelSetSequenceState(model, animation, 0x7FFFFFFF, false);
    return true;
  }
  if (!(m_animMask & (1u << m_animState))) return false;
  PlayModelAnimation(m_owner, info.animation);
  // An earlier fallback may have left the speed at -1.
  SetAnimationSpeed(model, 1.0f);
  return true;
}

void CGGameObject_C_TypeAnimated::OnStatsReady() {
  uint32_t state = m_owner->GetState();
  // Equal old and new states select the rest state, so an object that has just appeared plays no
  // transition.
  OnStateChanged(state, state);
}

// Bit s of the mask means the model has state s's own animation. A missing one is marked for
// fallback unless its row is optional.
void CGGameObject_C_TypeAnimated::OnModelLoaded() {
  for (uint32_t s = 0; s < GAMEOBJ_NUM_ANIM_STATES; ++s) {
    if (HasAnimation(m_owner->m_model, s_stateAnimInfo[s].animation)) {
      m_animMask |= 1u << s;
      m_useFallback[s] = 0;
    } else {
      m_useFallback[s] = !s_stateAnimInfo[s].optional;
    }
  }
  // Plays the state that was stored while the model was still loading.
  SetAnimState(m_animState);
}

// A server state outside 0..2 leaves the machine in state 0 without a spawn
// animation having locked the object: only a lock taken is given back.
void CGGameObject_C_TypeAnimated::UnlockOwner() {
  if (m_owner->IsObjectLocked()) ClntObjMgrUnlockObject(m_owner->GetGUID());
}

void CGGameObject_C_TypeAnimated::OnAnimDone() {
  switch (m_animState) {
    case 0:
    case 8:
    case 9:
    case 10:
    case 11:
      // An object waiting for release is not put back into a rest state, but its lock is still
      // given back below.
      if (!m_owner->IsReleasePending()) {
        uint32_t state = m_owner->GetState();
        OnStateChanged(state, state);
      }
      UnlockOwner();
      break;
    case 1:
    case 3:
      // A rest state borrowing from state 2 keeps the pose it has; replaying would start the
      // borrowed movement again.
      if (m_useFallback[m_animState] && (m_animMask & (1u << 2))) break;
      UpdateAnimation();
      break;
    // Transitions end in their rest state: 2 in 3, 4 and 7 in 1, 5 in 6. The call is virtual, so a
    // door updates its collision here too.
    case 2: SetAnimState(3); break;
    case 4:
    case 7: SetAnimState(1); break;
    case 5: SetAnimState(6); break;
    case 6:
      if (m_useFallback[6] && (m_animMask & (1u << 5))) break;
      UpdateAnimation();
      break;
    // Only the lock is released: no rest state follows, so the object does not reappear in its
    // normal pose.
    case 12: UnlockOwner(); break;
    default: break;
  }
}

void CGGameObject_C_TypeAnimated::PlayCustomAnim(int32_t animState) {
  // The range test must come before the shift, which is undefined for a negative count. States
  // without their own animation are refused, fallback or not, so no lock is taken for them.
  if (animState < 0 || animState >= int32_t(GAMEOBJ_NUM_ANIM_STATES) || !(m_animMask & (1u << animState))) return;
  SetAnimState(uint32_t(animState));
  // Keeps the object until OnAnimDone reaches UnlockOwner.
  ClntObjMgrLockObject(m_owner->GetGUID());
}

const char* CGGameObject_C_TypeAnimated::GetStatusString() const {
  BRASK_VALIDATE(m_animState < GAMEOBJ_NUM_ANIM_STATES, "s_statusString");
  return s_statusString[m_animState];
}

void CGGameObject_C_TypeAnimated::OnDisable() { StopLoopingSound(); }

// The emitter keeps the position it was given, so a running loop is moved along with the object on
// every frame.
void CGGameObject_C_TypeAnimated::OnFrame(uint32_t) {
  if (m_soundEmitter && GameObjectClientHooks().soundMoveEmitter)
    GameObjectClientHooks().soundMoveEmitter(m_soundEmitter, GetPosition());
}

void CGGameObject_C_TypeAnimated::OnModelEvent(const char* event, const C3Vector& position) {
  BRASK_VALIDATE(m_owner, "m_owner");
  // At least four characters make event + 4 a valid pointer, at worst to the terminator.
  if (!event || strlen(event) < 4) return;
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  const char* parameter = event + 4;
  int32_t slot = -1;
  // "$GO0".."$GO5" select sound slots 0 to 5 and "$GC0".."$GC3" slots 6 to 9: "$GC1" gives slot 7
  // of the display record.
  if (!strncmp(event, "$GO", 3) && event[3] >= '0' && event[3] <= '5') slot = event[3] - '0';
  if (!strncmp(event, "$GC", 3) && event[3] >= '0' && event[3] <= '3') slot = 6 + event[3] - '0';
  if (slot >= 0) {
    const GameObjectDisplayInfoRec* row =
        g_gameObjectDisplayInfoDB.GetRecord(int32_t(m_owner->Word(GAMEOBJECT_WORD_DISPLAYID)));
    bool looping = false;
    if (!row || !hooks.soundEntryGetLooping) return;
    uint32_t sound = uint32_t(row->m_col2[slot]);
    if (!hooks.soundEntryGetLooping(sound, &looping)) return;
    if (!looping) {
      if (hooks.play3DSound) hooks.play3DSound(sound, position);
      return;
    }
    // The running loop is kept when it already plays this sound.
    if (m_soundEmitter && m_soundId == sound) return;
    StopLoopingSound();
    if (hooks.soundAddEmitter) m_soundEmitter = hooks.soundAddEmitter(sound, position);
    m_soundId = sound;
    return;
  }
  if (!strncmp(event, "$SND", 4)) {
    // Unlike "$DSO", a "$SND" with nothing after it stays silent.
    if (*parameter && hooks.play3DSound) hooks.play3DSound(ParseUnsigned(parameter), position);
  } else if (!strncmp(event, "$DSO", 4)) {
    if (hooks.play3DSound) hooks.play3DSound(ParseUnsigned(parameter), position);
  } else if (!strncmp(event, "$DSL", 4)) {
    // Any running loop is kept, whichever sound it plays. The id is stored so that a later "$GO"
    // or "$GC" event for the same sound leaves the loop alone.
    if (!m_soundEmitter && hooks.soundAddEmitter) {
      m_soundId = ParseUnsigned(parameter);
      m_soundEmitter = hooks.soundAddEmitter(m_soundId, position);
    }
  } else if (!strncmp(event, "$SHK", 4)) {
    if (hooks.cameraShake) hooks.cameraShake(int32_t(strtol(parameter, nullptr, 10)), position);
  }
}

// Creation.

template <class T>
static CGGameObject_C_TypeBase* New(CGGameObject_C* owner) {
  // Storm memory with placement new: it must go back through GameObjectDeleteBehaviour, not
  // through delete.
  void* memory = SMemAlloc(sizeof(T), __FILE__, __LINE__);
  return new (memory) T(owner);
}

// An unknown type gets the shared null behaviour, which the caller does not own but may still pass
// to GameObjectDeleteBehaviour.
CGGameObject_C_TypeBase* GameObjectCreateBehaviour(CGGameObject_C* owner, uint32_t typeId) {
  switch (typeId) {
    case GAMEOBJECT_TYPE_DOOR: return New<CGGameObject_C_Type_Door>(owner);
    case GAMEOBJECT_TYPE_BUTTON: return New<CGGameObject_C_Type_Button>(owner);
    case GAMEOBJECT_TYPE_QUESTGIVER: return New<CGGameObject_C_Type_QuestGiver>(owner);
    case GAMEOBJECT_TYPE_CHEST: return New<CGGameObject_C_Type_Chest>(owner);
    case GAMEOBJECT_TYPE_BINDER: return New<CGGameObject_C_Type_Binder>(owner);
    case GAMEOBJECT_TYPE_GENERIC: return New<CGGameObject_C_Type_Generic>(owner);
    case GAMEOBJECT_TYPE_TRAP: return New<CGGameObject_C_Type_Trap>(owner);
    case GAMEOBJECT_TYPE_CHAIR: return New<CGGameObject_C_Type_Chair>(owner);
    case GAMEOBJECT_TYPE_SPELL_FOCUS: return New<CGGameObject_C_Type_SpellFocus>(owner);
    case GAMEOBJECT_TYPE_TEXT: return New<CGGameObject_C_Type_Text>(owner);
    case GAMEOBJECT_TYPE_GOOBER: return New<CGGameObject_C_Type_Goober>(owner);
    case GAMEOBJECT_TYPE_AREADAMAGE: return New<CGGameObject_C_Type_AreaDamage>(owner);
    case GAMEOBJECT_TYPE_CAMERA: return New<CGGameObject_C_Type_Camera>(owner);
    case GAMEOBJECT_TYPE_TRANSPORT:
    case GAMEOBJECT_TYPE_MAP_OBJECT:
    case GAMEOBJECT_TYPE_MO_TRANSPORT: return GameObjectCreateMapObjBehaviour(owner, typeId);
    case GAMEOBJECT_TYPE_DUEL_ARBITER: return New<CGGameObject_C_Type_DuelArbiter>(owner);
    case GAMEOBJECT_TYPE_FISHINGNODE: return New<CGGameObject_C_Type_FishingNode>(owner);
    case GAMEOBJECT_TYPE_RITUAL: return New<CGGameObject_C_Type_Ritual>(owner);
    case GAMEOBJECT_TYPE_MAILBOX: return New<CGGameObject_C_Type_Mailbox>(owner);
    case GAMEOBJECT_TYPE_AUCTIONHOUSE: return New<CGGameObject_C_Type_AuctionHouse>(owner);
    default: return &s_nullBehaviour;
  }
}

bool GameObjectIsNullBehaviour(const CGGameObject_C_TypeBase* behaviour) { return behaviour == &s_nullBehaviour; }

void GameObjectDeleteBehaviour(CGGameObject_C_TypeBase* behaviour) {
  // The shared null behaviour is static and must not reach SMemFree.
  if (!behaviour || GameObjectIsNullBehaviour(behaviour)) return;
  // The destructor is virtual, so an animated type stops its looping sound before the memory is
  // freed.
  behaviour->~CGGameObject_C_TypeBase();
  SMemFree(behaviour, __FILE__, __LINE__);
}
