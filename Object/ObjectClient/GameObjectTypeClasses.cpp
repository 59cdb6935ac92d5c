/*
 * Gives the game-object types their own rules for use, cursor, seats and interaction on top of the
 * shared bases. Constructors only replace defaults such as the use range or the locked error.
 * Checks run in two stages: CanUse says whether the object can be used at all, CanUseNow whether
 * the active player can do so at this moment, and the cursor methods combine both. Animated types
 * change their look through SetAnimState or the owner's PlayCustomAnim, while text and mail go out
 * through the client hooks, which may be empty.
 */
#include "GameObjectTypeClasses.h"

#include <cstdio>

#include "CGGameObject_C.h"
#include "GameObjectClientHooks.h"
#include "GameObjectDefs.h"
#include "GameObjectUse.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"

using NQuorrel::C3Vector;

CGGameObject_C_Type_Door::CGGameObject_C_Type_Door(CGGameObject_C* owner) : CGGameObject_C_TypeAnimated(owner) {
  m_lockedError = GAMEERR_DOOR_LOCKED;
}

// State 1 is the rest state for object state 1, state 3 the one for object state 0. An
// auto-closing door that starts open is therefore refused in 1, any other auto-closing door in 3.
bool CGGameObject_C_Type_Door::CanUseNow(uint32_t* error, float* range) const {
  // An auto-closing door cannot be used while it is away from where it started.
  if (m_owner->GetPropertyValue(PROP_AUTO_CLOSE)) {
    uint32_t away = m_owner->GetPropertyValue(PROP_START_OPEN) ? 1 : 3;
    if (m_animState == away) {
      if (error) *error = GAMEERR_USE_OBJECT_MOVING;
      return false;
    }
  }
  return CGGameObject_C_TypeBase::CanUseNow(error, range);
}

void CGGameObject_C_Type_Door::SetAnimState(uint32_t state) {
  CGGameObject_C_TypeAnimated::SetAnimState(state);
  // Read back from m_animState, not from the argument, because the base may have replaced the
  // request. Asking for 2 on a model without that animation, with object state 0, ends in 3. Only
  // state 1 blocks, so a closing door (4) stays passable until its animation is done.
  m_owner->m_collidable = m_animState == 1;
}

CGGameObject_C_Type_Button::CGGameObject_C_Type_Button(CGGameObject_C* owner) : CGGameObject_C_TypeAnimated(owner) {
  m_lockedError = GAMEERR_BUTTON_LOCKED;
}

CGGameObject_C_Type_QuestGiver::CGGameObject_C_Type_QuestGiver(CGGameObject_C* owner)
    : CGGameObject_C_TypeAnimated(owner) {
  m_useRange = 5.5555558f;
}

// Without a custom animation the opening state 2 is played. Otherwise property value 1 gives code
// 2, the same code that custom animation 0 of the server message gets.
void CGGameObject_C_Type_QuestGiver::OnInteractionStart() {
  uint32_t custom = m_owner->GetPropertyValue(PROP_CUSTOM_ANIM);
  if (!custom)
    SetAnimState(2);
  else
    m_owner->PlayCustomAnim(custom + 1);
}

// Only the opening played by OnInteractionStart is reversed; a custom animation gets no closing
// state.
void CGGameObject_C_Type_QuestGiver::OnInteractionEnd() {
  if (!m_owner->GetPropertyValue(PROP_CUSTOM_ANIM)) SetAnimState(4);
}

CGGameObject_C_Type_Binder::CGGameObject_C_Type_Binder(CGGameObject_C* owner) : CGGameObject_C_TypeBase(owner) {
  m_useRange = 10.0f;
}

bool CGGameObject_C_Type_Generic::IsSelectable() const { return m_owner->GetPropertyValue(PROP_HIGHLIGHT) != 0; }

void CGGameObject_C_Type_Chair::OnStatsReady() {
  // The seat count comes from the server's record: outside 1..5 it is held to it.
  uint32_t slots = m_owner->GetPropertyValue(PROP_CHAIR_SLOTS);
  // Zero is logged too but stays zero: no position is filled and CanUseNow then finds no seat. A
  // count above the limit would write past m_slotPositions.
  if (!slots || slots > MAX_CHAIR_SLOTS) {
    ObjectClientLogProtocol("game object 0x%016llX: chairslots %u, using %u",
                            static_cast<unsigned long long>(m_owner->GetGUID()), slots, slots ? MAX_CHAIR_SLOTS : 0u);
    slots = slots ? MAX_CHAIR_SLOTS : 0;
  }
  m_slots = slots;
  NQuorrel::C44Matrix matrix = m_owner->GetLocalMatrix();
  // Seats lie one unit apart along the object's y axis, centred on its origin: three seats give
  // -1, 0 and 1, two give -0.5 and 0.5. They are computed only here, so a later change of the
  // matrix does not move them.
  for (uint32_t i = 0; i < slots; ++i)
    m_slotPositions[i] = C3Vector(0.0f, (1.0f - float(slots)) / 2.0f + float(i), 0.0f) * matrix;
}

// Replaces the base check altogether: the player must be alive and near any one seat.
bool CGGameObject_C_Type_Chair::CanUseNow(uint32_t* error, float* range) const {
  const CGUnit_C* player = GameObjectActivePlayerUnit();
  if (!player || player->IsDeadOrGhost()) {
    if (error) *error = GAMEERR_PLAYER_DEAD;
    return false;
  }
  // Written before the distance test, so a caller refused for distance still learns the range.
  if (range) *range = 3.0f;
  C3Vector at = MovementTransformToWorld(player->m_move, player->m_move.m_position);
  // Testing before the decrement lets the unsigned index end at 0 and skips the loop for no seats.
  for (uint32_t i = m_slots; i-- > 0;) {
    C3Vector d = at - m_slotPositions[i];
    // Squared distance against 3 squared, which must follow the range reported above. Exactly 3
    // away is refused.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 9.0f) return true;
  }
  if (error) *error = GAMEERR_USE_TOO_FAR;
  return false;
}

CGGameObject_C_Type_Text::CGGameObject_C_Type_Text(CGGameObject_C* owner) : CGGameObject_C_TypeAnimated(owner) {
  m_useRange = 5.5555558f;
}

int32_t CGGameObject_C_Type_Text::GetCursor() const {
  if (!CanUse()) return GAMEOBJ_CURSOR_NONE;
  return CanUseNow(nullptr, nullptr) ? GAMEOBJ_CURSOR_INSPECT : GAMEOBJ_CURSOR_UNABLE_INSPECT;
}

bool CGGameObject_C_Type_Text::Use(uint64_t) {
  if (GameObjectClientHooks().itemTextSetObject) GameObjectClientHooks().itemTextSetObject(m_owner->GetGUID(), false);
  return true;
}

// When this object is already the current text object, it is set again with the flag true; Use and
// the page text message pass false.
void CGGameObject_C_Type_Text::OnStatsReady() {
  CGGameObject_C_TypeAnimated::OnStatsReady();
  const GAMEOBJECTCLIENTHOOKS& hooks = GameObjectClientHooks();
  if (hooks.itemTextGetObject && hooks.itemTextSetObject && hooks.itemTextGetObject() == m_owner->GetGUID())
    hooks.itemTextSetObject(m_owner->GetGUID(), true);
}

CGGameObject_C_Type_AreaDamage::CGGameObject_C_Type_AreaDamage(CGGameObject_C* owner)
    : CGGameObject_C_TypeAnimated(owner) {
  m_useRange = 0.0f;
}

CGGameObject_C_Type_FishingNode::CGGameObject_C_Type_FishingNode(CGGameObject_C* owner)
    : CGGameObject_C_TypeAnimated(owner) {
  m_useRange = 100.0f;
}

// Usable only by the player whose channel points at this object. The GUID spans two words, low
// word first, and the high one is widened before the shift so its bits are kept.
bool CGGameObject_C_Type_FishingNode::CanUse() const {
  const CGUnit_C* player = GameObjectActivePlayerUnit();
  if (!player) return false;
  uint64_t channel = uint64_t(player->m_obj[UNIT_FIELD_CHANNEL_OBJECT_WORD]) |
                     uint64_t(player->m_obj[UNIT_FIELD_CHANNEL_OBJECT_WORD + 1]) << 32;
  return channel == m_owner->GetGUID() && CGGameObject_C_TypeAnimated::CanUse();
}

int32_t CGGameObject_C_Type_Mailbox::GetCursor() const {
  if (!CanUse()) return GAMEOBJ_CURSOR_NONE;
  return CanUseNow(nullptr, nullptr) ? GAMEOBJ_CURSOR_MAIL : GAMEOBJ_CURSOR_UNABLE_MAIL;
}

bool CGGameObject_C_Type_Mailbox::Use(uint64_t) {
  if (GameObjectClientHooks().mailOpenMailbox) GameObjectClientHooks().mailOpenMailbox(m_owner->GetGUID());
  return true;
}

// Code 2 is the first custom animation, as in OnCustomAnim.
void CGGameObject_C_Type_Mailbox::OnInteractionStart() { m_owner->PlayCustomAnim(2); }
