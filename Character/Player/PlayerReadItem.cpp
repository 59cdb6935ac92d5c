// The server's answer to reading an item: the text shown (or translated first),
// or the reader closed.
#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "FrameScriptEvents.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerEvents.h"
#include "PlayerPanelHooks.h"
#include "PlayerRequests.h"
#include "ScriptEventIds.h"

namespace {

// The first byte of a failed read's body after the guid. Values other than these two mean the item
// cannot be read.
enum READITEMFAILURE : uint8_t {
  READITEM_SHOW = 0,
  READITEM_TRANSLATE = 1,
};

void ShowPage(uint64_t item, bool translate) {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (panels.itemTextShowPage) panels.itemTextShowPage(item, translate);
}

// Detects a read that ran past the end, where m_read is beyond m_size. The reads themselves are
// not tested, so this must run before their values are used.
bool Cut(CDataStore* msg, uint32_t opcode) {
  if (msg->m_read <= msg->m_size) return false;
  ObjectClientLogProtocol("player message %u: cut body dropped", opcode);
  msg->m_read = msg->m_size;
  return true;
}

}  // namespace

void PlayerReadItemResult(uint32_t opcode, CDataStore* msg) {
  uint64_t item = 0;
  msg->Get64(item);
  if (opcode == SMSG_READ_ITEM_OK) {
    if (Cut(msg, opcode)) return;
    CGObject_C* object = item ? ClntObjMgrFindObject(item) : nullptr;
    // Done only when the client holds the object and it is an item; the page is shown in either
    // case.
    if (object && object->GetTypeID() == ID_ITEM) static_cast<CGItem_C*>(object)->MarkLocalFlag();
    ShowPage(item, true);
    return;
  }
  uint8_t reason = 0;
  msg->Get8(reason);
  if (Cut(msg, opcode)) return;
  if (reason == READITEM_SHOW) {
    ShowPage(item, true);
  } else if (reason == READITEM_TRANSLATE) {
    uint32_t waitMs = 0;
    msg->Get32(waitMs);
    if (Cut(msg, opcode)) return;
    ShowPage(item, false);
    // Sent after the page, with the wait in seconds: 1500 ms becomes 1.5.
    FrameScript_SignalEventArgs(EVENT_ITEM_TEXT_TRANSLATION, "%f", double(waitMs) * 0.001);
  } else {
    const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
    // The closing event is for the reader showing this very item; a refusal for another item
    // leaves the open text alone.
    if (panels.itemTextGetObject && panels.itemTextGetObject() == item) FrameScript_SignalEvent(EVENT_ITEM_TEXT_CLOSED);
  }
}

int32_t PlayerOnReadItemResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  PlayerReadItemResult(uint32_t(msgId), msg);
  return 1;
}
