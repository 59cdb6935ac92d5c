// The game-object messages: page text, spawn, custom and despawn animations, and
// the change handler on GAMEOBJECT_STATE.
#include <cstring>

#include "Base/CDataStore.h"
#include "CGGameObject_C.h"
#include "GameObjectClientHooks.h"
#include "Net/NetClient.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectMgrInternal.h"
#include "ObjectMirror.h"
#include "SErr.h"

namespace {

// Held by value, so the caller's table need not outlive GameObjectClientSetHooks. Entries may be
// null and are tested before a call.
GAMEOBJECTCLIENTHOOKS s_hooks;

// Word index turned into a byte offset; registration and removal must both use it to name the same
// field.
#define GAMEOBJECT_STATE_OFFSET (GAMEOBJECT_WORD_STATE * 4u)

// The type is checked before the cast, so a GUID that names a unit or an unknown object gives
// null.
CGGameObject_C* GameObjectOf(uint64_t guid) {
  CGObject_C* object = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
  return object && object->GetTypeID() == ID_GAMEOBJECT ? static_cast<CGGameObject_C*>(object) : nullptr;
}

// Reads the GUID of a message; false (logged) for a cut body.
bool ReadGuid(CDataStore* msg, NETMESSAGE msgId, uint64_t* guid) {
  // Read first, check after: a cut body shows as a read position beyond the size, so the GUID is
  // only valid once the next test has passed.
  msg->Get64(*guid);
  if ((msg->m_read <= msg->m_size)) return true;
  ObjectClientLogProtocol("game object message %u: cut body dropped", uint32_t(msgId));
  msg->m_read = msg->m_size;
  return false;
}

int32_t OnPageText(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t guid = 0;
  if (ReadGuid(msg, msgId, &guid) && GameObjectOf(guid) && s_hooks.itemTextSetObject)
    s_hooks.itemTextSetObject(guid, false);
  return 1;
}

int32_t OnSpawnAnim(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t guid = 0;
  if (!ReadGuid(msg, msgId, &guid)) return 1;
  // One handler serves spawn (code 1) and despawn (code 6); codes 2 to 5 belong to OnCustomAnim.
  if (CGGameObject_C* object = GameObjectOf(guid)) object->PlayCustomAnim(msgId == SMSG_GAMEOBJECT_SPAWN_ANIM ? 1 : 6);
  return 1;
}

int32_t OnCustomAnim(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  uint64_t guid = 0;
  uint32_t animation = 0;
  msg->Get64(guid).Get32(animation);
  if (!(msg->m_read <= msg->m_size)) {
    ObjectClientLogProtocol("game object message %u: cut body dropped", uint32_t(msgId));
    msg->m_read = msg->m_size;
    return 1;
  }
  CGGameObject_C* object = GameObjectOf(guid);
  // The index comes from the server. 0..3 become codes 2..5, so 3 plays code 5; without the limit
  // a 4 would become 6, the despawn code.
  if (object && animation < 4) object->PlayCustomAnim(animation + 2);
  return 1;
}

// The old value arrives as raw bytes and is copied out without assuming alignment. The new one is
// read from the object, so the field must already hold it when this runs.
int32_t OnStateChanged(uint64_t guid, uint32_t, uint32_t, const void* oldBytes, void*) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->GetTypeID() != ID_GAMEOBJECT) return 1;
  auto* gameObj = static_cast<CGGameObject_C*>(object);
  uint32_t old;
  memcpy(&old, oldBytes, sizeof(old));
  gameObj->m_baseObj->OnStateChanged(old, gameObj->GetState());
  return 1;
}

// Paired by index with s_handlers: both tables must keep the same length and order.
const NETMESSAGE s_messages[] = {SMSG_GAMEOBJECT_PAGETEXT, SMSG_GAMEOBJECT_SPAWN_ANIM, SMSG_GAMEOBJECT_CUSTOM_ANIM,
                                 SMSG_GAMEOBJECT_DESPAWN_ANIM};
const MESSAGE_HANDLER s_handlers[] = {OnPageText, OnSpawnAnim, OnCustomAnim, OnSpawnAnim};

NetClient* Connection() {
  CClientObjectManager* manager = ClntObjMgrGetCurrent();
  return manager ? manager->m_connection : nullptr;
}

}  // namespace

void GameObjectClientSetHooks(const GAMEOBJECTCLIENTHOOKS* hooks) {
  s_hooks = hooks ? *hooks : GAMEOBJECTCLIENTHOOKS{};
}

const GAMEOBJECTCLIENTHOOKS& GameObjectClientHooks() { return s_hooks; }

// The field handler is registered even when there is no connection to take the message handlers.
void GameObjectInitialize() {
  if (NetClient* connection = Connection())
    for (uint32_t i = 0; i < sizeof(s_messages) / sizeof(s_messages[0]); ++i)
      NetClientSetMessageHandler(connection, s_messages[i], s_handlers[i], nullptr);
  GameObjectRegisterFieldHandlers();
}

void GameObjectRegisterFieldHandlers() {
  // The four bytes are the one state word that OnStateChanged copies.
  ClntObjMgrAddTypeFieldHandler(LEVEL_GAMEOBJECT, GAMEOBJECT_STATE_OFFSET, 4, OnStateChanged, nullptr, 0);
}

// Mirrors GameObjectInitialize; the removal repeats the level, offset, function and null context
// given at registration.
void GameObjectShutdown() {
  if (NetClient* connection = Connection())
    for (NETMESSAGE message : s_messages) NetClientClearMessageHandler(connection, message);
  ClntObjMgrRemoveTypeFieldHandler(LEVEL_GAMEOBJECT, GAMEOBJECT_STATE_OFFSET, OnStateChanged, nullptr);
}
