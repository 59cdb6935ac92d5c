// libFuzzer harness of the game-object messages: every input is a run of server
// messages, each a selector byte (SMSG_UPDATE_OBJECT, SMSG_GAMEOBJECT_QUERY_RESPONSE,
// SMSG_GAMEOBJECT_CUSTOM_ANIM, SMSG_GAMEOBJECT_PAGETEXT, the spawn and despawn
// animations), a u16 length and the body. Updates create game objects of any type
// and state, records from the answers reach the live objects, and after each
// message every game object's model "loads" and finishes its sequence, so the
// behaviours' animation machine runs on server values. Any crash or sanitizer
// report is a fault. The mirror and the record cache are emptied after every input.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <vector>

#include "Base/CDataStore.h"
#include "CGGameObject_C.h"
#include "DBCacheInstances.h"
#include "GameObjectClientHooks.h"
#include "ModelDouble.h"
#include "Movement.h"
#include "Net/NetClient.h"
#include "ObjectFuzzMirror.h"
#include "ObjectMgrClient.h"

namespace {

using namespace objfuzz;
HMODEL const kModel = reinterpret_cast<HMODEL>(0x1000);
ModelSequenceDone s_done;

int32_t QueryResponse(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  g_gameObjectCache.HandleResponse(msg, true);
  return 1;
}

// Every game object's model loads; the sequences the machine started end.
int32_t LoadAndFinish(uint64_t guid, void*) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->GetTypeID() != ID_GAMEOBJECT) return 1;
  auto* gameObj = static_cast<CGGameObject_C*>(object);
  if (gameObj->HasStats()) gameObj->CheckModelLoaded();
  if (gameObj->IsModelLoaded() && s_done) s_done(kModel, gameObj);
  return 1;
}

void Teardown() {
  GameObjectShutdown();
  StopMirror();
  g_gameObjectCache.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartHome("GameObjectMessageFuzz");
  static MODELDOUBLE models = {};
  models.objectCreateModel = [](const char*, uint32_t, uint32_t) { return kModel; };
  models.modelIsLoaded = [](HMODEL, int32_t) { return true; };
  models.modelSetSequenceDoneCallback = [](HMODEL, ModelSequenceDone done, void*) { s_done = done; };
  // The model has every other animation, so the machine borrows as well as plays.
  models.modelHasAnimation = [](HMODEL, uint32_t animation) { return int32_t(animation % 2 == 1); };
  ModelDoubleInstall(&models);
  static GAMEOBJECTCLIENTHOOKS hooks = {};
  GameObjectClientSetHooks(&hooks);
  StartMirror();
  NetClientSetMessageHandler(g_client, SMSG_GAMEOBJECT_QUERY_RESPONSE, QueryResponse, nullptr);
  GameObjectInitialize();
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint16_t opcodes[6] = {169, 95, 179, 477, 530, 531};
  while (size >= 3) {
    uint16_t opcode = opcodes[data[0] % 6];
    size_t bytes = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (bytes > size) bytes = size;
    Dispatch(opcode, data, bytes);
    data += bytes;
    size -= bytes;
    g_now += 97;
    ClntObjMgrEnumObjects(LoadAndFinish, nullptr);
  }
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  g_gameObjectCache.Clear();
  return 0;
}
