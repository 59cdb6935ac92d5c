// The client object classes built on CGObject_C, one per type id 1..7. Units (and
// players) carry their movement state and combat record; items, containers, game
// objects, dynamic objects and corpses have headers of their own.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "CGContainer_C.h"
#include "CGCorpse_C.h"
#include "CGDynamicObject_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "CGObject_C.h"
#include "Movement.h"
#include "ObjectCombat.h"
#include "UnitSpellVisuals.h"

class CDataStore;
struct CharacterComponent;
struct UNITNAMEPLATE;
struct ChrRacesRec;
struct CreatureDisplayInfoExtraRec;
struct CreatureDisplayInfoRec;
struct CreatureModelDataRec;
struct CreatureStats_C;
struct CreatureSoundDataRec;
struct ItemDisplayInfoRec;
struct SkillLineAbilityRec;
struct SpellRec;
struct SpellVisualKitRec;
struct UnitBloodLevelsRec;
struct UnitBloodRec;

// m_unitFlags (the melee code's combat flag word among them).
#define UNITFLAG_FACE_VICTIM 0x1u    // keep m_combatFacing toward the last victim
#define UNITFLAG_COMBAT_RECORD 0x2u  // a hit is pending (m_pendingHit)
#define UNITFLAG_BOW_PULLED 0x4u
#define UNITFLAG_LOW_HEALTH 0x8u
#define UNITFLAG_RIDING 0x10u
#define UNITFLAG_LOOT_SPARKLE 0x40u
#define UNITFLAG_PENDING_EXPERIENCE 0x80u
#define UNITFLAG_WOUND_SOUND 0x200u  // the victim's wound sound waits for the hit
#define UNITFLAG_HIGHLIGHTED 0x400u
// Cleared when the player starts an attack.
#define UNITFLAG_ATTACK_START_CLEAR 0x30u

// m_unitStateFlags.
#define UNITSTATE_DEATH_ANIM_PLAYED 0x8u
#define UNITSTATE_DEATH_ANIM_FINISHED 0x40u
#define UNITSTATE_HEAD_LOOK 0x4u
#define UNITSTATE_VISITED 0x10u  // drawn since the last display update
#define UNITSTATE_VISIBLE 0x20u  // drawn before the last display update
#define UNITSTATE_MOVE_BLOCKED 0x100u
#define UNITSTATE_HAND_ATTACHMENTS_HIDDEN 0x200u
#define UNITSTATE_WEAPONS_SHEATHED 0x400u
#define UNITSTATE_RANGED_IN_HAND 0x800u

// m_turnModes: the active player turns (no shuffle, no turned part), or steers a turn.
#define TURNMODE_TURNING 0x1u
#define TURNMODE_STEERING 0x2u

// A combat hit's blood on the ground: where, and the client time it goes.
struct BLOODSPLATNODE {
  uint32_t expiry;
  NQuorrel::C3Vector position;
};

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
  virtual bool GetWeaponInfo(uint32_t slot, bool raw, uint64_t* info) const;      // 46
  virtual const ItemDisplayInfoRec* GetWeaponDisplayRecord(uint32_t slot) const;  // 47
  virtual uint32_t GetWeaponDisplayId(uint32_t slot) const;                       // 48: 0 out of range
  virtual bool IsSelectableFor(uint32_t nameMode) const;                          // 49
  // 50: the texts over the unit into out; the number of lines (units have none here).
  virtual uint32_t FormatNameText(uint32_t /*selfFlags*/, uint32_t /*otherFlags*/, char* out, uint32_t chars) {
    if (chars) out[0] = '\0';
    return 0;
  }
  virtual int32_t GetSpellSkillValue(uint32_t spell) const;                                    // 51: not for players
  virtual uint32_t GetCurrentSpellSkillInfo(uint32_t* skill, uint32_t* value) const;           // 52
  virtual uint32_t GetSpellSkillInfo(uint32_t spell, uint32_t* skill, uint32_t* value) const;  // 53
  virtual int32_t GetSpellDuration(uint32_t spell) const;                                      // 54: ms, 0 for none
  // The object whose loot window the player has open (units: none).
  virtual uint64_t GetLootGUID() const { return 0; }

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
  // A spell id records the spell whose interrupted cast left its visual showing;
  // 0 stops that visual and forgets it.
  void EndChannel(uint32_t spell);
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
  // The last monster path's debug display (UnitDrawPath.cpp).
  void DrawPath() const;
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

  // ---- names, display records and models ----
  // Players: the name cache's name; pets: the pet-name cache's while its time stamp
  // matches (else empty, and asked again); creatures: the creature record's first
  // name; "Unknown Being" while nothing is known.
  const char* GetName() const override { return GetUnitName(); }
  const char* GetUnitName() const;
  // The creature record's sub name, null when empty or unknown.
  const char* GetCreatureSubName() const;
  // The creature record (null until it arrives) and its values (0 without one).
  const CreatureStats_C* GetCreatureRecord() const { return m_creatureRecord; }
  uint32_t GetCreatureType() const;
  uint32_t GetCreatureFamily() const;
  uint32_t GetCreatureClassification() const;
  uint32_t GetPetPersonalityId() const;
  // UNIT_FIELD_CHARMEDBY or _SUMMONEDBY changed: the floating name and unit event 27.
  void OnOwnerChanged();
  // The character model (while riding the model hanging on the mount), a new reference.
  HMODEL GetModel() const override;
  // Creation-time set-up of a unit whose model was made by the object base.
  void RefreshDisplay();
  // Releases what belongs to the model, and builds the model from the records.
  void TearDownModel();
  void BuildModel();
  // UNIT_FIELD_MOUNTDISPLAYID became non-zero / zero: the mount model carries the
  // character model at its attachment point 0. A mount id without records or a mount
  // model without that point leaves the unit on foot (with a system message).
  void Mount();
  void Dismount();
  bool IsRiding() const { return m_unitFlags & UNITFLAG_RIDING; }
  // The model file of UNIT_FIELD_MOUNTDISPLAYID into out; false without records.
  bool GetMountModelFileName(char* out, uint32_t chars) const;
  // The mount's sound record while riding, else the unit's.
  const CreatureSoundDataRec* GetSoundData() const {
    return IsRiding() && m_mountSoundData ? m_mountSoundData : m_soundData;
  }
  // The extra record's looks; race and sex fall back to UNIT_FIELD_BYTES_0, the
  // styles are 0 without an extra record.
  bool HasDisplayInfoExtra() const { return m_displayInfoExtra != nullptr; }
  uint32_t GetDisplayRace() const;
  uint32_t GetDisplaySex() const;
  uint32_t GetSkinColor() const;
  uint32_t GetFaceStyle() const;
  uint32_t GetHairStyle() const;
  uint32_t GetHairColor() const;
  const char* GetBakedTextureName() const;
  // The character component of a player's model or of a creature dressed by its extra
  // record (UnitComponent.cpp): made over a new model, freed with it.
  void CreateComponent(HMODEL model);
  void FreeComponent();
  CharacterComponent* GetComponent() const { return m_component; }

  // The drawing pass: the loaded model's set-up, the weapon trails once the attached
  // models have loaded, and each drawn frame's steps.
  bool CheckModelLoaded() override;
  bool CheckModelFullyLoaded() override;
  void UpdateFrame() override;

  // ---- stand states, talk animations and weapon sheathing ----
  // The pending state when one was requested, else UNIT_FIELD_BYTES_1 byte 0.
  uint32_t GetStandState() const;
  // The active player's request: shown at once, sent as CMSG_STANDSTATECHANGE.
  void SetStandState(uint32_t state);
  // UNIT_FIELD_BYTES_1 byte 0 changed from old.
  void OnStandStateChanged(uint32_t oldState);
  // The transition animation from old to the current state; a server value outside
  // the nine states plays the base animation.
  void PlayStandTransition(uint32_t oldState);
  // SMSG_STANDSTATE_CHANGE_FAILURE for the refused state.
  void RestoreStandState(uint32_t refusedState);
  // Completion of a transition animation, and of Mount (91).
  void OnStandAnimFinished(uint32_t animation);
  void OnMountAnimFinished();
  // Death (1), or Drown (131) while swimming, unless a death pose already plays.
  void PlayDeathPose();
  // The chat code's talk animation (0..4), and an NPC text's timed emotes.
  void PlayTalkAnim(uint32_t index);
  void PlayTalkAnims(const uint32_t (*delayAndEmote)[2], uint32_t count);
  int32_t GetCurrentTalkEntry() const;
  void UpdateTalkQueue();
  // UNIT_NPC_EMOTESTATE changed from old; the emote state's animation.
  void OnEmoteStateChanged(uint32_t oldEmote);
  void PlayEmoteState();
  // A hand's item model in the hand or at its sheath point (update: from the
  // sheathed flag); all hands when their sheath animation cannot play; the weapons
  // for the upper-body animation; the model events "$SHR" / "$SHL".
  void AttachWeapon(uint32_t hand, bool update);
  void UpdateSheathAnims();
  void UpdateSheathByAnim();
  // The same with the upper body's id and weapon flags (AnimationData column 2) and
  // whether the root's animation blocks movement known: a request passes its row's.
  void UpdateSheathByAnim(uint32_t upper, uint32_t weaponFlags, bool rootBlocksMovement);
  // UNIT_FIELD_FLAGS bit 0x200000 changed: one hand's weapon is hidden or shown again.
  void UpdateHiddenWeapon();
  void OnSheathEvent(uint32_t hand, const NQuorrel::C3Vector* position);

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
  uint32_t m_channelEndSpell = 0;  // the interrupted cast EndChannel (0) stops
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

  // Names, display and riding.
  const CreatureStats_C* m_creatureRecord = nullptr;
  HMODEL m_tempCharModel = nullptr;  // the character model while it rides
  const CreatureSoundDataRec* m_mountSoundData = nullptr;
  float m_mountScale = 1.0f;
  int32_t m_mountFootprintTexture = -1;
  float m_mountFootprintSize[2] = {0.2777778f, 0.2777778f};
  uint32_t m_builtDisplayId = 0;  // the display the model was built for
  // Stand states, talk animations and sheathing.
  int32_t m_pendingStandState = -1;
  uint32_t m_talkQueue[4][2] = {{0xFFFFFFFFu, 0}};  // {Emotes id, client time}; entry 0's -1: idle
  uint32_t m_timedEmoteAnim = 0;                    // the animation of the timed emote ending at m_timedEmote
  uint32_t m_sheathedFlag = 0;                      // UNIT_FIELD_FLAGS bit 0x40000000 the weapons were attached for
  CharacterComponent* m_component = nullptr;

  // ---- Floating texts, interaction icons, right-click use, name plates and weapon
  // display (UnitWorldText.cpp, UnitInteractIcon.cpp, UnitUse.cpp, UnitNamePlate.cpp,
  // UnitWeaponTrails.cpp).
  // The floating name record (a handle of the overlay hooks), null before the model.
  void* CreateNameRecord();
  void ReleaseNameRecord();
  void MarkPlayerNameDirty();
  void* GetPlayerNameDesc() const { return m_nameRecord; }
  // Combat texts on the name record: amount 0 shows nothing; the pet's damage only
  // while PetMeleeDamage / PetSpellDamage is on. Miss kinds 0..9, spell-miss codes 1..9.
  void ShowDamageText(bool fromActivePlayer, int32_t amount, bool isMelee);
  void ShowCriticalDamageText(bool fromActivePlayer, int32_t amount, bool isMelee);
  void ShowMissText(bool fromActivePlayer, uint32_t missKind, bool isMelee);
  void ShowSpellMissText(bool fromActivePlayer, uint32_t missCode, bool isMelee);
  void ShowExperienceText(int32_t amount);
  // Quest-giver status 0..5 selects the icon; others are refused.
  void SetQuestGiverStatus(uint32_t status);
  void ShowInteractIcon(uint32_t index);
  void RemoveInteractIcon();
  void SetInteractIconShown(bool shown);
  // Into view: no icon, the quest-giver and flight-master status asked of the server.
  void OnEnterView();
  void OnNpcFlagsChanged(uint32_t oldFlags);
  void Use() override;
  void SetPendingExperience(uint32_t amount, uint32_t baseAmount);
  void ShowPendingExperience();
  void AddScriptWatch();
  void ReleaseScriptWatch();
  void SignalHealthEvent();
  // Name plates: the per-frame decision, getting or re-anchoring a plate, giving it
  // back, filling it again once the unit's name arrives, the screen point (false
  // without a world frame) and the red flash.
  void UpdateNamePlate();
  void PlaceNamePlate();
  void ReleaseNamePlate();
  void RefillNamePlate();
  bool GetNamePlateScreenPoint(float* x, float* y) const;
  void FlashNamePlate();
  // Weapon trails (hand 0 main, 1 off) and the projectile shown on the string.
  void CreateWeaponTrail(HMODEL model, uint32_t hand);
  void CreateMissingWeaponTrails();
  void DestroyWeaponTrail(uint32_t hand);
  void DestroyWeaponTrails();
  void StartWeaponTrails(uint32_t argb, int32_t length, uint32_t durationMs);
  void StopWeaponTrails();
  void SetAmmoDisplay(uint32_t displayId, uint32_t inventoryType);
  // The ranged weapon in the hand while it shoots; the bow model (a new reference)
  // while drawing, its pull played over a duration (0: released) and the release.
  void AttachRangedWeaponToHand(HMODEL model);
  HMODEL GetBowModel() const;
  void PlayBowAnimation(uint32_t durationMs);
  void ReleaseBowDraw();
  // The string's lines, or after a shot its quivering quad, for this frame.
  void OnTransformApplied() override;
  void UpdateBowstring(const NQuorrel::C3Vector& camera);
  bool AddBowstringVibration(const NQuorrel::C44Matrix& world, const NQuorrel::C3Vector& top,
                             const NQuorrel::C3Vector& bottom, const NQuorrel::C3Vector& nock);

  void* m_nameRecord = nullptr;
  uint32_t m_questGiverStatus = 0;
  HMODEL m_interactIcon = nullptr;
  uint32_t m_pendingExperience = 0;
  uint32_t m_pendingExperienceBase = 0;
  int32_t m_lastHealth = 0;
  UNITNAMEPLATE* m_namePlate = nullptr;
  void* m_weaponTrails[2] = {};
  uint32_t m_projectileDisplayId = 0;
  HMODEL m_projectileModel = nullptr;
  int32_t m_bowReleaseTime = -1;  // client time of the last shot's release; -1 while the string is still

  // ---- animation: the queue, base animation, body turn, fallbacks, queries and
  // model events (UnitAnimation*.cpp, UnitModelEvents.cpp, UnitBodyTurn.cpp) ----
  // The record's own bone (4) or a given one; true when any bone took it.
  using CGObject_C::PlayAnimation;
  bool PlayAnimation(uint32_t animation);
  bool RequestAnimation(uint32_t animation, uint32_t bone);
  void UpdateBaseAnimation();
  void OnAnimationComplete(uint32_t animation);
  bool IsPlayingAnimation(uint32_t animation) const;
  bool IsShuffling() const;
  void SyncAnimationSpeed();
  // The dead pose's animation, or, where the model lacks it, another held at its end.
  void PlayDeadPoseAnimation(uint32_t animation, uint32_t heldAnimation);
  // The substitute the model has for an animation; the completed bones brought back
  // in line (true: the sheath bookkeeping runs).
  uint32_t GetFallbackAnimation(HMODEL model, uint32_t animation) const;
  bool ResyncCompletedBones(uint32_t animation, uint32_t bones);
  void PlayWoundAnimation();
  void PlayParryAnimation();
  bool IsInCombat() const;
  bool IsInCombatOrFlagged() const;
  bool IsDrawingBow() const;
  bool IsAimingBowInCombat() const;
  bool IsPlayingRangedAnimation() const;
  bool IsPlayingDeathPose() const;
  bool IsFishing() const;
  bool IsPlayingSpellCastAnimation() const;
  bool IsRootAnimation(uint32_t animation) const;
  bool AnyBoneHidesWeapons() const;
  uint32_t GetAnimationBones(uint32_t animation) const;
  int32_t GetChannelAnimation() const;
  bool RootAnimationBlocksMovement() const;
  bool RemoveAnimation(uint32_t animation);
  void ClearDeathPoses();
  // Head and body turn, and the facing the model shows.
  void LookAtTarget();
  void UpdateHeadLook();
  void RefreshHeadLook();
  void UpdateStrafeTurn();
  void UpdateDisplayFacing();
  void UpdateTargetFacing();
  void ResetDisplayFacing(float facing);
  bool CanTurnInPlace() const;
  float GetTargetDisplayFacing() const;
  float GetRenderFacing() const override;
  void PostUpdateFrame() override;
  // Footsteps and water.
  void OnFootstep(const NQuorrel::C3Vector& position, bool left);
  bool IsWalkingPace() const;
  void UpdateWaterRipples(uint32_t reason);
  void LoadFootprintInfo();
  bool GetFootprintInfo(int32_t* texture, float size[2]) const;

  int32_t m_mountedAnim = -1;  // what the mount plays
  float m_targetFacing = 0.0f;
  float m_facingSteps[4] = {};  // the most recent first
  uint32_t m_turnStartTime = 0;
  uint32_t m_turnModes = 0;  // TURNMODE_*
  float m_combatFacing = 0.0f;
  uint32_t m_bowLoadStart = uint32_t(-1);
  uint32_t m_bowLoadDuration = 0;
  uint32_t m_nextRippleTime = 0;
  int32_t m_footprintTexture = 0;
  float m_footprintSize[2] = {};
  float m_footprintScale = 1.0f;
  HMODEL m_animHookedModels[2] = {};  // the models carrying the unit's callbacks

  // ---- spell visuals: aura visuals, attachment effects, spell procedures, kits
  // and the cast checks (UnitAuraVisuals.cpp, UnitAttachments.cpp,
  // UnitSpellProcedures.cpp, UnitSpellKits.cpp, UnitSpellCast.cpp) ----
  void StartAuraVisual(uint32_t slot);
  void ChangeAuraVisual(uint32_t slot, uint32_t oldSpell);
  void StartAllAuraVisuals();
  void ChooseAttachmentEffects();
  void ApplyKitEffects(const SpellVisualKitRec* kit, const SpellRec* spell);
  void SetAttachmentEffect(uint32_t kind, uint32_t effectId, uint32_t spell, int32_t priority);
  void ReleaseAttachment(uint32_t kind);
  void ReleaseAttachmentsOfSpell(uint32_t spell);
  // Destruction: every slot emptied at once, without decays.
  void FreeAttachments();
  void StartChannelVisual();
  void OnChannelChanged(uint32_t oldSpell);
  void SetChannelTargets(uint32_t spell, const uint64_t* targets, uint32_t count);
  void FinishAuraDecays();
  void FreeAuraDecays();
  // After a display change: the remembered spell's impact kit plays once.
  void PlayPendingImpact();
  void ShowHandAttachments(bool show);
  void ClearRangedAttachment();
  // Kits: an impact on this unit (the victim), queued impacts of this caster,
  // a whole kit, its animation, one effect at a point, the aura or channel kit's
  // procedures on and off, every procedure type run with a code (2 update, 3
  // prune), the one-shot procedures, the emissive sum and the tint.
  void ApplyImpactKit(uint32_t spell, const SpellVisualKitRec* kit, bool playAnimation);
  static void ImpactOrQueue(CGUnit_C* caster, uint32_t spell, CGUnit_C* victim, const SpellVisualKitRec* kit, bool now);
  void FlushImpacts();
  void FreeImpacts();
  void AddDeferredProcImpact(uint32_t spell, uint64_t victim, const SpellVisualKitRec* kit);
  void FlushDeferredProcImpacts();
  void EndCastVisuals();
  void PlayKit(uint32_t spell, const SpellVisualKitRec* kit, bool looping);
  void PlayKitAnimation(const SpellVisualKitRec* kit, bool remember);
  void AttachKitEffect(uint32_t effectId, uint32_t point, uint32_t spell, bool oneShot);
  void StartKitProcedures(int32_t slot, const SpellVisualKitRec* kit);
  void StopKitProcedures(int32_t slot);
  void UpdateKitProcedures(uint32_t code);
  void FreeKitProcedures();
  void ApplyKitOneShotProcedures(uint32_t spell, const SpellVisualKitRec* kit);
  void AddEmissive(uint8_t b, uint8_t g, uint8_t r);
  void RemoveEmissive(uint8_t b, uint8_t g, uint8_t r);
  void StartColorFade(uint32_t color, uint32_t durationMs);
  void UpdateColor(uint32_t now);
  // The spell's visual completed from the ranged weapon's (16 words); false for none.
  bool GetSpellVisual(const SpellRec* spell, int32_t out[16]) const;
  // Cast checks and known spells; a failed check has reported its code.
  bool CanCastSpell(const SpellRec* spell, const CGObject_C* item);
  bool IsShapeshifted() const;
  bool CheckShapeshiftRequirement(const SpellRec* spell, uint32_t* failure) const;
  bool MountsAllowedHere() const;
  bool HasSpell(uint32_t spell) const;
  const SkillLineAbilityRec* GetSkillLineAbility(uint32_t spell) const;
  uint32_t GetSpellSkillLine(uint32_t spell) const;

  UNITEFFECTSLOT m_attachments[NUM_UNITEFFECTATTACHPOINTS] = {};
  const SpellVisualKitRec* m_auraKits[UNIT_FIELD_AURA_SLOTS] = {};
  int32_t m_auraKitAnimSlot = -1;  // the aura slot whose kit animation plays
  const SpellVisualKitRec* m_channelKit = nullptr;
  uint32_t m_channelSpell = 0;  // the spell of m_channelTargets
  TSGrowableArray<uint64_t> m_channelTargets;
  uint32_t m_pendingImpactSpell = 0;
  TSGrowableArray<SPELLEFFECTDESC*> m_procedures[NUM_SPELL_PROCEDURES];
  // A bit per procedure type whose list holds a record: the frame's update visits
  // only those, not fourteen lists of the object's far cache lines.
  uint16_t m_procedureTypes = 0;
  float m_procedureScale = 1.0f;
  void* m_fishingLine = nullptr;
  void* m_lightningChain = nullptr;
  TSGrowableArray<IMPACTEFFECTDESC> m_impacts;  // the newest last
  bool m_flushingImpacts = false;
  TSGrowableArray<DEFERREDPROCIMPACT> m_deferredProcImpacts;
  int32_t m_currentEmissive[3] = {};  // r, g, b
  uint32_t m_colorFadeStart = 0;
  uint32_t m_colorFadeColor = 0;
  uint32_t m_colorFadeDuration = 0;
  uint32_t m_lastColor = 0xFFFFFFFFu;

  // ---- placement, the display frame, blood, the hit flinch, breath and the collision
  // box (UnitDisplayFrame.cpp, UnitBlood.cpp, UnitFlinch.cpp, UnitBreath.cpp,
  // UnitModelLoad.cpp) ----
  // Swimming forward pitches the model; lying poses follow the ground; a hit's
  // flinch moves it.
  void GetWorldMatrix(NQuorrel::C44Matrix* out) const override;
  // Bit 0: the character component's texture is finished first (0 while it is not).
  int32_t UpdateModelPosition(uint32_t flags) override;
  // The floating name's anchor: the mount's attachment 23 while riding, else 22.
  void OnTargetChanged() override;
  // Each world frame: the active player's loading screen, a timed emote's end, the
  // looping sounds, visibility, the head look and the world object.
  void UpdateDisplayFrame();
  void UpdateVisibility();
  // The UnitBlood record for the violence level; null without one.
  const UnitBloodRec* GetBloodRecord() const;
  // A hit's blood beside the unit (side 1: the other side) for 500 ms.
  void SpawnBloodSplat(uint32_t side);
  void ExpireBloodSplats(uint32_t now);
  // A hit's flinch: for 500 ms the model is pushed away from the attacker's position
  // (side 1: toward it) and rolled a little at random; the world matrix carries it.
  void StartHitFlinch(const NQuorrel::C3Vector& attacker, uint32_t side);
  void ApplyHitFlinch(NQuorrel::C44Matrix* matrix) const;
  // The breath puff of the model event "$BTH": -1 none, 7 drunk, 2 under water,
  // 3 in one of the world's breath areas.
  int32_t GetBreathEffectKind() const;
  // The movement state's collision box from a model's collision bounds.
  void SetCollisionBox(HMODEL model, const char* name);
  // What dresses the model: a display record's textures, the items of the
  // display, the effect models of the twelve attachment slots; and a copy of the
  // unit's model (a new reference, null for none) for portraits and model frames.
  void SetDisplayTextures(HMODEL model, const CreatureDisplayInfoRec* display) const;
  void RefreshEquipmentDisplay();
  void ReattachEffects(HMODEL model) const;
  HMODEL CopyModel() const;
  // Readies a copy for a portrait: the effect and held models at the portrait's
  // hidden points go, and the copy is fully opaque.
  void PreparePortraitModel(HMODEL model) const;

  TSGrowableArray<BLOODSPLATNODE> m_bloodSplats;
  // The running flinch: its start, its full push (zero: none) and its full roll.
  uint32_t m_flinchStart = 0;
  NQuorrel::C3Vector m_flinchPush;
  float m_flinchTilt = 0.0f;

  // Missiles of the cast, the cast visual and the combat record's hand-over.
  void AddMissile(const MISSILESTRUCT& missile);
  void LaunchMissiles(const NQuorrel::C3Vector* position);
  void SetCastVisual(void* visual);
  void TakeCombatRecord(const COMBATRECORD& record);
  TSGrowableArray<MISSILESTRUCT> m_missiles;
  void* m_castVisual = nullptr;

  // ---- melee state (the combat message handlers drive it): the swing whose weapon
  // has not landed yet, the impact sound a model event chose for it, the combat
  // stance and the ranged weapon held ready ----
  bool HasPendingHit() const { return m_unitFlags & UNITFLAG_COMBAT_RECORD; }
  // Stores a copy and marks it pending; the caller has flushed an older one.
  void SetPendingHit(const AttackerStateInfo& info);
  // Clears the mark and returns the copy (null when none was pending).
  const AttackerStateInfo* TakePendingHit();
  void SetPendingImpactSound(int32_t sound, const NQuorrel::C3Vector& position);
  void ClearPendingImpactSound() { m_pendingImpactSound = -1; }
  // The stance animation (-1: none) and the ranged-ready animation with its
  // deadline (tick ms, 0: none; -1 and 0 clear it).
  int32_t GetReadyAnim() const { return m_readyAnim; }
  void SetReadyAnim(int32_t animation) { m_readyAnim = animation; }
  int32_t GetRangedReadyAnim() const { return m_rangedReadyAnim; }
  uint32_t GetRangedReadyDeadline() const { return m_rangedReadyDeadline; }
  void SetRangedReadyAnim(int32_t animation, uint32_t deadline) {
    m_rangedReadyAnim = animation;
    m_rangedReadyDeadline = deadline;
  }

  AttackerStateInfo m_pendingHit = {};
  int32_t m_pendingImpactSound = -1;
  NQuorrel::C3Vector m_pendingImpactPosition;
  int32_t m_readyAnim = -1;
  int32_t m_rangedReadyAnim = -1;
  uint32_t m_rangedReadyDeadline = 0;

  // ---- looping sounds (the unit sound code's): the doodad emitter handles of the
  // stand loop and of a spell's loop (0: none), and that spell ----
  uint32_t m_standLoopSound = 0;
  uint32_t m_spellLoopSound = 0;
  uint32_t m_spellLoopSpell = 0;
};

// The unit code's module flags, read by the world frame and the player code.
void UnitGlobalsSetFlagBit0(bool on);
void UnitGlobalsSetFlagBit1(bool on);
void UnitGlobalsSetFlagBit2(bool on);
uint32_t UnitGlobalsGetFlags();

// m_playerFlags.
#define PLAYERFLAG_IDLE_EMOTE 0x1u        // the idle yawn is armed
#define PLAYERFLAG_CONTROLS_UNIT 0x2u     // the player controls another unit
#define PLAYERFLAG_SWING_NOTED 0x8u       // own swing reported, melee range watch armed
#define PLAYERFLAG_BADFACING_SHOWN 0x10u  // ERR_BADATTACKFACING shown once
#define PLAYERFLAG_BADPOS_SHOWN 0x20u     // ERR_BADATTACKPOS shown once

// The spell-cast windows: kinds 1..3 are addressable, 0 is unused.
#define NUM_CASTUI_KINDS 4u

// The known spells of one trade-skill line (keyed by the skill line id).
struct TRADESKILLLINE : TSHashObject<TRADESKILLLINE, HASHKEY_NONE> {
  TSGrowableArray<uint32_t> spells;
};

// A player character in view; the active player is the one the manager names.
// Other players hold only the shared player words (m_playerData up to
// PLAYER_SHARED_WORDS). The field-change lists are the object's own
// (m_fieldHandlers), allocated on first use for any word.
class CGPlayer_C : public CGUnit_C {
public:
  // Whether a player can be built from its create-time fields: a display id, a race
  // row, native sex 0 or 1 and the race's display id for it. False (with the reason
  // in why) makes the create block a protocol error and no object is made.
  static bool CheckCreateData(const uint32_t* data, char* why, uint32_t chars);

  CGPlayer_C(const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
  ~CGPlayer_C() override;

  // Leaving view: the party frames hear of it; the active player's field reactions,
  // mirror timers and world UI go. Re-entering: they come back.
  void Disable() override;
  void Reenable() override;
  // The unit's steps, the name query and guild display; for the active player the
  // world entry: its field reactions, voice, spell book, buttons, ghost look, pet,
  // mover, in-world state and the loading screen or a held cinematic.
  void OnCreated(uint32_t time, const CMovementInit& init) override;
  // Items and bags: the inventory's slots, from the equipment to the bank's bags
  // (another player shows its equipment and bag slots only).
  CGBag_C* GetBag() const override { return const_cast<CGBag_C*>(&m_bag); }
  // The equipment the visible-item and sound code reads.
  virtual CGBag_C* GetVisibleItemList() const { return GetBag(); }
  // The unit's frame update, the idle yawn when due, the active player's deferred
  // spell misses.
  void UpdateFrame() override;
  // While the player is hidden the active player's model is placed directly.
  int32_t UpdateModelPosition(uint32_t flags) override;
  // Ready once every item record of the player has arrived (latched).
  bool IsReadyToRender() const override;
  void GetAFKText(char* out, uint32_t chars) const override;
  void GetDNDText(char* out, uint32_t chars) const override;
  void GetGMText(char* out, uint32_t chars) const override;
  // The active player's selection while it is this unit's victim, else the unit's.
  uint64_t GetTargetGUID() const override;
  uint64_t GetLootGUID() const override { return m_lootGUID; }
  bool IsSelectableFor(uint32_t nameMode) const override;
  // The texts over the player (away, name, guild, title, owner) into out; the
  // number of lines.
  uint32_t FormatNameText(uint32_t selfFlags, uint32_t otherFlags, char* out, uint32_t chars) override;

  // ---- skills, weapon skills, languages and cast times (PlayerSkills.cpp) ----
  // Only the active player has skill data: for other players every query gives 0
  // (and FindSkillIndex -1).
  // The first of the 128 skill entries of the line; -1 for none.
  int32_t FindSkillIndex(uint32_t skillLine) const;
  // Rank plus both bonuses, at least 0; 0 for a line the player lacks.
  int32_t GetSkillValue(uint32_t skillLine) const;
  // value = rank plus the unsigned bonus, bonus = the signed bonus; 0 when not found.
  uint32_t GetSkillInfo(uint32_t skillLine, int32_t* value, int32_t* bonus) const;
  // The spell granting the weapon skill of a hand (0 main, 1 off): the weapon's
  // sub-class, or unarmed without one; 0 for another hand or an item that is no weapon.
  uint32_t GetWeaponSkillSpell(uint32_t hand) const;
  // The skill behind a spell: its line's value, averaged with the weapon's skill for
  // weapon spells, capped at 5 times the spell's level; at least 0.
  int32_t GetSpellSkillValue(uint32_t spell) const override;
  // The defense skill's value and signed bonus (0 and 0 without one).
  uint32_t GetCurrentSpellSkillInfo(uint32_t* value, uint32_t* bonus) const override;
  // The weapon skill's value and signed bonus of a hand.
  uint32_t GetSpellSkillInfo(uint32_t hand, uint32_t* value, uint32_t* bonus) const override;
  // The spell's cast time in ms for this player: base, per-five-skill step, minimum,
  // cast speed, 500 ms more for ranged spells; at least 0.
  virtual int32_t GetSpellCastTime(uint32_t spell) const;
  // The race's default language (0 without a race row).
  uint32_t GetDefaultLanguage() const;
  // The player's skill in a language its spell book teaches (value plus signed
  // bonus, unclamped); 0 for a language it does not know.
  uint32_t GetKnownLanguage(uint32_t language, int32_t* skill) const;

  // The active player's sex from PLAYER_BYTES_3, another player's from UNIT_FIELD_BYTES_0.
  uint32_t GetSex() const;

  // ---- equipment display and weapon queries (PlayerItemDisplay.cpp) ----
  // Weapon kind 0 main hand (slot 15), 1 off hand (16), 2 ranged (17): the item info
  // block of the slot's item (class, subclass, material, inventory type, sheath kind).
  // While disarmed (unit flag 0x200000) and not raw, a main-hand weapon is hidden, and
  // an off-hand weapon beside a main hand without one.
  bool GetWeaponInfo(uint32_t kind, bool raw, uint64_t* info) const override;
  uint32_t GetWeaponDisplayId(uint32_t kind) const override;
  const ItemDisplayInfoRec* GetWeaponDisplayRecord(uint32_t kind) const override;
  // The info block of the chest's item (entry 4 of the visible items); null for none.
  const uint32_t* GetVisibleItemData() const override;
  // An item of the player changed: armour and the tabard go to the character
  // component, weapons and the ranged item to the models in hand.
  void UpdateItemDisplay(CGItem_C* item);
  // An equipment slot's GUID changed from previous: the old item leaves the model
  // (the hands' held models, the component's slot otherwise), the new one is shown.
  void ShowInventorySlot(uint32_t slot, uint64_t previous);
  // A hand's (0 main, 1 off) enchantment visual on the weapon model at attachment.
  void UpdateWeaponVisual(uint32_t attachment, uint32_t hand);
  void UpdateItemVisualForItem(CGItem_C* item);
  void ApplyItemVisual(CGItem_C* item, uint32_t attachment);
  // The model has the tabard's geoset 1202.
  bool HasTabardGeoset() const;

  // The active player's field reactions on and off (fatal for another player).
  void RegisterActiveFieldHandlers();
  void UnregisterActiveFieldHandlers();
  void ReleaseActiveState();
  // The idle yawn armed (now, and every 180..300 s) or disarmed.
  void SetIdleEmote(bool armed);
  // An item object of this player waits for / received its item record.
  void AddPendingItemRecord() { ++m_pendingItemRecords; }
  void OnItemRecordArrived();

  // Race and sex queries: the faction side of the race (1, 0, -1 unknown), whether
  // a creature is too far below the player's level to matter, a school's resistance
  // parts (false for a school above 6).
  static int32_t GetRaceSide(const CGPlayer_C* player);
  static bool IsUnitTrivial(const CGUnit_C* unit);
  bool GetResistance(uint32_t school, int32_t* total, int32_t* nonNegative, int32_t* positive, int32_t* negative,
                     int32_t* base) const;
  // A later rank of the spell's chain is known (the spell itself is not tested).
  static bool KnowsSpellOrHigherRank(const CGUnit_C* unit, uint32_t spell);
  // A unit's relation to this player: 0 itself .. 9 not a known unit.
  uint32_t GetRelationClass(uint64_t guid) const;
  // The same for a GUID whose object the caller has just looked up (null when none).
  uint32_t GetRelationClass(uint64_t guid, const CGObject_C* object) const;

  // ---- the object the player uses, and the spirit's release (the player's other
  // requests are the player module's, PlayerRequests.h) ----
  void SetObjectInUse(uint64_t guid) { m_objectInUse = guid; }
  // The spirit released (CMSG_REPOP_REQUEST on the client services' connection).
  static void RepopRequest();

  // ---- bag queries (PlayerBag.cpp) ----
  // The inventory slot holding guid as a bag index; 255 when none does.
  uint8_t FindContainerIndex(uint64_t guid) const;
  // The first item of the inventory whose spell is a soulstone's; null for none.
  CGItem_C* FindSoulstone() const;

  uint32_t* m_playerData = nullptr;    // the player words in the data block
  uint32_t* m_playerMirror = nullptr;  // their part of the mirror copy
  uint32_t m_playerFlags = 0;          // PLAYERFLAG_*
  TSHashTable<TRADESKILLLINE, HASHKEY_NONE> m_tradeSkillLines;
  TSGrowableArray<int32_t> m_castUISpells[NUM_CASTUI_KINDS];
  int32_t m_castUIValues[NUM_CASTUI_KINDS] = {};
  uint32_t m_idleEmoteTime = 0;  // tick ms of the next idle yawn
  uint32_t m_pendingItemRecords = 0;
  mutable bool m_itemRecordsReady = false;
  uint64_t m_lootGUID = 0;         // the object whose loot window is open
  uint64_t m_objectInUse = 0;      // what the player asked to loot, opened or cast at
  uint32_t m_nativeDisplayID = 0;  // the race's display for the native sex
  CGBag_C m_bag;

private:
  int32_t SpellSkillValue(uint32_t spell, bool withWeapon) const;
  // The active player's part of OnCreated.
  void EnterWorld();
};

// The creature model row of a race and sex (0 male, 1 female), for the character
// screens; null for an unknown race, another sex or missing display or model rows.
const CreatureModelDataRec* PlayerGetModelRecord(uint32_t race, uint32_t sex);

// The model file name of an object of a type id from its data block, into out
// (empty for none): units ask their display records, game objects their display
// rows (none for the map-object types), area effects their spell visual and
// corpses their display or skeleton; items have none.
void ObjectModelFileNameByType(uint32_t typeId, const uint32_t* data, char* out, uint32_t chars);

// Bytes of the class of a type id 1..7 (the object itself, without its blocks).
uint32_t ObjectClassSize(uint32_t typeId);
// Constructs the class of the storage's type id in place; null for 0 or above 7.
CGObject_C* ObjectConstructClass(void* memory, const OBJECTSTORAGE& storage, uint32_t time, const CMovementInit& init);
