// A ship's travel along a taxi path: the path's nodes become legs (one smooth
// curve per stretch on one map), each timed with a fixed cruising speed and a
// fixed acceleration into and out of its stops. Where the ship is, which way it
// faces and whether it stands, speeds up, cruises or slows down follow from the
// time alone, so every client shows it at the same place for the same synced time.
//
// Table data never reaches an assertion: a path without rows, a speed or
// acceleration that is not positive, a leg of more than 1,024 nodes or fewer than
// the curve's four, a leg of zero travel time or a cycle beyond 2^31 ms is refused
// (Build answers false with the reason; the path has no legs and Evaluate finds
// none). Evaluate allocates nothing.
//
// Threads: main thread only; a built path never changes.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/C3Spline.h"
#include "Quorrel/C3Vector.h"

// What Evaluate tells of the ship.
enum SHIPMOTION : uint32_t {
  SHIPMOTION_STANDING = 0,
  SHIPMOTION_STARTING = 1,
  SHIPMOTION_CRUISING = 2,
  SHIPMOTION_STOPPING = 3,
};

// Node flags of a taxi path row.
#define SHIPPATH_NODE_NEW_LEG 0x1u
#define SHIPPATH_NODE_STOP 0x2u
#define SHIPPATH_MAX_POINTS 1024u

class ShipPathBase {
public:
  struct Segment {
    uint32_t endTime;  // cycle time of arrival at the segment's end
    float length;      // arc length from the leg's start to the segment's end
    uint32_t pause;    // ms waited there; 0 for the leg's final segment
  };
  struct PathPause {
    uint32_t pointIndex;  // the stop's node within the leg's points
    uint32_t delay;       // ms
  };
  struct Leg {
    Leg() = default;
    Leg(Leg&& other) noexcept;
    uint32_t mapId = 0;
    NQuorrel::C3Spline_CatmullRom spline;
    uint32_t startTime = 0;
    uint32_t m_splineTime = 0;  // travel time without stops; never 0 once built
    uint32_t endTime = 0;
    TSGrowableArray<Segment> segments;
  };

  // Set by the owner before Build.
  uint32_t pathId = 0xFFFFFFFFu;
  float m_shipSpeed = 0.0f;   // cruising speed, units per second
  float acceleration = 0.0f;  // units per second squared, for speeding up and slowing down
  uint32_t totalTime = 0;     // ms of one cycle; 0 while not built
  TSGrowableArray<Leg> m_leg;

  // The time of a stretch of length d: from cruising into a stop or out of it
  // (one ramp), from stop to stop (two ramps) or at cruising speed (no ramp), in ms
  // rounded half away from zero. Non-finite or beyond 2^31 ms gives 0xFFFFFFFF.
  uint32_t OneRampMs(float d) const;
  uint32_t TwoRampMs(float d) const;
  uint32_t NoRampMs(float d) const;

  // Where the ship is at a time (taken modulo the cycle). mapId stays as the caller
  // set it (-1) and the leg index is the number of legs when no leg holds the time.
  void Evaluate(uint32_t time, uint32_t* mapId, uint32_t* motion, NQuorrel::C3Vector* position, float* facing,
                uint32_t* legIndex) const;
  // Drops the legs (the path is not built afterwards).
  void Clear();
  // Why the last Build failed; null after a success.
  const char* Failure() const { return m_failure; }

protected:
  // The working arrays of one leg while the rows are read.
  struct Builder {
    NQuorrel::C3Vector points[SHIPPATH_MAX_POINTS];
    PathPause pauses[SHIPPATH_MAX_POINTS];
    uint32_t numPoints = 0;
    uint32_t numPauses = 0;
  };
  bool Begin();
  // One row in travel order; false refuses the path.
  bool AddRow(Builder& b, uint32_t mapId, uint32_t flags, int32_t delaySeconds, const NQuorrel::C3Vector& position);
  bool Finish(Builder& b);
  bool Fail(const char* why);

private:
  bool BuildLeg(Builder& b, Leg& leg);
  bool m_open = false;
  const char* m_failure = nullptr;
};

// TABLE holds rows with m_pathID, m_mapID, m_x, m_y, m_z, m_flags and m_delay,
// read through GetNumRecords and GetRecordByIndex; the rows of one path are
// consecutive and in travel order.
template <class TABLE>
class ShipPath : public ShipPathBase {
public:
  const TABLE* table = nullptr;
  // Builds the legs from the table's rows of pathId; false (logged by the owner)
  // leaves the path without legs.
  bool Build();
};

template <class TABLE>
bool ShipPath<TABLE>::Build() {
  if (!Begin()) return false;
  int32_t count = table ? table->GetNumRecords() : 0;
  int32_t first = 0;
  while (first < count && uint32_t(table->GetRecordByIndex(first)->m_pathID) != pathId) ++first;
  if (first == count) return Fail("no rows for the path");
  // Large enough that a stack frame would not do; one per build.
  Builder* b = new Builder();
  bool ok = true;
  for (int32_t i = first; ok && i < count; ++i) {
    const auto* row = table->GetRecordByIndex(i);
    if (uint32_t(row->m_pathID) != pathId) break;
    ok = AddRow(*b, uint32_t(row->m_mapID), uint32_t(row->m_flags), row->m_delay,
                NQuorrel::C3Vector(row->m_x, row->m_y, row->m_z));
  }
  ok = ok && Finish(*b);
  delete b;
  return ok;
}
