/*
 * Keeps a static grid of zone bytes that a server message fills run by run and that the queries
 * read by cell. Each message writes from the first cell again, in the order of the second index,
 * and there is no separate buffer, so a message that breaks off leaves new cells in front of old
 * ones. World coordinates reach the grid by an integer path for the asked place and a float path
 * for the player, which must agree on the cell size and origin.
 */
#include "ZoneDebug.h"

#include <cmath>
#include <cstring>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"

namespace {

uint8_t s_zoneIDMap[ZONEDEBUG_CELLS][ZONEDEBUG_CELLS];

// cell = (value * 36 + 614400) / 4800, so a cell is 133 1/3 units wide and coordinate 0 falls in
// cell 128; 1000 gives 650400 / 4800, cell 135. The 64-bit type keeps the product from overflowing
// for large inputs.
const int64_t kCellOffset = 614400;
const int64_t kCellSpan = 4800;
const int64_t kCellsPerSpan = 36;

bool InsideMap(int64_t cell) { return cell >= 0 && cell < int64_t(ZONEDEBUG_CELLS); }

// The integer path: a coordinate already truncated to an integer.
int64_t CellOfInteger(int32_t value) { return (int64_t(value) * kCellsPerSpan + kCellOffset) / kCellSpan; }

// The floating path of the player's own position, truncated toward zero; a value
// that is not finite or lies far outside the map gives a cell outside it.
int64_t CellOfFloat(float value) {
  float cell = (value * float(kCellsPerSpan) + float(kCellOffset)) * (1.0f / float(kCellSpan));
  // The negated test also catches NaN. Values between -1 and 0 truncate to cell 0, as the integer
  // division does, and the range is settled before the cast because converting an out-of-range
  // float is undefined.
  if (!(cell > -1.0f) || cell >= float(ZONEDEBUG_CELLS)) return -1;
  return int64_t(cell);
}

}  // namespace

void ZoneDebugInitialize() {
  std::memset(s_zoneIDMap, 0, sizeof(s_zoneIDMap));
  ClientServices_SetMessageHandler(SMSG_ZONE_MAP, ZoneDebugOnZoneMap, nullptr);
}

void ZoneDebugShutdown() { ClientServices_ClearMessageHandler(SMSG_ZONE_MAP); }

int32_t ZoneDebugOnZoneMap(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  uint8_t* write = &s_zoneIDMap[0][0];
  const uint32_t total = ZONEDEBUG_CELLS * ZONEDEBUG_CELLS;
  uint32_t written = 0;
  while (msg->m_read < msg->m_size) {
    // A run takes 5 bytes, one for the zone and four for the count.
    if (msg->m_size - msg->m_read < 5) {
      ObjectClientLogProtocol("zone map: cut run");
      msg->m_read = msg->m_size;
      return 1;
    }
    uint8_t zone = 0;
    uint32_t count = 0;
    msg->Get8(zone).Get32(count);
    // Comparing with the cells left avoids the wrap that written + count could have. With 65530
    // cells written, a run of 10 fills the last 6 and ends the message.
    if (count > total - written) {
      std::memset(write + written, zone, total - written);
      ObjectClientLogProtocol("zone map: runs pass the end of the map");
      msg->m_read = msg->m_size;
      return 1;
    }
    std::memset(write + written, zone, count);
    written += count;
  }
  // The cells not reached keep their earlier values.
  if (written != total) ObjectClientLogProtocol("zone map: runs end %u cells short of the map", total - written);
  return 1;
}

bool ZoneDebugIsInPlayerZone(int32_t x, int32_t y) {
  int64_t cellX = CellOfInteger(x), cellY = CellOfInteger(y);
  CGObject_C* player = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  if (!player) return true;
  NQuorrel::C3Vector position = player->GetPosition();
  int64_t playerX = CellOfFloat(position.x), playerY = CellOfFloat(position.y);
  if (!InsideMap(cellX) || !InsideMap(cellY) || !InsideMap(playerX) || !InsideMap(playerY)) return false;
  return s_zoneIDMap[cellX][cellY] == s_zoneIDMap[playerX][playerY];
}

uint8_t ZoneDebugGetCell(int32_t cellX, int32_t cellY) {
  if (!InsideMap(cellX) || !InsideMap(cellY)) return 0;
  return s_zoneIDMap[cellX][cellY];
}
