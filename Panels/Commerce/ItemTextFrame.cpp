/*
 * Runs one reading session: s_reader holds the open object, the page position and the finished
 * text, and s_pages the page chain as far as it is known. ItemTextSetObject picks the object and
 * its first text, and ItemTextShowPage turns the cached record into s_reader.text and signals that
 * it is ready. A lookup that misses simply ends the attempt. RecordArrived later repeats the
 * opening with refresh set, so both functions must bear being run again for the same object. The
 * script functions read this state and move the page index.
 */
#include "ItemTextFrame.h"

#include "BTPLArray.h"
#include "CGBag_C.h"
#include "CGGameObject_C.h"
#include "CGItem_C.h"
#include "ChatFrame.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerRequests.h"
#include "QuestTextParser.h"
#include "SStr.h"

namespace {

enum : uint32_t {
  ITEMTEXT_EVENT_BEGIN = 264,
  ITEMTEXT_EVENT_READY = 266,
  ITEMTEXT_EVENT_CLOSED = 267,
};

#define ITEMTEXT_TEXT_CHARS 2000u
// Page text passes through two buffers of this size before it reaches the larger s_reader.text.
#define ITEMTEXT_PAGE_CHARS 1024u
#define ITEMTEXT_NAME_CHARS 256u
// Item record words 98, 99 and 100: the first page, its language, its material.
#define ITEMREC_PAGE_TEXT 0u
#define ITEMREC_PAGE_LANGUAGE 1u
#define ITEMREC_PAGE_MATERIAL 2u

// A nonzero itemTextId means a single letter text: paging is refused and s_pages is not used for
// display. The page field is a zero-based index into s_pages.
struct ITEMTEXTSTATE {
  uint64_t object;
  uint32_t itemTextId;
  uint32_t page;
  char text[ITEMTEXT_TEXT_CHARS];
};

ITEMTEXTSTATE s_reader = {};
// Entry 0 the first page, entry k + 1 the page after entry k once known; 0 ends.
TSGrowableArray<uint32_t> s_pages;

// Two entries are the least the reader needs: the first page and the place for its successor. Page
// + 1 is therefore a valid index from the start.
void ResetPages() {
  s_pages.SetCount(2);
  s_pages[0] = 0;
  s_pages[1] = 0;
}

const CGItem_C* AsItem(const CGObject_C* object) {
  // A null object yields null here, so callers can pass a lookup result unchecked. Bags count as
  // items too.
  const uint32_t type = object ? object->GetTypeID() : 0;
  return type == ID_ITEM || type == ID_CONTAINER ? static_cast<const CGItem_C*>(object) : nullptr;
}

const CGGameObject_C* AsGameObject(const CGObject_C* object) {
  return object && object->GetTypeID() == ID_GAMEOBJECT ? static_cast<const CGGameObject_C*>(object) : nullptr;
}

// A page, letter, item or creator's name record arrived for the open object.
int32_t RecordArrived(uint32_t, const uint64_t* guid, uintptr_t, int32_t found) {
  // The GUID test drops records that arrive after the reader has moved on. Refresh is true because
  // a plain call with the open GUID would close the window.
  if (found && guid && *guid && *guid == s_reader.object) ItemTextSetObject(*guid, true);
  return 0;
}

// The item's record, asked for with the reader's callback when missing.
const ItemStats_C* ItemRecord(const CGItem_C& item) {
  const uint64_t guid = item.GetGUID();
  return g_itemCache.GetRecord(int32_t(item.GetEntryID()), &guid, RecordArrived, 0);
}

// The object's first page: the item record's (asked for when missing), a text
// object's own, else none.
uint32_t FirstPage(const CGObject_C& object) {
  if (const CGItem_C* item = AsItem(&object)) {
    const ItemStats_C* record = ItemRecord(*item);
    // Zero can mean that the item has no page or that its record is still on the way. In the
    // second case RecordArrived runs the opening again.
    return record ? record->m_values4[ITEMREC_PAGE_TEXT] : 0;
  }
  return object.GetPageTextID();
}

int32_t SlotIn(const CGBag_C& bag, uint64_t item) {
  for (uint32_t slot = 0; slot < bag.NumSlots(); ++slot)
    if (bag.SlotGUID(slot) == item) return int32_t(slot);
  return -1;
}

// An item read for the first time is asked for by its container and slot.
void RequestRead(const CGItem_C& item) {
  const uint64_t containerGuid = item.GetContainedGUID();
  CGObject_C* container = containerGuid ? ClntObjMgrFindObject(containerGuid) : nullptr;
  const CGBag_C* bag = container ? container->GetBag() : nullptr;
  const int32_t slot = bag ? SlotIn(*bag, item.GetGUID()) : -1;
  // The slot travels as one byte, so 256 would wrap to 0 and name another item. With -1 (container
  // unknown, not a bag, or item not in it) no request is sent.
  if (slot >= 0 && slot <= 255) PlayerReadItem(containerGuid, uint8_t(slot));
}

// The window hears ITEM_TEXT_CLOSED once: through the hub when the interaction is
// the reader's (its close entry point fires it), else directly.
void CloseReader() {
  if (s_reader.object && NpcInteractionGetGuid() == s_reader.object)
    NpcInteractionEndIfGuid(s_reader.object);
  else
    FrameScript_SignalEvent(ITEMTEXT_EVENT_CLOSED);
}

// The open page's text through the reader's understanding of its language.
void ShowTranslated(const char* page, uint32_t language, bool translate) {
  int32_t skill = 0;
  const CGPlayer_C* player = translate ? ClntObjMgrGetActivePlayerObject() : nullptr;
  // Skill stays 0 when translate is off, no player exists or the language is unknown. The reset
  // discards whatever a failed lookup may have written.
  if (player && !player->GetKnownLanguage(language, &skill)) skill = 0;
  ChatGarbleText(language, skill, page, s_reader.text, sizeof(s_reader.text), false);
}

// ---- Script functions

int Script_ItemTextGetItem(lua_State* L) {
  CGObject_C* object = s_reader.object ? ClntObjMgrFindObject(s_reader.object) : nullptr;
  char name[ITEMTEXT_NAME_CHARS] = "";
  if (object) ObjectGetName(object, name, sizeof(name));
  // An unnamed or vanished object gives the script nil and not an empty string.
  if (*name)
    FrameScriptApi_PushString(L, name);
  else
    FrameScriptApi_PushNil(L);
  return 1;
}

int Script_ItemTextGetCreator(lua_State* L) {
  const CGItem_C* item = AsItem(s_reader.object ? ClntObjMgrFindObject(s_reader.object) : nullptr);
  const uint64_t creator = item ? item->WordGUID(ITEM_WORD_CREATOR) : 0;
  const uint64_t asker = s_reader.object;
  // The open object's GUID goes along as the asker, so RecordArrived recognises it. Until the name
  // comes the script gets nil, and the repeated opening gives it another chance to ask.
  const NameCache* name = creator ? g_nameCache.GetRecord(creator, &asker, RecordArrived, 0) : nullptr;
  if (name && name->m_name[0])
    FrameScriptApi_PushString(L, name->m_name);
  else
    FrameScriptApi_PushNil(L);
  return 1;
}

int Script_ItemTextGetMaterial(lua_State* L) {
  CGObject_C* object = s_reader.object ? ClntObjMgrFindObject(s_reader.object) : nullptr;
  uint32_t material = 0;
  if (const CGItem_C* item = AsItem(object)) {
    // This reads the record without registering RecordArrived, so asking for the material never
    // restarts the opening. A missing record counts as material 0, which becomes nil.
    const ItemStats_C* record = item->GetRecord();
    material = record ? record->m_values4[ITEMREC_PAGE_MATERIAL] : 0;
  } else if (const CGGameObject_C* text = AsGameObject(object)) {
    material = text->GetPageMaterial();
  }
  const PageTextMaterialRec* row = material ? g_pageTextMaterialDB.GetRecord(int32_t(material)) : nullptr;
  return FrameScriptApi_PushStringOrNil(L, row ? row->m_col1 : nullptr);
}

int Script_ItemTextGetPage(lua_State* L) {
  FrameScriptApi_PushNumber(L, double(s_reader.page) + 1.0);
  return 1;
}

int Script_ItemTextGetText(lua_State* L) {
  FrameScriptApi_PushString(L, s_reader.text);
  return 1;
}

bool HasNextPage() {
  // The successor is known only after ItemTextShowPage has read the current page's record. Until
  // then the entry is 0 or past the end of the list, and the answer is false. The bound is tested
  // before the entry is read.
  return !s_reader.itemTextId && s_reader.page + 1 < s_pages.Count() && s_pages[s_reader.page + 1] != 0;
}

int Script_ItemTextHasNextPage(lua_State* L) { return FrameScriptApi_PushFlag(L, HasNextPage()); }

int Script_ItemTextPrevPage(lua_State*) {
  if (s_reader.object && !s_reader.itemTextId && s_reader.page > 0) {
    --s_reader.page;
    ItemTextShowPage(s_reader.object, true);
  }
  return 0;
}

int Script_ItemTextNextPage(lua_State*) {
  if (s_reader.object && HasNextPage()) {
    // The index moves even if the new page is not cached yet. The old text then stays in
    // s_reader.text, and the repeated opening keeps this index, so the reader does not fall back
    // to page one.
    ++s_reader.page;
    ItemTextShowPage(s_reader.object, true);
  }
  return 0;
}

int Script_CloseItemText(lua_State*) {
  // Unlike a second use of the same object, this forgets the GUID, so the next use opens the
  // object afresh.
  ItemTextSetObject(0, false);
  return 0;
}

// Registering and unregistering both walk this table, so a function added here is covered by both.
const struct {
  const char* name;
  int (*function)(lua_State*);
} kFunctions[] = {
    {"ItemTextGetItem", Script_ItemTextGetItem},
    {"ItemTextGetCreator", Script_ItemTextGetCreator},
    {"ItemTextGetMaterial", Script_ItemTextGetMaterial},
    {"ItemTextGetPage", Script_ItemTextGetPage},
    {"ItemTextGetText", Script_ItemTextGetText},
    {"ItemTextHasNextPage", Script_ItemTextHasNextPage},
    {"ItemTextPrevPage", Script_ItemTextPrevPage},
    {"ItemTextNextPage", Script_ItemTextNextPage},
    {"CloseItemText", Script_CloseItemText},
};

}  // namespace

void ItemTextSetObject(uint64_t guid, bool refresh) {
  // Only a direct use toggles the window. A refresh for the same GUID passes on and keeps the page
  // index.
  if (!refresh && guid && guid == s_reader.object) {
    CloseReader();
    return;
  }
  // The list is empty before initialization and after shutdown, and entry 0 is written below.
  if (s_pages.Count() < 2) ResetPages();
  if (guid != s_reader.object) {
    const uint64_t old = s_reader.object;
    // The new GUID goes first, so the hub's end of the old interaction finds no
    // window of the reader to close a second time.
    s_reader.object = guid;
    s_reader.itemTextId = 0;
    s_reader.page = 0;
    s_reader.text[0] = 0;
    ResetPages();
    if (old) NpcInteractionEndIfGuid(old);
    // Closing an already closed reader never enters this block, since both GUIDs are 0, and so
    // signals nothing.
    if (!guid) {
      FrameScript_SignalEvent(ITEMTEXT_EVENT_CLOSED);
      return;
    }
  }
  CGObject_C* object = guid ? ClntObjMgrFindObject(guid) : nullptr;
  if (!object) {
    // Forgetting an object that cannot be found makes its next use a new opening and not a toggle.
    s_reader.object = 0;
    return;
  }
  const CGItem_C* item = AsItem(object);
  const uint32_t firstPage = FirstPage(*object);
  const uint32_t itemTextId = item ? item->Word(ITEM_WORD_ITEM_TEXT_ID) : 0;
  // The GUID stays stored although nothing opens, because RecordArrived must still match it when a
  // pending item record arrives.
  if (!firstPage && !itemTextId) return;
  s_pages[0] = firstPage;
  s_reader.itemTextId = itemTextId;
  const bool cached = firstPage ? g_pageTextCache.GetRecord(int32_t(firstPage), &guid, RecordArrived, 0) != nullptr
                                : g_itemTextCache.GetRecord(int32_t(itemTextId), &guid, RecordArrived, 0) != nullptr;
  // Nothing has been signalled yet, so the window appears only once there is text to show. The
  // arriving record runs this function from the top.
  if (!cached) return;
  NpcInteractionSet(guid, NPC_INTERACTION_DISTANCE_SQ);
  FrameScript_SignalEvent(ITEMTEXT_EVENT_BEGIN);
  // Objects other than items, letters and locally flagged items are shown at once. Any other item
  // goes to the server first, and its page waits for the answer.
  if (!item || itemTextId || (item->Word(ITEM_WORD_FLAGS) & ITEM_FLAG_LOCAL))
    ItemTextShowPage(guid, true);
  else
    RequestRead(*item);
}

void ItemTextShowPage(uint64_t guid, bool translate) {
  if (!guid || guid != s_reader.object) return;
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object) return;
  if (s_reader.itemTextId) {
    const ItemTextCache_C* text = g_itemTextCache.GetRecord(int32_t(s_reader.itemTextId), &guid, RecordArrived, 0);
    if (!text) return;
    // Letter text is copied as it stands, without token parsing or language garbling.
    SStrCopy(s_reader.text, text->m_text, sizeof(s_reader.text));
    FrameScript_SignalEvent(ITEMTEXT_EVENT_READY);
    return;
  }
  const PageTextCache_C* page = g_pageTextCache.GetRecord(int32_t(s_pages[s_reader.page]), &guid, RecordArrived, 0);
  if (!page) return;
  // Keeps page + 1 inside the list and one spare entry behind it. The count grows from 2 to 4 on
  // page 0, from 4 to 8 on page 2 and from 8 to 16 on page 6; showing an earlier page again does
  // not grow it.
  if (s_pages.Count() == s_reader.page + 2) {
    const uint32_t count = s_pages.Count();
    s_pages.SetCount(count * 2);
    // Zero marks the end of the chain, so new entries must be zero or HasNextPage would offer a
    // page that does not exist.
    for (uint32_t i = count; i < count * 2; ++i) s_pages[i] = 0;
  }
  s_pages[s_reader.page + 1] = page->m_nextPage;
  // The record's text need not end inside its field.
  char raw[ITEMTEXT_PAGE_CHARS];
  SStrCopy(raw, page->m_text, sizeof(raw));
  char parsed[ITEMTEXT_PAGE_CHARS];
  const CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  // Tokens are replaced before the language is applied, so inserted names are garbled together
  // with the rest. Without a player the parser gets GUID 0.
  ParseQuestText(raw, parsed, sizeof(parsed), player ? player->GetGUID() : 0, false);
  if (const CGItem_C* item = AsItem(object)) {
    const ItemStats_C* record = item->GetRecord();
    if (item->Word(ITEM_WORD_FLAGS) & ITEM_FLAG_LOCAL)
      SStrCopy(s_reader.text, parsed, sizeof(s_reader.text));
    else
      ShowTranslated(parsed, record ? record->m_values4[ITEMREC_PAGE_LANGUAGE] : 0, translate);
  } else if (const CGGameObject_C* text = AsGameObject(object)) {
    ShowTranslated(parsed, text->GetPageLanguage(), translate);
  } else {
    // An object that is neither item nor game object has no language to ask for, so its page is
    // shown plainly.
    SStrCopy(s_reader.text, parsed, sizeof(s_reader.text));
  }
  FrameScript_SignalEvent(ITEMTEXT_EVENT_READY);
}

uint64_t ItemTextFrameGetObject() { return s_reader.object; }

// Only the event is sent. Clearing the GUID is left to ItemTextSetObject.
void ItemTextFrameInteractionEnded() { FrameScript_SignalEvent(ITEMTEXT_EVENT_CLOSED); }

void ItemTextFrameInitialize() {
  s_reader = ITEMTEXTSTATE{};
  ResetPages();
}

void ItemTextFrameShutdown() {
  s_reader = ITEMTEXTSTATE{};
  s_pages.Clear();
}

void ItemTextFrameEnterWorld() {}

// GUID 0 clears the session and ends the interaction tied to the object.
void ItemTextFrameLeaveWorld() { ItemTextSetObject(0, false); }

void ItemTextFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void ItemTextFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
