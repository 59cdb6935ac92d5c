// One behaviour class per game-object type (GameObjectTypes.h builds them). The
// map-object kinds (transport, map object, ship) are built by the transport code.
#pragma once

#include "GameObjectTypes.h"

// Ties collision to the animation state, so each state change has to go through the virtual
// SetAnimState; a direct write to m_animState would leave collision behind.
class CGGameObject_C_Type_Door : public CGGameObject_C_TypeAnimated {
public:
  explicit CGGameObject_C_Type_Door(CGGameObject_C* owner);
  bool CanUseNow(uint32_t* error, float* range) const override;
  void SetAnimState(uint32_t state) override;
};

// Behaves as the animated base does, apart from the error for a locked button.
class CGGameObject_C_Type_Button : public CGGameObject_C_TypeAnimated {
public:
  explicit CGGameObject_C_Type_Button(CGGameObject_C* owner);
};

// Opens when an interaction starts and closes when it ends, unless the object's data names a
// custom animation.
class CGGameObject_C_Type_QuestGiver : public CGGameObject_C_TypeAnimated {
public:
  explicit CGGameObject_C_Type_QuestGiver(CGGameObject_C* owner);
  void OnInteractionStart() override;
  void OnInteractionEnd() override;
};

class CGGameObject_C_Type_Chest : public CGGameObject_C_TypeAnimated {
public:
  using CGGameObject_C_TypeAnimated::CGGameObject_C_TypeAnimated;
};

class CGGameObject_C_Type_Binder : public CGGameObject_C_TypeBase {
public:
  explicit CGGameObject_C_Type_Binder(CGGameObject_C* owner);
};

// Scenery: the object's data may make it selectable, but it is not usable.
class CGGameObject_C_Type_Generic : public CGGameObject_C_TypeBase {
public:
  using CGGameObject_C_TypeBase::CGGameObject_C_TypeBase;
  bool IsSelectable() const override;
  bool CanUse() const override { return false; }
};

class CGGameObject_C_Type_Trap : public CGGameObject_C_TypeAnimated {
public:
  using CGGameObject_C_TypeAnimated::CGGameObject_C_TypeAnimated;
};

// Has no animation machine. Seat positions are prepared in OnStatsReady, which must run before
// CanUseNow can accept a player.
class CGGameObject_C_Type_Chair : public CGGameObject_C_TypeBase {
public:
  using CGGameObject_C_TypeBase::CGGameObject_C_TypeBase;
  bool CanUseNow(uint32_t* error, float* range) const override;
  void OnStatsReady() override;

  // Seats in use, 0 to MAX_CHAIR_SLOTS; only that many entries of m_slotPositions are meaningful.
  uint32_t m_slots = 0;
  NQuorrel::C3Vector m_slotPositions[MAX_CHAIR_SLOTS];
};

// Can be selected although CanUse refuses it, so selection must not be taken as a sign of use.
class CGGameObject_C_Type_SpellFocus : public CGGameObject_C_TypeAnimated {
public:
  using CGGameObject_C_TypeAnimated::CGGameObject_C_TypeAnimated;
  bool IsSelectable() const override { return true; }
  bool CanUse() const override { return false; }
};

// Shows its text through the client hooks; using it sends no request from this class.
class CGGameObject_C_Type_Text : public CGGameObject_C_TypeAnimated {
public:
  explicit CGGameObject_C_Type_Text(CGGameObject_C* owner);
  int32_t GetCursor() const override;
  bool Use(uint64_t user) override;
  void OnStatsReady() override;
  // State 2 runs once and OnAnimDone moves on to 3, where the object stays until the interaction
  // ends.
  void OnInteractionStart() override { SetAnimState(2); }
  // State 4 runs once and OnAnimDone moves on to 1.
  void OnInteractionEnd() override { SetAnimState(4); }
};

class CGGameObject_C_Type_Goober : public CGGameObject_C_TypeAnimated {
public:
  using CGGameObject_C_TypeAnimated::CGGameObject_C_TypeAnimated;
};

class CGGameObject_C_Type_AreaDamage : public CGGameObject_C_TypeAnimated {
public:
  explicit CGGameObject_C_Type_AreaDamage(CGGameObject_C* owner);
};

class CGGameObject_C_Type_Camera : public CGGameObject_C_TypeBase {
public:
  using CGGameObject_C_TypeBase::CGGameObject_C_TypeBase;
};

class CGGameObject_C_Type_DuelArbiter : public CGGameObject_C_TypeAnimated {
public:
  using CGGameObject_C_TypeAnimated::CGGameObject_C_TypeAnimated;
  bool IsSelectable() const override { return true; }
  bool CanUse() const override { return false; }
};

// CanUse depends on the active player's channel, so the answer changes while the object itself
// stays the same.
class CGGameObject_C_Type_FishingNode : public CGGameObject_C_TypeAnimated {
public:
  explicit CGGameObject_C_Type_FishingNode(CGGameObject_C* owner);
  bool CanUse() const override;
};

class CGGameObject_C_Type_Ritual : public CGGameObject_C_TypeAnimated {
public:
  using CGGameObject_C_TypeAnimated::CGGameObject_C_TypeAnimated;
  // Accepts without writing the error or the range, so a caller must set its own defaults first.
  bool CanUseNow(uint32_t*, float*) const override { return true; }
};

// Opens the mail through a hook. Use reports true even when that hook is empty.
class CGGameObject_C_Type_Mailbox : public CGGameObject_C_TypeAnimated {
public:
  using CGGameObject_C_TypeAnimated::CGGameObject_C_TypeAnimated;
  int32_t GetCursor() const override;
  bool Use(uint64_t user) override;
  void OnInteractionStart() override;
};

// Has neither an animation machine nor a use of its own.
class CGGameObject_C_Type_AuctionHouse : public CGGameObject_C_TypeBase {
public:
  using CGGameObject_C_TypeBase::CGGameObject_C_TypeBase;
  bool CanUse() const override { return false; }
};

// Types 11, 14 and 15, allocated for the owner (GameObjectMapObj.cpp).
CGGameObject_C_TypeBase* GameObjectCreateMapObjBehaviour(CGGameObject_C* owner, uint32_t typeId);
