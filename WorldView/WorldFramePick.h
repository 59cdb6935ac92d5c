// What lies under the mouse in the world: the object models placed by the last
// render (the candidates), the hit filter that says which of them may be picked
// while the player does what he does, and the pick itself: cheap bounds first,
// collision meshes next, full geometry only while several candidates remain, then
// the pick priority and the distance.
//
// The model and world questions are the model renderer's and the world's, asked
// through the functions below (WorldFramePickModels.cpp), which a test's double
// replaces at link time (TestSupport/WorldPick).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "WorldFrame.h"

class CGObject_C;
class CGUnit_C;
struct CEntityQueryRecord;

// Hit filter bits.
#define HIT_TEST_NOTHING 0x0u
#define HIT_TEST_WORLD 0x1u
#define HIT_TEST_GAMEOBJECTS 0x2u
#define HIT_TEST_CREATURES 0x4u
#define HIT_TEST_PLAYERS 0x8u
#define HIT_TEST_SELF 0x10u  // the active player and the units it owns
#define HIT_TEST_CORPSES 0x20u
#define HIT_TEST_OBJECTS 0x3Eu
#define HIT_TEST_PARTY 0x10000u
#define HIT_TEST_ASSIST 0x20000u
#define HIT_TEST_ATTACK 0x40000u
#define HIT_TEST_RELATIONS 0x70000u
#define HIT_TEST_LIVING 0x100000u
#define HIT_TEST_DEAD 0x200000u
#define HIT_TEST_LIFE 0x300000u
#define HIT_TEST_WALKABLE 0x400000u

// World query flags of the hover segment (0x4111 on walkable ground only) and of
// the line of sight to a picked object.
#define PICK_WORLD_QUERY 0x111u
#define PICK_WORLD_QUERY_WALKABLE 0x4111u
#define PICK_SIGHT_QUERY 0x11u

// The model renderer's and the world's answers the pick needs. Segments and
// matrices of the model questions are camera-relative; the world's is in world
// space.

// Refreshes the culling planes from the current view.
void WorldPickRefreshFrustum();
// The model (attached models included) at the matrix and scale lies in view.
bool WorldPickModelIsVisible(HMODEL model, const NQuorrel::C44Matrix& world, float scale);
// Distances along the segment from p0.
bool WorldPickModelIntersectBounds(HMODEL model, float scale, const NQuorrel::C3Vector& p0,
                                   const NQuorrel::C3Vector& p1, float* distance);
bool WorldPickModelHasCollision(HMODEL model);
bool WorldPickModelIntersectCollision(HMODEL model, const NQuorrel::C44Matrix& world, const NQuorrel::C3Vector& p0,
                                      const NQuorrel::C3Vector& p1, float* distance);
bool WorldPickModelIntersectSegment(HMODEL model, float scale, const NQuorrel::C3Vector& p0,
                                    const NQuorrel::C3Vector& p1, float* distance);
// The first world hit of start..end below *t (which starts at 1).
bool WorldPickWorldIntersectSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* t,
                                    uint32_t flags);

// The pick over the world frame's candidate, rejected and free lists (or a
// test's). A record comes from the free list when one is there; releasing drops
// its model reference and keeps it for reuse.
class CWorldPick {
public:
  CWorldPick(CModelRecordList* candidates, CModelRecordList* rejected, CModelRecordList* free)
      : m_candidates(*candidates), m_rejected(*rejected), m_free(*free) {}
  explicit CWorldPick(CGWorldFrame* frame)
      : CWorldPick(&frame->m_candidates, &frame->m_rejected, &frame->m_freeRecords) {}

  // A placed model (a new reference is taken) appended to the candidates.
  void AddCandidate(HMODEL model, uint64_t guid, float scale);
  void Release(CModelRecord* record);
  void ReleaseCandidates();
  void ReleaseRejected();
  // Every record released and freed (the lists' owner goes).
  void FreeAll();
  uint32_t CandidateCount() const;
  uint32_t FreeCount() const;
  // The rejected record of guid, or null.
  const CModelRecord* FindRejected(uint64_t guid) const;

  // The object under the camera-relative segment that the filter lets be
  // picked: its GUID and distance; 0 when none.
  uint64_t PickObject(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, uint32_t filter,
                      const NQuorrel::C3Vector& camera, float* distance);
  // The world and the objects along start..end (world space): 0 nothing (or an
  // object hidden behind the world), 1 a world position, 2 an object.
  uint32_t HitTestSegment(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, uint32_t filter,
                          const NQuorrel::C3Vector& camera, CGWorldFrameHit* out);

  CModelRecordList& m_candidates;
  CModelRecordList& m_rejected;
  CModelRecordList& m_free;

private:
  uint32_t CollectModelHits(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1, uint32_t filter,
                            const NQuorrel::C3Vector& camera);
  uint32_t RefineHitsByCollision(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1,
                                 const NQuorrel::C3Vector& camera);
  uint32_t RefineHitsByGeometry(const NQuorrel::C3Vector& p0, const NQuorrel::C3Vector& p1);
  void ChooseBestHit();
};

// What a spell waiting for its target allows, as bits of the predicates asked.
enum : uint32_t {
  PICKSPELL_LOCATION = 0x1,
  PICKSPELL_GAMEOBJECTS = 0x2,
  PICKSPELL_UNITS = 0x4,
  PICKSPELL_OWN_UNITS = 0x8,
  PICKSPELL_PARTY = 0x10,
  PICKSPELL_FRIENDLY = 0x20,
  PICKSPELL_HOSTILE = 0x40,
  PICKSPELL_DEAD = 0x80,
  PICKSPELL_CORPSES = 0x100,
  PICKSPELL_ITEMS = 0x200,
  PICKSPELL_STRING = 0x400,
};
// The targeting spell's filter from its answers.
uint32_t WorldPickSpellFilter(uint32_t allows);
// The filter of this moment: the targeting spell's, else by AutoInteract (with an
// empty cursor) and the active player. cursorEmpty: the cursor holds nothing.
uint32_t WorldPickGetHitTestFilter(bool cursorEmpty);
// 3 a living unit, 2 a lootable one, 1 a usable game object, else 0.
uint32_t WorldPickPriority(CGObject_C* object, uint32_t now);
// Whether the filter lets the candidate's object be picked.
bool WorldPickIsObjectPickable(CGObject_C* object, uint32_t filter);
bool WorldPickIsUnitPickable(CGUnit_C* unit, uint32_t filter);

// The running hit test's object that the world's object collision leaves out.
void WorldPickSetExcludedGuid(uint64_t guid);
// The world's question about an object's collision: its model, world box, render
// scale and matrix; 0 for the excluded object, objects whose pick hook says no and
// objects that are not game objects.
int32_t ObjectCollisionCallback(uint64_t guid, uint32_t pass, CEntityQueryRecord* data);

// The cursor's answer over a unit: a kind (its Unable form beyond reach), or
// WORLDPICK_CURSOR_RESET for the cursor's default.
#define WORLDPICK_CURSOR_RESET 0xFFFFFFFFu
uint32_t WorldPickUnitCursor(CGUnit_C* unit, uint32_t now);
