/*
 * Turns the active player's position into area-trigger reports by polling a contiguous run of
 * table rows on a repeating timer. PlayerAreaTriggerCheckStart finds the run for a map and arms
 * the timer; each tick looks for a sphere holding the player and sends its ID. The map, row run,
 * reported trigger and timer handle all live in s_check, so one check exists at a time. Because
 * starting does not kill an armed timer, a running check must be stopped before it is started
 * again.
 */
#include "PlayerAreaTrigger.h"

#include "Base/CDataStore.h"
#include "ClientServices/SupportInfo.h"
#include "DBClient.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "UnitClientHooks.h"
#include "UnitTimers.h"

namespace {

// Leaving takes 1.1 times the radius, so standing on the edge does not repeat.
const float kLeaveScale = 1.1f;

struct AREATRIGGERCHECK {
  uint32_t mapID;
  int32_t first;  // -1: the map has no triggers
  int32_t end;
  uint32_t current;
  uint32_t timer;
};
AREATRIGGERCHECK s_check = {0, -1, -1, 0, 0};

float DistanceSquared(const NQuorrel::C3Vector& p, const AreaTriggerRec& rec) {
  float dx = p.x - rec.m_x, dy = p.y - rec.m_y, dz = p.z - rec.m_z;
  return dx * dx + dy * dy + dz * dz;
}

// The run is half open. With rows of maps 0, 0, 1, 1, 1, 5, a search for map 1 gives first 2 and
// end 5; a map without rows gives -1 for both.
void FindRun(uint32_t mapId) {
  s_check.first = -1;
  int32_t count = g_areaTriggerDB.GetNumRecords();
  int32_t row = 0;
  for (; row < count; ++row) {
    const AreaTriggerRec* rec = g_areaTriggerDB.GetRecordByIndex(row);
    BRASK_VALIDATE(rec, "rec");
    uint32_t map = uint32_t(rec->m_ContinentID);
    // The run is the first block of the map's rows: in a table out of order another
    // map's row ends it, so that every row checked is of the map.
    if (map != mapId && s_check.first >= 0) break;
    if (map < mapId) continue;
    if (map > mapId) break;
    if (s_check.first < 0) s_check.first = row;
  }
  s_check.end = s_check.first < 0 ? -1 : row;
}

void Arm() { s_check.timer = UnitTimerAdd(AREATRIGGER_CHECK_MS, AreaTriggerCheck, 0); }

// The trigger the player is still inside (within 1.1 radius) keeps the tick quiet.
bool StillInCurrent(const NQuorrel::C3Vector& position) {
  const AreaTriggerRec* rec = g_areaTriggerDB.GetRecord(int32_t(s_check.current));
  BRASK_VALIDATE(rec, "rec");
  // A trigger of radius 10 is left only at distance 11, compared as 121 against the squared
  // distance, so no square root is needed.
  float reach = kLeaveScale * rec->m_radius;
  return uint32_t(rec->m_ContinentID) == s_check.mapID && DistanceSquared(position, *rec) < reach * reach;
}

const AreaTriggerRec* FindHit(const NQuorrel::C3Vector& position) {
  for (int32_t row = s_check.first; row >= 0 && row < s_check.end; ++row) {
    const AreaTriggerRec* rec = g_areaTriggerDB.GetRecordByIndex(row);
    BRASK_VALIDATE(rec, "rec");
    BRASK_VALIDATE(uint32_t(rec->m_ContinentID) == s_check.mapID,
                   "(uint)rec->m_ContinentID == s_areaTriggerCheck_mapID");
    if (DistanceSquared(position, *rec) < rec->m_radius * rec->m_radius) return rec;
  }
  return nullptr;
}

}  // namespace

void PlayerAreaTriggerCheckStart(uint32_t mapId) {
  s_check.mapID = mapId;
  s_check.current = 0;
  FindRun(mapId);
  if (s_check.first >= 0 && s_check.end > s_check.first) Arm();
}

void PlayerAreaTriggerCheckStop() {
  if (!s_check.timer) return;
  UnitTimerKill(s_check.timer);
  s_check.timer = 0;
}

int32_t AreaTriggerCheck(uint64_t) {
  // Re-arming comes first because every early return below relies on the next tick being set
  // already.
  Arm();
  CGObject_C* object = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  if (!object || !object->IsA(TYPEMASK_PLAYER)) return 1;
  CGUnit_C* player = static_cast<CGUnit_C*>(object);
  if (int32_t(player->m_obj[UNIT_FIELD_HEALTH]) <= 0) return 1;
  if (PlayerGetCurrentMapId() != s_check.mapID) {
    // The stop also kills the timer armed above; the start arms a new one only if the new map has
    // triggers. If it has none, the timer stays 0 and the tick ends here.
    PlayerAreaTriggerCheckStop();
    PlayerAreaTriggerCheckStart(PlayerGetCurrentMapId());
    if (!s_check.timer) return 1;
  }
  NQuorrel::C3Vector position = player->GetPosition();
  if (s_check.current) {
    if (StillInCurrent(position)) return 1;
    s_check.current = 0;
  }
  const AreaTriggerRec* hit = FindHit(position);
  if (!hit) return 1;
  // The position goes out before the trigger ID, so the report follows the movement it rests on.
  player->SendMoveMessage(OsGetTickCount(), MSG_MOVE_HEARTBEAT);
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_AREATRIGGER)).Put32(uint32_t(hit->m_ID));
  msg.Finalize();
  ClntObjMgrSend(&msg);
  s_check.current = uint32_t(hit->m_ID);
  return 1;
}

uint32_t PlayerAreaTriggerCurrent() { return s_check.current; }
bool PlayerAreaTriggerCheckRunning() { return s_check.timer != 0; }
