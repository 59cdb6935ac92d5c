// The type behaviours of game objects: one per object, chosen by GAMEOBJECT_TYPE_ID
// when the object is constructed and deleted with it. TypeBase holds the defaults
// and the use and lock rules; TypeAnimated adds the animation-state machine of
// doors, chests and the other animated kinds. Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

class CGGameObject_C;

// Game errors of the use rules.
#define GAMEERR_PLAYER_DEAD 116u
#define GAMEERR_CHEST_IN_USE 210u
#define GAMEERR_USE_CANT_OPEN 211u
#define GAMEERR_USE_LOCKED 212u
#define GAMEERR_DOOR_LOCKED 213u
#define GAMEERR_BUTTON_LOCKED 214u
#define GAMEERR_USE_LOCKED_WITH_ITEM_S 215u
#define GAMEERR_USE_LOCKED_WITH_SPELL_S 216u
#define GAMEERR_USE_LOCKED_WITH_SPELL_KNOWN_SI 217u
#define GAMEERR_USE_TOO_FAR 218u
#define GAMEERR_USE_OBJECT_MOVING 220u
#define GAMEERR_USE_DESTROYED 222u
#define GAMEERR_USE_CANT_IMMUNE 345u

// Cursor ids.
#define GAMEOBJ_CURSOR_INTERACT 4
#define GAMEOBJ_CURSOR_INSPECT 6
#define GAMEOBJ_CURSOR_MAIL 14
#define GAMEOBJ_CURSOR_UNABLE_INTERACT 19
#define GAMEOBJ_CURSOR_UNABLE_INSPECT 21
#define GAMEOBJ_CURSOR_UNABLE_MAIL 29
#define GAMEOBJ_CURSOR_NONE 31

#define GAMEOBJ_NUM_ANIM_STATES 13u
#define MAX_CHAIR_SLOTS 5u

class CGGameObject_C_TypeBase {
public:
  explicit CGGameObject_C_TypeBase(CGGameObject_C* owner);
  virtual ~CGGameObject_C_TypeBase() = default;

  // In slot order.
  virtual bool UsesModelBounds() const { return true; }
  virtual bool IsSelectable() const { return CanUse(); }
  virtual int32_t GetCursor() const;
  virtual bool CanUse() const;
  // Either out may be null.
  virtual bool CanUseNow(uint32_t* error, float* range) const;
  virtual bool Use(uint64_t user);
  virtual void OnStateChanged(uint32_t /*oldState*/, uint32_t /*newState*/) {}
  virtual void OnModelEvent(const char* /*event*/, const NQuorrel::C3Vector& /*position*/) {}
  virtual void OnAnimDone() {}
  virtual void PlayCustomAnim(int32_t /*animState*/) {}
  virtual const char* GetStatusString() const { return ""; }
  virtual NQuorrel::C3Vector GetPosition() const;
  virtual float GetFacing() const;
  virtual void AddPassenger(uint64_t /*mover*/) {}
  virtual NQuorrel::C3Vector GetVelocity() const { return NQuorrel::C3Vector(0.0f, 0.0f, 0.0f); }
  virtual bool IsPointInside(const NQuorrel::C3Vector& /*point*/) const { return false; }
  virtual void* GetWorldObject() const { return nullptr; }
  virtual void OnStatsReady() {}
  virtual void OnReenable() {}
  virtual void OnDisable() {}
  virtual void OnPostReenable() {}
  // The transport list's step before every movement pass.
  virtual void Update(uint32_t /*time*/, float /*seconds*/) {}
  virtual void OnModelLoaded() {}
  virtual void OnFrame(uint32_t /*time*/) {}
  virtual void OnInteractionStart() {}
  virtual void OnInteractionEnd() {}

  CGGameObject_C* m_owner;
  uint32_t m_lockedError = GAMEERR_USE_LOCKED;
  float m_useRange = 5.0f;
};

class CGGameObject_C_TypeAnimated : public CGGameObject_C_TypeBase {
public:
  explicit CGGameObject_C_TypeAnimated(CGGameObject_C* owner) : CGGameObject_C_TypeBase(owner) {}
  ~CGGameObject_C_TypeAnimated() override;

  void OnStateChanged(uint32_t oldState, uint32_t newState) override;
  void OnModelEvent(const char* event, const NQuorrel::C3Vector& position) override;
  void OnAnimDone() override;
  void PlayCustomAnim(int32_t animState) override;
  const char* GetStatusString() const override;
  void OnStatsReady() override;
  void OnDisable() override;
  void OnModelLoaded() override;
  void OnFrame(uint32_t time) override;
  virtual void SetAnimState(uint32_t state);

  // Whether something started playing.
  bool UpdateAnimation();
  void StopLoopingSound();
  void UnlockOwner();
  // The rest state of a GAMEOBJECT_STATE; the current state for any other value.
  uint32_t RestState(uint32_t objectState) const;

  uint32_t m_animState = 0;
  uint8_t m_useFallback[GAMEOBJ_NUM_ANIM_STATES] = {};
  uint32_t m_soundEmitter = 0;
  uint32_t m_soundId = 0;  // the sound the emitter loops
  uint32_t m_animMask = 0;
};

// The behaviour of a type id, allocated for the owner; the shared null behaviour
// (never deleted: see GameObjectIsNullBehaviour) for a type without a class.
CGGameObject_C_TypeBase* GameObjectCreateBehaviour(CGGameObject_C* owner, uint32_t typeId);
bool GameObjectIsNullBehaviour(const CGGameObject_C_TypeBase* behaviour);
void GameObjectDeleteBehaviour(CGGameObject_C_TypeBase* behaviour);
