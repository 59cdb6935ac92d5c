#include "ClientInterfaceJoins.h"

#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "Camera/Camera.h"
#include "ClientServices/SupportInfo.h"
#include "CursorContents.h"
#include "DBServerRecords.h"
#include "GameUIServices.h"
#include "GameUIZone.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "PlayerDispatch.h"
#include "WorldFrame.h"

namespace {

constexpr uint32_t kErrTradeBoundItem = 34;
constexpr uint32_t kErrTradeQuestItem = 35;
constexpr uint32_t kErrTradeBag = 37;

CGObject_C* Find(uint64_t guid, uint32_t typeMask) {
  CGObject_C* object = guid && ClntObjMgrGetCurrent() ? ClntObjMgrFindObject(guid) : nullptr;
  return object && object->IsA(typeMask) ? object : nullptr;
}

// A bound item (a quest item when its record binds as one) or a bag that is not
// empty cannot be traded.
uint32_t CursorItemTradeError() {
  auto* item = static_cast<CGItem_C*>(Find(CursorGetItemGuid(), TYPEMASK_ITEM));
  if (!item) return 0;
  if (item->IsFlaggedOrEnchanted()) {
    const ItemStats_C* record = item->GetRecord();
    return record && (record->m_bonding == 4 || record->m_bonding == 5) ? kErrTradeQuestItem : kErrTradeBoundItem;
  }
  if (const CGBag_C* bag = item->GetBag()) {
    for (uint32_t slot = 0; slot < bag->NumSlots(); ++slot)
      if (bag->SlotGUID(slot)) return kErrTradeBag;
  }
  return 0;
}

// The cinematic's flight: the world frame's camera follows the camera of the model,
// and the hub hears when its sequence has played.
void (*s_flightDone)() = nullptr;

int32_t FlightDone(uint32_t, void*) {
  void (*done)() = s_flightDone;
  s_flightDone = nullptr;
  if (done) done();
  return 1;
}

bool CinematicCameraStart(HMODEL model, const float position[3], float facing, void (*done)()) {
  CGCamera* camera = CGWorldFrame::GetActiveCamera();
  if (!camera || !model) return false;
  s_flightDone = done;
  if (camera->SetModelCamera(model, NQuorrel::C3Vector{position[0], position[1], position[2]}, facing, FlightDone,
                             nullptr))
    return true;
  s_flightDone = nullptr;
  return false;
}

void CinematicCameraEnd() {
  s_flightDone = nullptr;
  if (CGCamera* camera = CGWorldFrame::GetActiveCamera()) camera->ReleaseModelCamera();
}

}  // namespace

void ClientInterfaceJoinWorld(GAMEUIWORLDHOOKS* ui) {
  ui->cursorItemTradeError = CursorItemTradeError;
  ui->cinematicCameraStart = CinematicCameraStart;
  ui->cinematicCameraEnd = CinematicCameraEnd;
  // A cinematic that came before the world was loaded keeps the zone channels still.
  ui->cinematicWaiting = [] { return PlayerGetPendingCinematic() != 0; };
}

void ClientInterfaceJoinSupport(SUPPORTINFOHOOKS* support) {
  support->zoneText = GameUIGetZoneText;
  support->subzoneText = GameUIGetSubzoneText;
}
