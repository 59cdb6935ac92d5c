/*
 * Moves the active player's camera and mover to the object named by PLAYER_FARSIGHT and back
 * again. A change of that field enters through PlayerOnFarSightChanged, which picks one of two
 * guarded wrappers around PlayerUpdateControlledUnit. They share PLAYERFLAG_CONTROLS_UNIT, which
 * is set as the far-sight message with 1 goes out and cleared as the one with 0 does, so a
 * repeated update sends nothing twice.
 */
#include "PlayerFarSight.h"

#include "Base/CDataStore.h"
#include "GameUITarget.h"
#include "GameUIWorldViewHooks.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerMelee.h"
#include "PlayerWords.h"
#include "UnitMovement.h"

namespace {

const uint32_t kUnitFlagPossessed = 0x01000000;

uint64_t FieldGuid(const CGObject_C* object, uint32_t word) {
  return uint64_t(object->m_obj[word]) | uint64_t(object->m_obj[word + 1]) << 32;
}

// Null covers three cases alike: not the active player, an empty field, and a GUID whose object is
// not known here.
CGObject_C* FarSightObject(const CGPlayer_C* player) {
  if (!player || !player->IsActivePlayer() || !player->m_playerData) return nullptr;
  uint64_t guid = uint64_t(player->m_playerData[PLAYER_FARSIGHT]) | uint64_t(player->m_playerData[PLAYER_FARSIGHT + 1])
                                                                        << 32;
  return guid ? ClntObjMgrFindObject(guid) : nullptr;
}

// The charmer decides; the creator counts only while no charmer is set.
bool IsPossessedBy(const CGObject_C* object, const CGPlayer_C* player) {
  if (!object || !object->IsA(TYPEMASK_UNIT) || !(object->m_obj[UNIT_FIELD_FLAGS] & kUnitFlagPossessed)) return false;
  uint64_t charmer = FieldGuid(object, UNIT_FIELD_CHARMEDBY);
  if (!charmer) charmer = FieldGuid(object, UNIT_FIELD_CREATEDBY);
  return charmer == player->GetGUID();
}

uint64_t CameraTarget() {
  const GAMEUIWORLDVIEWHOOKS& view = GameUIWorldView();
  return view.cameraTarget ? view.cameraTarget() : 0;
}

void SendFarSight(uint8_t watching) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_FAR_SIGHT)).Put8(watching);
  msg.Finalize();
  ClntObjMgrSend(&msg);
}

}  // namespace

void PlayerUpdateControlledUnit(CGPlayer_C* player) {
  if (!player) return;
  CGObject_C* object = FarSightObject(player);
  if (object && CameraTarget() != object->GetGUID()) {
    PlayerStopAttack(player);
    // An object that is only looked through passes 0, so neither it nor the player is named as the
    // mover.
    UnitSetActiveMover(IsPossessedBy(object, player) ? object->GetGUID() : 0);
    if (!(player->m_playerFlags & PLAYERFLAG_CONTROLS_UNIT)) {
      SendFarSight(1);
      player->m_playerFlags |= PLAYERFLAG_CONTROLS_UNIT;
    }
    if (GameUIWorldView().setCameraTarget) GameUIWorldView().setCameraTarget(object->GetGUID());
    return;
  }
  // Reached with no object, or when the camera is already on it; the flag tells whether a 0 is
  // owed to the server.
  if (player->m_playerFlags & PLAYERFLAG_CONTROLS_UNIT) {
    player->m_playerFlags &= ~PLAYERFLAG_CONTROLS_UNIT;
    SendFarSight(0);
  }
  GameUISetCameraTarget(0);
  UnitSetActiveMover(player->GetGUID());
}

void PlayerMaybeUpdateControlledUnit(CGPlayer_C* player) {
  if (player && !(player->m_playerFlags & PLAYERFLAG_CONTROLS_UNIT)) PlayerUpdateControlledUnit(player);
}

void PlayerRefreshControlledUnit(CGPlayer_C* player) {
  if (player && (player->m_playerFlags & PLAYERFLAG_CONTROLS_UNIT)) PlayerUpdateControlledUnit(player);
}

CGUnit_C* PlayerGetControlledUnit(const CGPlayer_C* player) {
  if (!player || !(player->m_playerFlags & PLAYERFLAG_CONTROLS_UNIT)) return nullptr;
  CGObject_C* object = FarSightObject(player);
  return IsPossessedBy(object, player) ? static_cast<CGUnit_C*>(object) : nullptr;
}

int32_t PlayerOnFarSightChanged(uint64_t guid, uint32_t, uint32_t, const void*, void*) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  if (!player || player->GetGUID() != guid) return 1;
  // A GUID whose object is not found is treated like a cleared field: only a view that had
  // switched is put back.
  if (FarSightObject(player))
    PlayerMaybeUpdateControlledUnit(player);
  else
    PlayerRefreshControlledUnit(player);
  return 1;
}
