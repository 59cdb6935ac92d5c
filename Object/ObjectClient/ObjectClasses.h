// The client object classes built on CGObject_C, one per type id 1..7. Units (and
// players) carry their movement state and combat record; items, containers, game
// objects, dynamic objects and corpses have headers of their own.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CGContainer_C.h"
#include "CGCorpse_C.h"
#include "CGDynamicObject_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "CGObject_C.h"
#include "Movement.h"
#include "ObjectCombat.h"

class CDataStore;
struct ChrRacesRec;
struct CreatureDisplayInfoExtraRec;
struct CreatureDisplayInfoRec;
struct CreatureModelDataRec;
struct CreatureSoundDataRec;
struct ItemDisplayInfoRec;
struct UnitBloodLevelsRec;

class CGUnit_C : public CGObject_C {
public:
  // The movement state is built from the create block's movement information.
  CGUnit_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  ~CGUnit_C() override;

  void Disable() override;
  void Reenable() override;
  void PostReenable() override;
  // World position and facing (a transport's frame turned into the world's).
  NQuorrel::C3Vector GetPosition() const override { return MovementTransformToWorld(m_move, m_move.m_position); }
  float GetFacing() const override { return MovementFacingToWorld(m_move, m_move.m_facing); }
  bool GetPositionOut(NQuorrel::C3Vector* out) const override;
  // The ground's or the banking flyer's up vector.
  NQuorrel::C3Vector GetUpVector() const override { return m_move.m_up; }
  // The model file of the display id's model data; "NoName" (with a system
  // message) when a record is missing.
  const char* GetModelFileName() const override;
  // 0xAARRGGBB by control, reaction and life.
  bool GetNameColor(uint32_t* out) const override;
  // A blob in the name colour around the unit, as wide as its scaled bounding radius.
  void RenderSelectionCircle() override;
  bool WantsPickRecord(uint32_t) const override { return false; }
  // Unit flag 0x2000000 makes a unit unselectable; what can be selected can be highlighted.
  bool IsSelectable() const override;
  bool CanHighlight() const override { return IsSelectable(); }
  // Unit flag 0x2 or a stealthed unit appears without fading in.
  bool ShouldFadeIn() const override;
  // Each drawn frame prunes the spell procedures (code 3).
  void OnAnimate() override;
  // A mount's jump or the server's special mount animation: MountSpecial (94).
  void OnMovementEvent() override;

  // The unit's own operations (players override the texts and the data GUID).
  virtual void GetAFKText(char* out, uint32_t chars) const;                       // 37
  virtual void GetDNDText(char* out, uint32_t chars) const;                       // 38
  virtual void GetGMText(char* out, uint32_t chars) const;                        // 39
  virtual uint64_t GetTargetGUID() const { return m_localTarget; }                // 40
  virtual uint64_t GetPlayerDataGUID() const { return 0; }                        // 41
  virtual void PlayUnitSound(uint32_t soundType, uint32_t flag, uint32_t value);  // 42: type 8 never plays
  virtual void PlayModelDataSound();                                              // 43
  virtual uint32_t GetSoundMaterial() const;                                      // 44: 0 for none
  virtual const uint32_t* GetVisibleItemData() const { return nullptr; }          // 45
  // The 8 bytes of UNIT_VIRTUAL_ITEM_INFO of a slot; false for none. While unit flag
  // 0x200000 is set one hand's weapon is hidden unless raw. Not for players (fatal).
  virtual bool GetWeaponInfo(uint32_t slot, bool raw, uint64_t* info) const;                   // 46
  virtual const ItemDisplayInfoRec* GetWeaponDisplayRecord(uint32_t slot) const;               // 47
  virtual uint32_t GetWeaponDisplayId(uint32_t slot) const;                                    // 48: 0 out of range
  virtual bool IsSelectableFor(uint32_t nameMode) const;                                       // 49
  virtual void FormatNameText() {}                                                             // 50
  virtual int32_t GetSpellSkillValue(uint32_t spell) const;                                    // 51: not for players
  virtual uint32_t GetCurrentSpellSkillInfo(uint32_t* skill, uint32_t* value) const;           // 52
  virtual uint32_t GetSpellSkillInfo(uint32_t spell, uint32_t* skill, uint32_t* value) const;  // 53
  virtual int32_t GetSpellDuration(uint32_t spell) const;                                      // 54: ms, 0 for none

  // After the first field values: display records, race, the dead pose or base
  // animation, entering view, auras and the channel visual.
  void OnCreated(uint32_t time, const CMovementInit& init) override;
  // The display, model data, sound data and blood levels records of
  // UNIT_FIELD_DISPLAYID (none while the tables are not loaded).
  void SetupDisplayInfo();
  // UNIT_FIELD_DISPLAYID changed: a new look (model data or sound data) tears the
  // model down and builds it from the new records; the same look keeps it.
  void OnDisplayChanged();
  // Below a fifth of its health, alive and bleeding: unit flag 0x8.
  void UpdateLowHealth();
  // Fades to the display's opacity, a third of it while hidden or stealthed.
  void UpdateAlpha();
  // No queued animation, every bone back to Stand.
  void ResetAnimSlots();
  // Lying dead (health 0 or less, stand state 7, or feigning with flag 0x4000):
  // Drowned in water, else Dead, or Drown/Death held where the model lacks them.
  void PlayDeadPose();
  bool IsDeadOrGhost() const;

  // The spell being cast and the fizzle timer that ends it.
  void StartCastTimer(uint32_t spell, uint32_t timeoutMs);
  void EndCastTimer(uint32_t spell, uint32_t interrupted);
  void FizzleCast(uint32_t interrupted);
  void SetCurrentSpell(uint32_t spell, bool keep);
  void DelayCastTimer(uint32_t delayMs);
  // UNIT_FIELD_HEALTH fell to 0, or rose above it again.
  void OnDeath();
  void RestoreUnit();
  // Bit 0 of UNIT_DYNAMIC_FLAGS changed (old value given), and the sparkle itself.
  void UpdateLootSparkle(uint32_t oldDynamicFlags);
  void ShowLootSparkle(bool force);

  // The locally selected target: a change is told to the server (CMSG_SET_TARGET).
  void SetTarget(uint64_t guid);
  bool IsControlledByActivePlayer() const;
  // Dead, its death animation played, past the time of death and flagged lootable.
  bool IsLootable(uint32_t now) const;

  // A create block for the existing unit: victim, and movement unless it is the
  // active player.
  void UpdateFromCreate(uint32_t time, const CMovementInit& init);
  // A movement block: the mover is re-initialised.
  void UpdateMovement(uint32_t time, const CMovementInit& init);
  bool IsActivePlayer() const;

  // Movement (UnitMovement.cpp, UnitMoveCommands.cpp): the outgoing movement
  // message at a monotonic time, the heartbeat, the server's monster path.
  // A trailing float (the speed messages) follows the movement block when given.
  void SendMoveMessage(uint32_t time, uint32_t opcode, const float* trailing = nullptr);
  bool IsActiveMover() const;
  void RestartHeartbeat();
  void SendHeartbeat(uint32_t time, bool now);
  void OnMonsterMove(CDataStore& msg, uint32_t time);
  void AddFlyerDisplayPoints(const NQuorrel::C3Vector& here);
  void StopSplineMove();
  // The liquid level under the unit is more than half its height above it.
  bool IsSubmerged() const;
  bool IsLethalFall(float height) const;
  void UpdateGroundInfo();
  // The player's movement commands; each checks the unit's state, breaks off what
  // movement interrupts and queues a movement event at time.
  void StartMove(uint32_t time, bool forward);
  void StopMove(uint32_t time);
  void StartStrafe(uint32_t time, bool left);
  void StopStrafe(uint32_t time);
  void StartTurn(uint32_t time, bool left);
  void StopTurn(uint32_t time);
  void StartPitch(uint32_t time, bool up);
  void StopPitch(uint32_t time);
  void SetFacing(uint32_t time, float facing);
  void SetWorldFacing(uint32_t time, float facing);
  void SetPitch(uint32_t time, float pitch);
  void Jump(uint32_t time);
  void StartSwim(uint32_t time);
  void StopSwim(uint32_t time);
  void SetRunSpeedEvent(uint32_t time, float speed);
  void SetSwimSpeedEvent(uint32_t time, float speed);
  void SetRunMode(uint32_t time, bool run);
  void ToggleRun(uint32_t time);
  void SendSpeedCheat(uint32_t time, uint32_t opcode, float value);
  void InterruptForMovement(bool stopAutoMove, bool keepLoot);
  void OnMovementAnimation(uint32_t opcode);
  // Auto-move tracking (UnitTracking.cpp): false when refused.
  bool StartTracking(uint64_t target, uint32_t kind);
  bool StartMoveToPoint(const NQuorrel::C3Vector& point);
  bool StartMoveIntoCastRange(uint64_t target, float range, uint32_t spell, uint64_t extra, uint32_t kind);
  bool StartMoveIntoPointCastRange(uint32_t spell, const NQuorrel::C3Vector& point, float range);
  bool StartMoveToGameObject(uint64_t object, float range);
  void StopTracking(bool face, bool noResumeDelay);
  void UpdateTracking();
  void OnTrackingArrived();
  bool IsAutoMoving() const;
  bool BeginTracking(uint32_t kind, const NQuorrel::C3Vector& destination);

  uint64_t m_guid;
  CMovement m_move;
  COMBATRECORD m_combat;
  uint64_t m_localTarget = 0;
  uint32_t m_unitStateFlags = 0;  // UNITSTATE_*
  uint32_t m_deathTime = 0;
  uint32_t m_unitFlags = 0;  // UNITFLAG_*
  const CreatureDisplayInfoRec* m_displayInfo = nullptr;
  const CreatureDisplayInfoExtraRec* m_displayInfoExtra = nullptr;
  const CreatureModelDataRec* m_modelData = nullptr;
  const CreatureSoundDataRec* m_soundData = nullptr;
  const UnitBloodLevelsRec* m_bloodRec = nullptr;
  int32_t m_raceValue = 0;
  uint32_t m_currentSpell = 0;
  uint32_t m_fizzleTimer = 0;
  uint32_t m_healthAtCreation = 0;
  uint32_t m_uiWatchCount = 0;
  float m_displayFacing = 0.0f;
  int32_t m_queuedAnim = -1;
  uint32_t m_currentAnims[4] = {};  // per animation bone: root and three upper-body bones
  int32_t m_groundTerrainType = -1;
  int32_t m_channelAnim = -1;
  uint32_t m_timedEmote = 0;
  float m_lastSentFacing = -10.0f;
  float m_lastSentPitch = 3.4028235e38f;
  float m_lastLiquidDepth = 0.0f;  // the swim check's depth of the pass before
  NQuorrel::C3Vector m_monsterMoveStart;
  TSGrowableArray<NQuorrel::C3Vector> m_pathPoints;  // the last monster path, for display
  uint32_t m_pathPointCount = 0;                     // its point count plus one
};

// m_unitFlags.
#define UNITFLAG_LOW_HEALTH 0x8u
#define UNITFLAG_RIDING 0x10u
#define UNITFLAG_LOOT_SPARKLE 0x40u
#define UNITFLAG_HIGHLIGHTED 0x400u

// m_unitStateFlags.
#define UNITSTATE_DEATH_ANIM_PLAYED 0x8u
#define UNITSTATE_DEATH_ANIM_FINISHED 0x40u

// The unit code's module flags, read by the world frame and the player code.
void UnitGlobalsSetFlagBit0(bool on);
void UnitGlobalsSetFlagBit1(bool on);
void UnitGlobalsSetFlagBit2(bool on);
uint32_t UnitGlobalsGetFlags();

class CGPlayer_C : public CGUnit_C {
public:
  CGPlayer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  // The active player's creation ends world entry.
  void OnCreated(uint32_t time, const CMovementInit& init) override;

  // Items and bags: the inventory's slots, from the equipment to the bank's bags
  // (another player shows its equipment and bag slots only).
  CGBag_C* GetBag() const override { return const_cast<CGBag_C*>(&m_bag); }
  CGBag_C m_bag;
};

// The model file name of an object of a type id from its data block, into out
// (empty for none): units ask their display records, game objects their display
// rows (none for the map-object types), area effects their spell visual and
// corpses their display or skeleton; items have none.
void ObjectModelFileNameByType(uint32_t typeId, const uint32_t* data, char* out, uint32_t chars);

// Bytes of the class of a type id 1..7 (the object itself, without its blocks).
uint32_t ObjectClassSize(uint32_t typeId);
// Constructs the class of the storage's type id in place; null for 0 or above 7.
CGObject_C* ObjectConstructClass(void* memory, const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
