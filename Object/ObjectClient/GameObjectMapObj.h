// The game objects placed into the world as world objects instead of object
// models: plain map objects (type 14), lifts that cycle through key frames (type
// 11) and ships that follow a taxi path (type 15). Lifts and ships move on their
// own from the synced time alone (the tick count plus the object's time offset),
// carry the movers that ride them and are moved before every mover of a movement
// pass (TransportRegister).
//
// Table data never reaches an assertion: a lift whose key frames are refused and a
// ship whose path is refused stay where they were placed, out of the transport
// list, with one "connection.log" line; a passenger whose unit is gone is passed
// over. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "GameObjectTypes.h"
#include "KelClientDB.h"
#include "Movement.h"
#include "ShipPath.h"
#include "TransportKeys.h"

struct TaxiPathNodeRec;

// What transports need above the object layer. Every entry may be null: the
// camera follows the active player and nothing is shown over a crossing.
struct TRANSPORTCLIENTHOOKS {
  uint64_t (*cameraTarget)();                      // the object the camera follows
  void (*cameraSetTransport)(uint64_t transport);  // the camera rides it (0: leaves it)
  // The loading screen over a ship's crossing to another leg (fed by the file and
  // map progress while it shows), and its end.
  void (*crossingBegin)(uint32_t transportEntry, uint32_t leg);
  void (*crossingEnd)();
};
// Installs the table (copied); null restores the empty one.
void TransportClientSetHooks(const TRANSPORTCLIENTHOOKS* hooks);
const TRANSPORTCLIENTHOOKS& TransportClientHooks();
uint64_t TransportCameraTarget();

// A ship's world-object sequences by motion state: Stand, ShipStart, ShipMoving, ShipStop.
extern const char* const g_shipSequenceNames[4];
// The sequence after a finished one: moving after starting, standing after stopping,
// else the same again.
uint32_t TransportNextSequence(uint32_t finished);

struct PassengerLink {
  static TSLink<CMovement>* Link(CMovement* node, int32_t) { return &node->m_passengerLink; }
};
typedef TSList<CMovement, PassengerLink> PASSENGERLIST;

class CGGameObject_C_Type_MapObj : public CGGameObject_C_TypeBase {
public:
  using CGGameObject_C_TypeBase::CGGameObject_C_TypeBase;
  ~CGGameObject_C_Type_MapObj() override;
  bool UsesModelBounds() const override { return false; }
  bool IsSelectable() const override { return false; }
  bool CanUse() const override { return false; }
  void* GetWorldObject() const override { return m_worldObject; }
  void OnStatsReady() override { EnterWorld(); }
  void OnPostReenable() override { EnterWorld(); }
  void OnDisable() override { LeaveWorld(); }

  void* m_worldObject = nullptr;

protected:
  // Lifts and ships name themselves as the world object's owner; ships give it
  // their four sequences.
  virtual void EnterWorld();
  void LeaveWorld();
};

// What lifts and ships share: the passengers, the transport list and the world
// object's answer to whether it still holds a point.
class CGGameObject_C_Type_TransportBase : public CGGameObject_C_Type_MapObj {
public:
  using CGGameObject_C_Type_MapObj::CGGameObject_C_Type_MapObj;
  ~CGGameObject_C_Type_TransportBase() override;
  bool IsPointInside(const NQuorrel::C3Vector& point) const override;
  // The mover (of a unit) joins the passengers, leaving any list it was in.
  void AddPassenger(uint64_t mover) override;
  virtual void AddPassenger(CMovement& mover);
  void OnDisable() override;

  PASSENGERLIST m_passengers;

protected:
  void Register();
  void Unregister();
  // The passenger's unit brings its ground up to date; false when it is gone.
  static bool UpdatePassengerGround(CMovement& mover);
};

class CGGameObject_C_Type_Transport : public CGGameObject_C_Type_TransportBase {
public:
  // Finds the owner's key frames and places the lift at now.
  explicit CGGameObject_C_Type_Transport(CGGameObject_C* owner);
  NQuorrel::C3Vector GetPosition() const override { return m_position; }
  NQuorrel::C3Vector GetVelocity() const override { return m_direction * m_speed; }
  void OnStatsReady() override;
  void OnPostReenable() override { OnStatsReady(); }
  void Update(uint32_t time, float seconds) override;
  // The placed position plus the key-frame offset at a tick count.
  NQuorrel::C3Vector PositionAtTime(uint32_t time);

  TransportKeys m_keys;
  NQuorrel::C3Vector m_position;
  float m_speed = 0.0f;
  NQuorrel::C3Vector m_direction{0.0f, 0.0f, 1.0f};

protected:
  void EnterWorld() override;
  using CGGameObject_C_Type_TransportBase::AddPassenger;
  void AddPassenger(CMovement& mover) override;
};

class CGGameObject_C_Type_MapObjTransport : public CGGameObject_C_Type_TransportBase {
public:
  explicit CGGameObject_C_Type_MapObjTransport(CGGameObject_C* owner);
  NQuorrel::C3Vector GetPosition() const override { return m_position; }
  float GetFacing() const override { return m_facing; }
  void OnStatsReady() override;
  void OnPostReenable() override;
  // The seconds are not used: the path gives the place at the time.
  void Update(uint32_t time, float seconds) override;

  ShipPath<KelClientDB<TaxiPathNodeRec>> m_path;
  NQuorrel::C3Vector m_position;
  float m_facing = 0.0f;
  uint32_t m_lastMotion = 4;  // no motion state: the first update after (re)enabling
  uint32_t m_lastLeg = 0;
  uint8_t m_sequenceHooked = 0;

protected:
  void EnterWorld() override;
  using CGGameObject_C_Type_TransportBase::AddPassenger;
  void AddPassenger(CMovement& mover) override;
  // Into the list and the first update, when the path was built.
  void Start();
  bool m_pathBuilt = false;
};

// A mover boards a lift or a ship (nothing for other game objects); the mover's
// unit may still be under construction.
void TransportAddPassenger(CGGameObject_C* transport, CMovement& mover);

// The taxi path of the ship the active player rides when that ship is of the
// game-object entry; false otherwise.
bool TransportPathOfActivePlayer(uint32_t transportEntry, uint32_t* path);

// Types 11, 14 and 15, allocated for the owner.
CGGameObject_C_TypeBase* GameObjectCreateMapObjBehaviour(CGGameObject_C* owner, uint32_t typeId);
