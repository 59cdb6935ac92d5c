/*
 * Keeps the single flight map in the static s_taxi, which the script functions read through
 * TaxiMapFrameState. TaxiMapOpen filters the node table by the two masks, gathers the accepted
 * nodes and their bounding box, lets TaxiMapSetup prepare the picture, and then turns world
 * positions into fractions of that box. The node count is stored last, so no slot is valid before
 * its position is. TaxiMapClose ends an opening and is also the way out when the current node has
 * no record.
 */
#include "TaxiMapFrame.h"

#include <algorithm>
#include <cstring>

#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "NpcInteraction.h"
#include "ScriptEventIds.h"
#include "TaxiMapFrameInternal.h"

namespace {

const float kPad = 0.1f;
// A box of no size (one node, or all at one spot) is shown as one terrain tile.
const float kHalfTile = 533.3333f / 2.0f;

TAXIMAPSTATE s_taxi = {};

float Clamp(float v) { return std::min(std::max(v, -TAXI_MAP_EXTENT), TAXI_MAP_EXTENT); }

// The box of the listed nodes widened by a tenth per side and kept on the world.
void PadBox(TAXIRECT* box) {
  // Both pads are taken before the edges move, so the two sides grow equally: 100 to 300 becomes
  // 80 to 320.
  const float padX = (box->maxX - box->minX) * kPad, padY = (box->maxY - box->minY) * kPad;
  box->minX -= padX;
  box->maxX += padX;
  box->minY -= padY;
  box->maxY += padY;
  if (box->maxX - box->minX <= 0.0f && box->maxY - box->minY <= 0.0f) {
    box->minX -= kHalfTile;
    box->maxX += kHalfTile;
    box->minY -= kHalfTile;
    box->maxY += kHalfTile;
  }
  box->minX = Clamp(box->minX);
  box->maxX = Clamp(box->maxX);
  box->minY = Clamp(box->minY);
  box->maxY = Clamp(box->maxY);
}

// The edges themselves count as on the world; a NaN compares false and is left out.
bool OnWorld(float v) { return v >= -TAXI_MAP_EXTENT && v <= TAXI_MAP_EXTENT; }

}  // namespace

// Copies the bits instead of converting the number: 1065353216 gives 1.0.
float TaxiMapNodeFloat(int32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

TAXIMAPSTATE& TaxiMapFrameState() { return s_taxi; }

void TaxiMapFrameInitialize() { s_taxi = TAXIMAPSTATE(); }

void TaxiMapFrameLeaveWorld() { TaxiMapClose(); }

void TaxiMapOpen(uint64_t flightMaster, uint32_t currentNode, uint64_t firstMask, uint64_t secondMask) {
  if (!flightMaster) return;
  if (s_taxi.flightMaster == flightMaster) return;
  if (s_taxi.flightMaster) TaxiMapClose();
  NpcInteractionSet(flightMaster, NPC_INTERACTION_DISTANCE_SQ);
  // Set before the table lookup, because TaxiMapClose does nothing while the GUID is 0.
  s_taxi.flightMaster = flightMaster;
  s_taxi.currentNode = currentNode;
  s_taxi.count = 0;
  const TaxiNodesRec* current = g_taxiNodesDB.GetRecord(int32_t(currentNode));
  if (!current) {
    TaxiMapClose();
    return;
  }
  // Starts inside out, so the first accepted node sets all four edges.
  TAXIRECT box = {TAXI_MAP_EXTENT, TAXI_MAP_EXTENT, -TAXI_MAP_EXTENT, -TAXI_MAP_EXTENT};
  TAXIMAPNODE nodes[TAXIMAP_MAX_NODES];
  uint32_t count = 0;
  const uint64_t shown = firstMask | secondMask;
  // Ids start at 1 but mask bits at 0: node 5 is bit 4, and node 64 takes the last bit.
  for (uint32_t id = 1; id <= TAXIMAP_MAX_NODES; ++id) {
    const TaxiNodesRec* rec = g_taxiNodesDB.GetRecord(int32_t(id));
    if (!rec || rec->m_col1 != current->m_col1 || !(shown >> (id - 1) & 1)) continue;
    const float x = TaxiMapNodeFloat(rec->m_col2), y = TaxiMapNodeFloat(rec->m_col3);
    if (!OnWorld(x) || !OnWorld(y)) continue;
    box.minX = std::min(box.minX, x);
    box.maxX = std::max(box.maxX, x);
    box.minY = std::min(box.minY, y);
    box.maxY = std::max(box.maxY, y);
    nodes[count++] = TAXIMAPNODE{id, 0.0f, 0.0f};
  }
  s_taxi.prepared = false;
  if (!count) return;
  PadBox(&box);
  if (!TaxiMapSetup(int32_t(currentNode), firstMask, secondMask, &box)) return;
  s_taxi.prepared = true;
  s_taxi.box = box;
  // One side serves both axes, which relies on the box being square after TaxiMapSetup. With a box
  // from 0 to 1000 both ways, world (250, 900) becomes x 0.1, y 0.25.
  const float side = box.maxX - box.minX;
  for (uint32_t i = 0; i < count; ++i) {
    const TaxiNodesRec* rec = g_taxiNodesDB.GetRecord(int32_t(nodes[i].id));
    const float x = TaxiMapNodeFloat(rec->m_col2), y = TaxiMapNodeFloat(rec->m_col3);
    // West is left; y grows northwards from the picture's bottom.
    s_taxi.nodes[i] = TAXIMAPNODE{nodes[i].id, side > 0.0f ? (box.maxY - y) / side : 0.5f,
                                  side > 0.0f ? (x - box.minX) / side : 0.5f};
  }
  s_taxi.count = count;
  FrameScript_SignalEvent(EVENT_TAXIMAP_OPENED);
}

void TaxiMapClose() {
  uint64_t flightMaster = s_taxi.flightMaster;
  if (!flightMaster) return;
  // Cleared first: ending the interaction closes this window again.
  s_taxi.flightMaster = 0;
  s_taxi.count = 0;
  NpcInteractionEndIfGuid(flightMaster);
  FrameScript_SignalEvent(EVENT_TAXIMAP_CLOSED);
}

uint64_t TaxiMapFrameGetFlightMaster() { return s_taxi.flightMaster; }
