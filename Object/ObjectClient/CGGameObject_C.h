// CGGameObject_C: the client's game objects (doors, chests, chairs, signs, traps,
// lifts, ships ...). The object mirrors the game-object words, fetches its server
// record from the record cache by entry id and hands everything that differs
// between kinds to the type behaviour chosen at construction (GameObjectTypes.h).
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "CGObject_C.h"
#include "GameObjectTypes.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"

struct GameObjectStats_C;

// Game-object words, counted from the first word after the 6 object words.
#define GAMEOBJECT_WORD_DISPLAYID 0u
#define GAMEOBJECT_WORD_FLAGS 1u
#define GAMEOBJECT_WORD_ROTATION 2u
#define GAMEOBJECT_WORD_STATE 6u
#define GAMEOBJECT_WORD_TIMESTAMP 7u
#define GAMEOBJECT_WORD_POS_X 8u
#define GAMEOBJECT_WORD_FACING 11u
#define GAMEOBJECT_WORD_DYN_FLAGS 12u
#define GAMEOBJECT_WORD_FACTION 13u
#define GAMEOBJECT_WORD_TYPE_ID 14u
#define GAMEOBJECT_WORD_LEVEL 15u
#define GAMEOBJECT_NUM_WORDS 16u

// GAMEOBJECT_FLAGS.
#define GO_FLAG_IN_USE 0x1u
#define GO_FLAG_LOCKED 0x2u
#define GO_FLAG_INTERACT_COND 0x4u
#define GO_FLAG_TRANSPORT 0x8u
#define GO_FLAG_NOT_SELECTABLE 0x10u

struct LockRec;

class CGGameObject_C : public CGObject_C {
public:
  CGGameObject_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  ~CGGameObject_C() override;

  void Disable() override;
  void Reenable() override;
  void PostReenable() override;
  NQuorrel::C3Vector GetPosition() const override;
  bool GetPositionOut(NQuorrel::C3Vector* out) const override;
  float GetFacing() const override;
  const char* GetModelFileName() const override;
  bool CheckModelLoaded() override;
  void GetWorldMatrix(NQuorrel::C44Matrix* out) const override;
  bool WantsRenderRecord() const override;
  bool WantsPickRecord(uint32_t queryFlags) const override;
  bool IsSelectable() const override;
  bool HasTooltipAnchor() const override;
  void Use() override;
  NQuorrel::C44Matrix GetLocalMatrix() const override { return m_worldMatrix; }
  void OnRendered() override;
  const char* GetName() const override;
  uint32_t GetPageTextID() const override;
  void OnCreated(uint32_t time, const CMovementInit& init) override;
  virtual NQuorrel::C3Vector GetVelocity() const;
  virtual bool IsPointInside(const NQuorrel::C3Vector& point) const;

  // A game-object word.
  uint32_t Word(uint32_t word) const { return m_gameObj[word]; }
  float WordFloat(uint32_t word) const;
  uint32_t GetObjectType() const { return m_gameObj[GAMEOBJECT_WORD_TYPE_ID]; }
  uint32_t GetState() const { return m_gameObj[GAMEOBJECT_WORD_STATE]; }
  // GAMEOBJECT_FLAGS bit 0x8: movers may ride it.
  bool IsTransport() const { return m_gameObj[GAMEOBJECT_WORD_FLAGS] & GO_FLAG_TRANSPORT; }
  bool HasStats() const { return m_stats != nullptr; }
  // Data word index of the record (0 beyond the ten words or without a record).
  uint32_t GetStatsData(uint32_t index) const;
  // The value of a property of the object's type (0 when the type lacks it).
  uint32_t GetPropertyValue(uint32_t propId) const;
  uint32_t GetPageLanguage() const;
  uint32_t GetPageMaterial() const;
  const char* GetTypeName() const;
  // The model of the display row; null for display 0, "NoName" for a missing row.
  const char* GetDisplayModelName() const;
  // The level of the object's faction toward a unit (3 without a faction).
  int32_t GetReaction(uint64_t unit) const;
  void SetStats(GameObjectStats_C* stats);
  void UpdateWorldMatrix();
  // Request index 0..6: none, spawn, custom animations 0..3, despawn.
  void PlayCustomAnim(uint32_t request);
  // The world's object of the map-object kinds (sequence names for its animations).
  void* AddToWorld(uint64_t guid, const char* const* sequenceNames, uint32_t sequenceCount);
  // The world frame's per-frame step (time: the frame's tick count): the behaviour's
  // frame, then the map entity's.
  void UpdateWorldEntity(uint32_t time);
  int32_t GetCursor() const;
  bool CanUse() const;
  bool CanUseNow() const;
  const char* GetStatusString() const;
  void OnInteractionEnd();

  // Locks: the Lock row of property open, whether a slot's action applies now,
  // whether the active player lacks a key or a skilled enough spell (every out may
  // be null), and whether a spell opens the lock.
  const LockRec* GetLockRecord() const;
  bool IsLockActionApplicable(uint32_t action) const;
  bool IsLockedForPlayer(uint32_t* spell, int32_t* points, int32_t* required, uint64_t* keyItem, uint32_t* slot) const;
  bool CanSpellOpenLock(uint32_t spell, uint64_t item) const;

  uint32_t* m_gameObj = nullptr;       // the game-object words of the block
  uint32_t* m_gameObjSaved = nullptr;  // their mirror
  // Membership in the transports moved before every movement pass.
  TSLink<CGGameObject_C> m_transportLink;
  CGGameObject_C_TypeBase* m_baseObj = nullptr;
  GameObjectStats_C* m_stats = nullptr;  // owned by the record cache
  NQuorrel::C44Matrix m_worldMatrix;
  NQuorrel::CAaBox m_worldBounds;
  // The create block's time value kept as an offset from the message time: the
  // tick count plus it is the object's synced time.
  uint32_t m_timeOffset = 0;
  uint32_t m_pendingAnim = 0;
  uint32_t m_collidable = 0;
};

// The game-object messages and the state change handler, registered on entering
// the world and cleared on leaving it.
void GameObjectInitialize();
void GameObjectShutdown();
// The state change handler alone (a new manager after a transfer needs it again).
void GameObjectRegisterFieldHandlers();
// The model file of a game object's data block: none for display 0 and for the
// map-object types, "NoName" for a display without a row.
const char* GameObjectModelFileName(const uint32_t* data);
// The record cache's callback (the object's GUID is the user value).
void GameObjectOnStatsReceived(int32_t entry, uint64_t guid);
