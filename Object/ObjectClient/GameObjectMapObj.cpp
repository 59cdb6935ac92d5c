/*
 * Gives map-object game objects their place in the world and moves the two kinds that carry
 * movers: lifts, which follow animation keys around their field position, and ships, which follow
 * a taxi path that can change maps. The factory at the end picks the behaviour; OnStatsReady then
 * enters the world and registers the transport, after which the movement pass drives Update.
 * Update works out the pose from the synced clock, moves the world object and then walks the
 * passenger list. Movers join that list through TransportAddPassenger, and OnDisable makes those
 * still aboard fall and empties it.
 */
#include "GameObjectMapObj.h"

#include <cmath>
#include <new>

#include "CGGameObject_C.h"
#include "ClntMovement.h"
#include "DBClient.h"
#include "GameObjectDefs.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectPresentation.h"
#include "ObjectWorld.h"
#include "SMem.h"
#include "World.h"

using NQuorrel::C3Vector;

namespace {

TRANSPORTCLIENTHOOKS s_hooks;

C3Vector FieldPosition(const CGGameObject_C* owner) {
  return C3Vector(owner->WordFloat(GAMEOBJECT_WORD_POS_X), owner->WordFloat(GAMEOBJECT_WORD_POS_X + 1),
                  owner->WordFloat(GAMEOBJECT_WORD_POS_X + 2));
}

uint32_t Entry(const CGGameObject_C* owner) { return owner->m_obj[OBJECT_FIELD_ENTRY]; }

uint32_t SyncedNow(const CGGameObject_C* owner) { return MovementNow() + owner->m_timeOffset; }

// Null when the mover's guid finds no object or one that is neither unit nor player; the cast
// holds for those two types only.
CGUnit_C* UnitOf(const CMovement& mover) {
  CGObject_C* object = ClntObjMgrFindObject(mover.Guid());
  uint32_t type = object ? object->GetTypeID() : 0;
  return type == ID_UNIT || type == ID_PLAYER ? static_cast<CGUnit_C*>(object) : nullptr;
}

template <class T>
CGGameObject_C_TypeBase* New(CGGameObject_C* owner) {
  // The storage comes from SMemAlloc rather than the global operator new, so it has to go back to
  // the same allocator.
  return new (SMemAlloc(sizeof(T), __FILE__, __LINE__)) T(owner);
}

}  // namespace

void TransportClientSetHooks(const TRANSPORTCLIENTHOOKS* hooks) { s_hooks = hooks ? *hooks : TRANSPORTCLIENTHOOKS{}; }

const TRANSPORTCLIENTHOOKS& TransportClientHooks() { return s_hooks; }

// The active player stands in only when no hook is installed; a hook that answers 0 is taken at
// its word, and a ship's Update then finds no viewer aboard.
uint64_t TransportCameraTarget() { return s_hooks.cameraTarget ? s_hooks.cameraTarget() : ClntObjMgrGetActivePlayer(); }

// Indexed by motion value: Update hands the path's motion unchanged to
// ObjectWorldSetObjectSequence, so the order here must match those values.
const char* const g_shipSequenceNames[4] = {"Stand", "ShipStart", "ShipMoving", "ShipStop"};

// Starting and stopping each lead into a lasting motion; any other value comes back unchanged.
uint32_t TransportNextSequence(uint32_t finished) {
  if (finished == SHIPMOTION_STARTING) return SHIPMOTION_CRUISING;
  if (finished == SHIPMOTION_STOPPING) return SHIPMOTION_STANDING;
  return finished;
}

// Map objects.

CGGameObject_C_Type_MapObj::~CGGameObject_C_Type_MapObj() { LeaveWorld(); }

void CGGameObject_C_Type_MapObj::EnterWorld() { m_worldObject = m_owner->AddToWorld(0, nullptr, 0); }

// Clearing the pointer makes a second call do nothing, as when destruction follows OnDisable.
void CGGameObject_C_Type_MapObj::LeaveWorld() {
  if (!m_worldObject) return;
  ObjectWorldReleaseObject(m_worldObject);
  m_worldObject = nullptr;
}

// What lifts and ships share.

CGGameObject_C_Type_TransportBase::~CGGameObject_C_Type_TransportBase() {
  // Off the transport list first, so that the movement pass cannot reach this behaviour; then the
  // movers are unlinked, as their links must not outlive the list.
  Unregister();
  while (CMovement* m = m_passengers.Head()) m->m_passengerLink.Unlink();
}

// Without a world object there is nothing to test against, so every point counts as inside.
bool CGGameObject_C_Type_TransportBase::IsPointInside(const C3Vector& point) const {
  return !m_worldObject || ObjectWorldIsPointInObject(m_worldObject, point);
}

void CGGameObject_C_Type_TransportBase::AddPassenger(uint64_t mover) {
  CGObject_C* object = ClntObjMgrFindObject(mover);
  uint32_t type = object ? object->GetTypeID() : 0;
  if (type == ID_UNIT || type == ID_PLAYER) AddPassenger(static_cast<CGUnit_C*>(object)->m_move);
}

void CGGameObject_C_Type_TransportBase::AddPassenger(CMovement& mover) {
  // A mover has one passenger link and so rides one transport at a time. Unlinking first takes it
  // off the previous list; boarding the same transport again just moves it to the end.
  mover.m_passengerLink.Unlink();
  m_passengers.LinkNode(&mover, BTPL_LINK_BEFORE, nullptr);
}

void CGGameObject_C_Type_TransportBase::OnDisable() {
  uint32_t now = MovementNow();
  uint64_t player = ClntObjMgrGetActivePlayer();
  for (CMovement *m = m_passengers.Head(), *next; m; m = next) {
    // Read ahead because the body unlinks m.
    next = m_passengers.Next(m);
    if (player && m->Guid() == player) {
      // The active player's fall is queued as an event stamped now; other movers start falling at
      // once and join the active list if the fall began.
      MovementAddEvent(*m, now, PMOVE_FALL);
    } else if (MovementStartFall(*m)) {
      MovementAddToActiveList(*m);
    }
    MovementSetTransport(*m, 0);
    m->m_passengerLink.Unlink();  // a transport the movement code no longer knows
  }
  Unregister();
  LeaveWorld();
}

// TransportRegister is fatal for a linked transport, so the check lets Start run again after a
// re-enable whether or not the link is still there.
void CGGameObject_C_Type_TransportBase::Register() {
  if (!m_owner->m_transportLink.IsLinked()) TransportRegister(m_owner);
}

void CGGameObject_C_Type_TransportBase::Unregister() {
  if (m_owner->m_transportLink.IsLinked()) TransportUnregister(m_owner);
}

bool CGGameObject_C_Type_TransportBase::UpdatePassengerGround(CMovement& mover) {
  CGUnit_C* unit = UnitOf(mover);
  if (!unit) return false;
  unit->UpdateGroundInfo();
  return true;
}

// Lifts.

CGGameObject_C_Type_Transport::CGGameObject_C_Type_Transport(CGGameObject_C* owner)
    : CGGameObject_C_Type_TransportBase(owner) {
  if (const char* why = TransportKeysFind(g_transportAnimationDB, Entry(owner), &m_keys))
    ObjectClientLogProtocol("transport entry %u: %s; it stays in place", Entry(owner), why);
  // Needs m_keys, so it comes after the lookup.
  m_position = PositionAtTime(MovementNow());
}

// The keys give an offset, turned by the four rotation words and added to the field position: a
// turned offset of (0, 0, 5) at (100, 200, 10) gives (100, 200, 15).
C3Vector CGGameObject_C_Type_Transport::PositionAtTime(uint32_t time) {
  float rotation[4];
  for (uint32_t i = 0; i < 4; ++i) rotation[i] = m_owner->WordFloat(GAMEOBJECT_WORD_ROTATION + i);
  return TransportKeysOffsetAt(m_keys, time + m_owner->m_timeOffset, rotation) + FieldPosition(m_owner);
}

void CGGameObject_C_Type_Transport::EnterWorld() {
  m_worldObject = m_owner->AddToWorld(m_owner->GetGUID(), nullptr, 0);
}

void CGGameObject_C_Type_Transport::OnStatsReady() {
  EnterWorld();
  // A lift without keys is never registered, so the movement pass does not update it.
  if (m_keys.m_numKeys) Register();
}

void CGGameObject_C_Type_Transport::Update(uint32_t time, float seconds) {
  C3Vector old = m_position;
  m_position = PositionAtTime(time);
  if (m_worldObject) ObjectWorldMoveObject(m_worldObject, m_position, m_owner->GetFacing());
  C3Vector d = m_position - old;
  float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Moving 2 units in 0.5 seconds gives a speed of 4; a step of no time gives 0 instead of a
  // division by zero.
  m_speed = seconds > 0.0f ? len / seconds : 0.0f;
  // A lift at rest keeps its last direction, which also avoids dividing by a length near zero.
  if (len >= 2.3841858e-7f) m_direction = d * (1.0f / len);
  bool loaded = m_worldObject && ObjectWorldIsObjectLoaded(m_worldObject);
  for (CMovement *m = m_passengers.Head(), *next; m; m = next) {
    next = m_passengers.Next(m);
    // Releases passengers that AddPassenger left waiting, on the first update that finds the world
    // object loaded.
    if (loaded && (m->m_flags & MOVEFLAG_AWAITING_TRANSPORT)) MovementDoneAwaitingTransport(*m);
    UpdatePassengerGround(*m);
  }
}

void CGGameObject_C_Type_Transport::AddPassenger(CMovement& mover) {
  CGGameObject_C_Type_TransportBase::AddPassenger(mover);
  if (!m_owner->IsModelLoaded()) MovementAwaitTransport(mover);
}

// Ships.

CGGameObject_C_Type_MapObjTransport::CGGameObject_C_Type_MapObjTransport(CGGameObject_C* owner)
    : CGGameObject_C_Type_TransportBase(owner), m_position(FieldPosition(owner)) {
  m_facing = owner->WordFloat(GAMEOBJECT_WORD_FACING);
}

void CGGameObject_C_Type_MapObjTransport::EnterWorld() {
  m_worldObject = m_owner->AddToWorld(m_owner->GetGUID(), g_shipSequenceNames, 4);
}

void CGGameObject_C_Type_MapObjTransport::OnStatsReady() {
  EnterWorld();
  m_path.table = &g_taxiPathNodeDB;
  m_path.pathId = m_owner->GetPropertyValue(PROP_TAXI_PATH_ID);
  m_path.m_shipSpeed = float(m_owner->GetPropertyValue(PROP_MOVE_SPEED));
  m_path.acceleration = float(m_owner->GetPropertyValue(PROP_ACCEL_RATE));
  m_path.totalTime = 0;
  // Build works from the fields set above. If it fails, Start returns early and the ship keeps the
  // field position taken in the constructor.
  m_pathBuilt = m_path.Build();
  if (!m_pathBuilt)
    ObjectClientLogProtocol("ship entry %u, path %u: %s; it stays in place", Entry(m_owner), m_path.pathId,
                            m_path.Failure());
  Start();
}

void CGGameObject_C_Type_MapObjTransport::OnPostReenable() {
  EnterWorld();
  // The world object is entered anew, so its sequences must be hooked again. A last motion of 4
  // lies past the four sequences and means none is set yet; the path built in OnStatsReady is
  // kept.
  m_sequenceHooked = 0;
  m_lastMotion = 4;
  Start();
}

void CGGameObject_C_Type_MapObjTransport::Start() {
  if (!m_pathBuilt) return;
  Register();
  // Poses the ship at once instead of waiting for the next movement pass.
  Update(MovementNow(), 0.0f);
}

void CGGameObject_C_Type_MapObjTransport::Update(uint32_t time, float) {
  bool first = m_lastMotion == 4;
  uint32_t map = 0xFFFFFFFFu, motion = 0, leg = 0;
  C3Vector position;
  float facing = 0.0f;
  // The pose depends on the synced time alone, not on the previous pose, so skipped updates add no
  // drift.
  m_path.Evaluate(time + m_owner->m_timeOffset, &map, &motion, &position, &facing, &leg);
  // While the path runs on another map the ship keeps its last pose here. Recording the leg means
  // that only a later change of leg can count as a crossing.
  if (map != ClntObjMgrGetMapID()) {
    m_lastLeg = leg;
    return;
  }
  m_position = position;
  m_facing = facing;
  if (m_worldObject) {
    ObjectWorldMoveObject(m_worldObject, m_position, m_facing);
    if (!m_sequenceHooked && ObjectWorldIsObjectLoaded(m_worldObject)) {
      ObjectWorldHookTransportSequences(m_worldObject);
      m_sequenceHooked = 1;
    }
    // Motions met while loading are not recorded: if the ship is cruising when the hook succeeds,
    // m_lastMotion is still 4 and the cruising sequence starts at once.
    if (m_sequenceHooked && motion != m_lastMotion) {
      ObjectWorldSetObjectSequence(m_worldObject, motion);
      m_lastMotion = motion;
    }
  }
  bool viewerAboard = false;
  uint64_t viewer = TransportCameraTarget();
  for (CMovement *m = m_passengers.Head(), *next; m; m = next) {
    next = m_passengers.Next(m);
    if (m_sequenceHooked && (m->m_flags & MOVEFLAG_AWAITING_TRANSPORT)) MovementDoneAwaitingTransport(*m);
    if (viewer && m->Guid() == viewer) viewerAboard = true;
    UpdatePassengerGround(*m);
  }
  if (leg == m_lastLeg) return;
  // Stored before the checks below, so a change from leg 0 to 1 is handled once, and a viewer who
  // boards later on leg 1 does not set off the loading.
  m_lastLeg = leg;
  if (!viewerAboard || first) return;
  CGObject_C* unit = ClntObjMgrFindObject(viewer);
  if (!unit) return;
  // The new leg may lie far away: everything around the viewer is read behind
  // the loading screen before the next frame.
  if (s_hooks.crossingBegin) s_hooks.crossingBegin(Entry(m_owner), leg);
  C3Vector at = unit->GetPosition();
  CWorld::PreloadMapAt(&at);
  ObjectsUpdateWorldTransforms();
  if (s_hooks.crossingEnd) s_hooks.crossingEnd();
}

void CGGameObject_C_Type_MapObjTransport::AddPassenger(CMovement& mover) {
  CGGameObject_C_Type_TransportBase::AddPassenger(mover);
  // The wait ends in Update once the sequences are hooked, which itself requires a loaded world
  // object.
  if (!m_worldObject || !ObjectWorldIsObjectLoaded(m_worldObject)) MovementAwaitTransport(mover);
  MovementLog("0x%016llX: Attaching to transport (0x%016llX) at position(%g,%g).  Synced time is (0x%08X)\n",
              (unsigned long long)mover.Guid(), (unsigned long long)m_owner->GetGUID(), double(m_position.x),
              double(m_position.y), SyncedNow(m_owner));
}

void TransportAddPassenger(CGGameObject_C* transport, CMovement& mover) {
  uint32_t type = transport->GetObjectType();
  // Only these two types have a behaviour derived from the transport base; for others the cast
  // would be wrong, so the call does nothing.
  if (type == GAMEOBJECT_TYPE_TRANSPORT || type == GAMEOBJECT_TYPE_MO_TRANSPORT)
    static_cast<CGGameObject_C_Type_TransportBase*>(transport->m_baseObj)->AddPassenger(mover);
}

// True only while the active player rides a ship with this entry; lifts do not count, and *path is
// left untouched on false.
bool TransportPathOfActivePlayer(uint32_t transportEntry, uint32_t* path) {
  CGUnit_C* player = nullptr;
  if (CGObject_C* object = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer()))
    if (object->GetTypeID() == ID_PLAYER) player = static_cast<CGUnit_C*>(object);
  CGObject_C* object = player ? ClntObjMgrFindObject(player->m_move.m_transportGUID) : nullptr;
  if (!object || object->GetTypeID() != ID_GAMEOBJECT) return false;
  CGGameObject_C* ship = static_cast<CGGameObject_C*>(object);
  if (ship->GetObjectType() != GAMEOBJECT_TYPE_MO_TRANSPORT || Entry(ship) != transportEntry) return false;
  *path = ship->GetPropertyValue(PROP_TAXI_PATH_ID);
  return true;
}

CGGameObject_C_TypeBase* GameObjectCreateMapObjBehaviour(CGGameObject_C* owner, uint32_t typeId) {
  switch (typeId) {
    case GAMEOBJECT_TYPE_TRANSPORT: return New<CGGameObject_C_Type_Transport>(owner);
    case GAMEOBJECT_TYPE_MO_TRANSPORT: return New<CGGameObject_C_Type_MapObjTransport>(owner);
    // Every other type id gets the plain map object, which carries no passengers.
    default: return New<CGGameObject_C_Type_MapObj>(owner);
  }
}
