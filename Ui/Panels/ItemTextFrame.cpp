#include "ItemTextFrame.h"

#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "FrameScriptEvents.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"

namespace {

const uint32_t kEventItemTextBegin = 264;
const uint32_t kEventItemTextReady = 266;
const uint32_t kEventItemTextClosed = 267;

uint64_t s_object = 0;

// The slot of the item in the bag (the player's inventory or a container), or -1.
int32_t SlotIn(const CGBag_C& bag, uint64_t item) {
  for (uint32_t slot = 0; slot < bag.NumSlots(); ++slot)
    if (bag.SlotGUID(slot) == item) return int32_t(slot);
  return -1;
}

// An item read for the first time is asked for by its container and slot.
void RequestRead(const CGItem_C& item) {
  uint64_t containerGuid = item.GetContainedGUID();
  CGObject_C* container = containerGuid ? ClntObjMgrFindObject(containerGuid) : nullptr;
  const CGBag_C* bag = container ? container->GetBag() : nullptr;
  int32_t slot = bag ? SlotIn(*bag, item.GetGUID()) : -1;
  if (slot >= 0 && slot <= 255) CGPlayer_C::ReadItem(containerGuid, uint8_t(slot));
}

// The reader's window hears ITEM_TEXT_CLOSED once: through the hub when the
// interaction is the reader's, else directly.
void CloseReader() {
  if (s_object && NpcInteractionGetGuid() == s_object)
    NpcInteractionEndIfGuid(s_object);
  else
    FrameScript_SignalEvent(kEventItemTextClosed);
}

}  // namespace

void ItemTextSetObject(uint64_t guid, bool refresh) {
  if (!refresh && guid && guid == s_object) {
    CloseReader();
    return;
  }
  if (guid != s_object) {
    if (!guid) {
      CloseReader();
      s_object = 0;
      return;
    }
    NpcInteractionEndIfGuid(s_object);
    s_object = guid;
  }
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object) {
    s_object = 0;
    return;
  }
  NpcInteractionSet(guid, NPC_INTERACTION_DISTANCE_SQ);
  FrameScript_SignalEvent(kEventItemTextBegin);
  const CGItem_C* item = object->GetTypeID() == ID_ITEM || object->GetTypeID() == ID_CONTAINER
                             ? static_cast<const CGItem_C*>(object)
                             : nullptr;
  if (item && !item->Word(ITEM_WORD_ITEM_TEXT_ID) && !(item->Word(ITEM_WORD_FLAGS) & ITEM_FLAG_LOCAL))
    RequestRead(*item);
  else
    ItemTextShowPage(guid, true);
}

void ItemTextShowPage(uint64_t guid, bool translate) {
  if (!guid || guid != s_object || !ClntObjMgrFindObject(guid)) return;
  FrameScript_SignalEvent(kEventItemTextReady);
}

uint64_t ItemTextFrameGetObject() { return s_object; }

void ItemTextFrameInteractionEnded() { FrameScript_SignalEvent(kEventItemTextClosed); }

void ItemTextFrameLeaveWorld() { ItemTextSetObject(0, false); }
