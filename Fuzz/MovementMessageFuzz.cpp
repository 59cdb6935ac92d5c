// libFuzzer harness of the unit movement messages: every input is a run of server
// messages, each an opcode selector byte, a mover selector byte (the active player,
// a creature, a GUID nobody holds), a u16 length and the body after the GUID,
// dispatched through the message layer to the unit code's handlers, with an idle
// movement pass on a floor of facets after each. Any crash, hang or sanitizer report
// is a fault. The two movers are made anew for every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <vector>

#include "Base/CDataStore.h"
#include "ClntMovement.h"
#include "Collision.h"
#include "Movement.h"
#include "MovementMessageFuzzInput.h"
#include "Net/NetClient.h"
#include "ObjectFuzzMirror.h"
#include "ObjectMgrClient.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"
#include "UnitFieldHandlers.h"
#include "UnitMovement.h"
#include "UpdateBuilder.h"
#include "WorldFacetsDouble.h"

namespace {

using namespace objfuzz;

// A floor at height 0 around the movers.
NQuorrel::CFacet s_floor[2];
const uint64_t s_owners[2] = {0, 0};

bool Floor(const NQuorrel::CAaBox&, uint32_t, const NQuorrel::CFacet** facets, const uint64_t** owners,
           uint32_t* count) {
  *facets = s_floor;
  *owners = s_owners;
  *count = 2;
  return true;
}

void MakeMovers() {
  using namespace testupdate;
  Move stand;
  stand.z = 0.5f;
  Bytes update = Update({Create(movefuzz::kPlayer, 4, stand, {{20, 100}, {26, 100}}, 0x1),
                         Create(movefuzz::kCreature, 3, stand, {{20, 50}, {26, 50}})},
                        false);
  Bytes message = Message(169, update);
  Dispatch(169, message.b.data() + 2, message.b.size() - 2);
  UnitSetActiveMover(movefuzz::kPlayer);
}

void Teardown() {
  UnitMovementUnregisterHandlers(g_client);
  UnitClearActiveMover();
  StopMirror();
  WorldFacetsDoubleSet(nullptr);
  MovementSetHooks(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("MovementMessageFuzz");
  s_floor[0].Set({-500, -500, 0}, {500, -500, 0}, {500, 500, 0});
  s_floor[1].Set({-500, -500, 0}, {500, 500, 0}, {-500, 500, 0});
  MovementSetHooks(ClntMovementHooks());
  WorldFacetsDoubleSet(Floor);
  StartMirror();
  UnitRegisterFieldHandlers();
  UnitMovementRegisterHandlers(g_client);
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeMovers();
  while (size >= 4) {
    uint16_t opcode = movefuzz::kOpcodes[data[0] % movefuzz::kOpcodeCount];
    uint64_t guid = movefuzz::kMovers[data[1] % movefuzz::kMoverCount];
    size_t bytes = size_t(data[2]) | (size_t(data[3]) << 8);
    data += 4;
    size -= 4;
    if (bytes > size) bytes = size;
    std::vector<uint8_t> body;
    if (movefuzz::NamesMover(opcode))
      body.insert(body.end(), reinterpret_cast<const uint8_t*>(&guid), reinterpret_cast<const uint8_t*>(&guid) + 8);
    body.insert(body.end(), data, data + bytes);
    Dispatch(opcode, body.data(), body.size());
    data += bytes;
    size -= bytes;
    g_now += 97;
    MovementIdle();
  }
  UnitClearActiveMover();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  return 0;
}
