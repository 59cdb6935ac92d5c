// libFuzzer harness of the object-update messages: every input is a run of server
// messages, each a selector byte (SMSG_UPDATE_OBJECT, its compressed form or
// SMSG_DESTROY_OBJECT), a u16 length and the body, dispatched through the message
// layer into a current object manager, with an idle movement pass after each. Every
// field-change handler of the object classes is registered, and after each input
// every visible object takes one drawing step on the recording model. Any crash or
// sanitizer report is a fault. The mirror is emptied after every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <vector>

#include "Base/CDataStore.h"
#include "CGCorpse_C.h"
#include "CGItem_C.h"
#include "ConsoleVar.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectFuzzMirror.h"
#include "ObjectMgrClient.h"
#include "ObjectSelection.h"
#include "RecordingModel.h"
#include "UnitClient.h"
#include "UnitFieldHandlers.h"
#include "WorldFramePickRender.h"

namespace {

using namespace objfuzz;

int32_t DrawObject(uint64_t guid, void*) {
  ObjectRenderCallback(nullptr, 0, guid);
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("ObjectUpdateFuzz");
  StartMirror();
  recmodel::Install();
  UnitRegisterFieldHandlers();
  ObjectSelectionInitialize();
  ItemInitialize();
  CorpseInitialize();
  UnitRegisterPetCVars();
  UnitClientInitialize(nullptr);
  atexit(StopMirror);
  // The selection's settings live as long as the settings table.
  atexit(CVar_Destroy);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint16_t opcodes[3] = {169, 500, 170};
  while (size >= 3) {
    uint16_t opcode = opcodes[data[0] % 3];
    size_t bytes = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (bytes > size) bytes = size;
    Dispatch(opcode, data, bytes);
    data += bytes;
    size -= bytes;
    g_now += 97;
    MovementIdle();
  }
  ClntObjMgrEnumObjects(DrawObject, nullptr);
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  // Every model went with its object: the recorder starts afresh, so it does not grow.
  recmodel::Install();
  return 0;
}
