// The mail module's script functions: the inbox's here, the send form's in
// MailInfoSend.cpp, registered as one table.
#include "CurrentLocale.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIFormat.h"
#include "GameUIServices.h"
#include "MailInfo.h"
#include "MailInfoInternal.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PlayerInventory.h"
#include "PlayerWords.h"
#include "SStr.h"

namespace {

// Twice the 256 characters a stored subject can take, which leaves room for the format's own words
// around a full one. The format and the finished subject both use this size.
#define MAIL_COD_SUBJECT_CHARS 512u

// The 1-based index argument as a slot of the inbox, or -1 outside it; a missing
// number raises the usage error.
int64_t SlotArg(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "%s", usage);
  // Widened to 64 bits before the subtraction, so even the smallest 32-bit number can be lowered
  // by one without overflow.
  const int64_t slot = int64_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1))) - 1;
  // With 3 letters, index 3 gives slot 2, while index 4 gives slot 3 and index 0 gives -1, both
  // refused as -1.
  return slot >= 0 && slot < int64_t(g_mail.inboxCount) ? slot : -1;
}

// The flag tells a missing player object from a player with no coins. TakeInboxItem needs the
// difference, since a letter without cash on delivery may be emptied with 0 coins.
uint32_t PlayerMoney(bool* exists) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  *exists = player && player->m_playerData;
  return *exists ? player->m_playerData[PLAYER_FIELD_COINAGE] : 0;
}

// Called by the name cache for a sender that PushSender could not name yet. The event lets the
// scripts read the header again with the name cached; a failed lookup fires nothing.
int32_t OnNameArrived(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) FrameScript_SignalEvent(MAIL_EVENT_INBOX_UPDATE);
  return 0;
}

// The counterpart for a letter's text: GetInboxText pushed nil for it, and after this event a
// second call can find the text.
int32_t OnTextArrived(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) FrameScript_SignalEvent(MAIL_EVENT_INBOX_UPDATE);
  return 0;
}

// A locale outside 0 to 7 reads column 0. An empty column of a valid locale does not fall back to
// column 0 but gives "", so the result is never null.
const char* Localized(const char* const* texts) {
  const char* text = texts[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
  return text ? text : "";
}

// Pushes exactly one value, as the callers return fixed counts. Nil stands both for entry 0 and
// for a record not cached yet; in the second case the lookup has asked for it and its arrival
// fires the inbox update.
void PushItemIcon(lua_State* L, uint32_t entry, const char* extension) {
  const ItemStats_C* record = entry ? MailInboxItemRecord(entry) : nullptr;
  if (!record) {
    FrameScriptApi_PushNil(L);
    return;
  }
  char path[MAIL_ICON_PATH_CHARS];
  MailIconPath(path, ItemGetInventoryIcon(record->m_values[0]), extension);
  FrameScriptApi_PushString(L, path);
}

void PushPackageIcon(lua_State* L, const MAILBOXITEMINFO& mail) {
  // The package's own icon wins. The attached item's icon stands in when the id matches no row,
  // and a letter without an item then gets nil.
  if (const PackageRec* package = g_packageDB.GetRecord(int32_t(mail.packageId))) {
    char path[MAIL_ICON_PATH_CHARS];
    MailIconPath(path, package->m_col1, ".qep");
    FrameScriptApi_PushString(L, path);
    return;
  }
  PushItemIcon(L, mail.itemEntry, ".qep");
}

void PushSender(lua_State* L, const MAILBOXITEMINFO& mail) {
  if (mail.kind == MAIL_KIND_PLAYER) {
    // The header may be read many times before the name arrives. Dropping the earlier request
    // first keeps one waiting callback per sender instead of one per read.
    g_nameCache.CancelCallback(mail.senderGuid, OnNameArrived, 0);
    const NameCache* name = g_nameCache.GetRecord(mail.senderGuid, &mail.senderGuid, OnNameArrived, 0);
    FrameScriptApi_PushStringOrNil(L, name ? name->m_name : nullptr);
  } else if (mail.kind == MAIL_KIND_AUCTION) {
    const AuctionHouseRec* house = g_auctionHouseDB.GetRecord(int32_t(mail.senderId));
    FrameScriptApi_PushStringOrNil(L, house ? Localized(house->m_col4) : nullptr);
  } else {
    // Any other kind, creatures among them, still needs a value here, or the results after it
    // would move up one place.
    FrameScriptApi_PushNil(L);
  }
}

void PushSubject(lua_State* L, const MAILBOXITEMINFO& mail) {
  // Letters without the payment flag show the subject as received. A payment letter has its
  // subject set into a localized phrase.
  if (!(mail.flags & MAIL_FLAG_COD_PAYMENT)) {
    FrameScriptApi_PushString(L, mail.subject);
    return;
  }
  // An interface string as the format: used only when it asks for the one subject.
  char format[MAIL_COD_SUBJECT_CHARS];
  SStrCopy(format, FrameScript_GetText("COD_PAYMENT", -1, 0), sizeof(format));
  char subject[MAIL_COD_SUBJECT_CHARS];
  GameUIFormat(subject, sizeof(subject), format, "S", mail.subject);
  FrameScriptApi_PushString(L, subject);
}

// The mail actions: nothing while a request waits, without a mailbox or outside
// the inbox; the request waits for its answer.
const MAILBOXITEMINFO* ActionTarget(lua_State* L, const char* usage) {
  // The argument is read before the state is tested, so a wrong call raises its usage error even
  // while a request waits.
  const int64_t slot = SlotArg(L, usage);
  if (g_mail.requestPending || !g_mail.mailbox || slot < 0) return nullptr;
  // Points into the shared inbox array, so callers use it within the same call and do not keep it.
  return &g_mail.inbox[slot];
}

// One flag covers the whole window: until it is cleared, the other actions, CheckInbox and
// SendMail return without sending.
void SendAction(uint32_t opcode, const MAILBOXITEMINFO& mail) {
  MailSendMailRequest(opcode, mail.mailId);
  g_mail.requestPending = true;
}

int Script_CloseMail(lua_State*) {
  // False means the player stays in the world, so an open mailbox also ends its interaction.
  MailCloseMailbox(false);
  return 0;
}

int Script_CheckInbox(lua_State*) {
  if (g_mail.requestPending || !g_mail.mailbox) return 0;
  const uint32_t now = OsGetTickCount();
  // The signed difference keeps the comparison right when the tick count wraps. With a deadline of
  // 5 and now at 0xFFFFFFF0 it is -21, so the wait goes on.
  if (g_mail.nextRequestTime && int32_t(now - g_mail.nextRequestTime) < 0) {
    // Inside the minute no request goes out, but the event still answers the caller, who then
    // reads the list already held.
    FrameScript_SignalEvent(MAIL_EVENT_INBOX_UPDATE);
    return 0;
  }
  // 0 means "no wait": a deadline that wraps onto it waits from 1 instead.
  g_mail.nextRequestTime = now + MAIL_THROTTLE_MS ? now + MAIL_THROTTLE_MS : 1;
  g_mail.requestPending = true;
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_GET_MAIL_LIST)).Put64(g_mail.mailbox);
  msg.Finalize();
  GameUISend(&msg);
  return 0;
}

int Script_GetInboxNumItems(lua_State* L) {
  FrameScriptApi_PushNumber(L, g_mail.inboxCount);
  return 1;
}

int Script_GetInboxHeaderInfo(lua_State* L) {
  const int64_t slot = SlotArg(L, "Usage: GetInboxHeaderInfo(index)");
  // Each path below pushes twelve values, and the push order is the order the script receives them
  // in.
  FrameScriptApi_CheckStack(L, 12);
  if (slot < 0) {
    // The empty answer keeps the places of the full one: 4 nils for the icons, sender and subject,
    // 3 zeros for money, cash on delivery and days, 5 nils for the flags.
    FrameScriptApi_PushNils(L, 4);
    for (int i = 0; i < 3; ++i) FrameScriptApi_PushNumber(L, 0);
    return 7 + FrameScriptApi_PushNils(L, 5);
  }
  const MAILBOXITEMINFO& mail = g_mail.inbox[slot];
  PushPackageIcon(L, mail);
  const StationeryRec* stationery = g_stationeryDB.GetRecord(int32_t(mail.stationeryId));
  // The icon is that of the item the stationery row names. An unknown stationery passes entry 0,
  // which gives nil.
  PushItemIcon(L, stationery ? uint32_t(stationery->m_col1) : 0, ".qep");
  PushSender(L, mail);
  PushSubject(L, mail);
  FrameScriptApi_PushNumber(L, mail.money);
  FrameScriptApi_PushNumber(L, mail.cashOnDelivery);
  FrameScriptApi_PushNumber(L, mail.daysLeft);
  FrameScriptApi_PushFlag(L, mail.itemEntry != 0);
  FrameScriptApi_PushFlag(L, mail.flags & MAIL_FLAG_READ);
  FrameScriptApi_PushFlag(L, mail.flags & MAIL_FLAG_NO_RETURN);
  FrameScriptApi_PushFlag(L, mail.flags & MAIL_FLAG_TEXT_TAKEN);
  FrameScriptApi_PushFlag(L, mail.kind == MAIL_KIND_PLAYER);
  return 12;
}

int Script_GetInboxText(lua_State* L) {
  const int64_t slot = SlotArg(L, "Usage: GetInboxText(index)");
  if (slot < 0) return FrameScriptApi_PushNils(L, 3);
  // Asking for the text counts as reading the letter, so this getter changes state and is no way
  // to peek.
  MailMarkAsRead(uint32_t(slot));
  const MAILBOXITEMINFO& mail = g_mail.inbox[slot];
  const ItemTextCache_C* text = nullptr;
  // A letter without a text id makes no lookup and its text is pushed as nil. For mail 5 the key
  // is 0x7000000000000005.
  if (mail.itemTextId) {
    // The letter's text is asked for under a key of the mail's own.
    const uint64_t key = uint64_t(int64_t(int32_t(mail.mailId))) | (uint64_t(0x70000000u) << 32);
    g_itemTextCache.CancelCallback(int32_t(mail.itemTextId), OnTextArrived, 0);
    text = g_itemTextCache.GetRecord(int32_t(mail.itemTextId), &key, OnTextArrived, 0);
  }
  FrameScriptApi_PushStringOrNil(L, text ? text->m_text : nullptr);
  FrameScriptApi_PushStringOrNil(L, MailStationeryTexture(mail.stationeryId));
  // The same test as in TakeInboxTextItem: the text can still be taken as an item.
  FrameScriptApi_PushFlag(L, mail.itemTextId && !(mail.flags & MAIL_FLAG_TEXT_TAKEN));
  return 3;
}

int Script_GetInboxItem(lua_State* L) {
  const int64_t slot = SlotArg(L, "Usage: GetInboxItem(index)");
  const MAILBOXITEMINFO* mail = slot >= 0 ? &g_mail.inbox[slot] : nullptr;
  const ItemStats_C* record = mail && mail->itemEntry ? MailInboxItemRecord(mail->itemEntry) : nullptr;
  // Three cases share this answer: no such letter, nothing attached, and a record still on its
  // way. The last is followed by an inbox update.
  if (!record) {
    FrameScriptApi_PushNils(L, 2);
    FrameScriptApi_PushNumber(L, 0);
    FrameScriptApi_PushNumber(L, 0);
    return 4 + FrameScriptApi_PushNils(L, 1);
  }
  char name[MAIL_SUBJECT_CHARS];
  ItemGetName(name, sizeof(name), int32_t(mail->itemEntry), int32_t(mail->itemSuffixId));
  FrameScriptApi_PushString(L, name);
  char path[MAIL_ICON_PATH_CHARS];
  MailIconPath(path, ItemGetInventoryIcon(record->m_values[0]), "");
  FrameScriptApi_PushString(L, path);
  FrameScriptApi_PushNumber(L, mail->itemCount);
  // m_values[1] counts only when m_values[5] is set, otherwise -1 is pushed. GetSendMailItem
  // follows the same rule.
  FrameScriptApi_PushNumber(L, record->m_values[5] ? double(record->m_values[1]) : -1.0);
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObject();
  uint32_t error = 0;
  // Without a player object the item is reported as usable. The error code is wanted by the call
  // but not used here.
  FrameScriptApi_PushFlag(L, !player || PlayerCanUseItem(player, record, &error));
  return 5;
}

int Script_TakeInboxMoney(lua_State* L) {
  const MAILBOXITEMINFO* mail = ActionTarget(L, "Usage: TakeInboxMoney(index)");
  // A letter without money sends nothing and so leaves the window free for the next request.
  if (mail && mail->money) SendAction(CMSG_MAIL_TAKE_MONEY, *mail);
  return 0;
}

int Script_TakeInboxItem(lua_State* L) {
  const MAILBOXITEMINFO* mail = ActionTarget(L, "Usage: TakeInboxItem(index)");
  if (!mail || !mail->itemEntry) return 0;
  bool player = false;
  const uint32_t money = PlayerMoney(&player);
  // The exact amount is enough: for 500 on delivery, 500 coins pass and 499 do not. A missing
  // player object gets the same error, and as no request went out, none is waited for.
  if (!player || money < mail->cashOnDelivery) {
    DisplayGameError(MAIL_ERR_NOT_ENOUGH_MONEY);
    return 0;
  }
  SendAction(CMSG_MAIL_TAKE_ITEM, *mail);
  return 0;
}

int Script_TakeInboxTextItem(lua_State* L) {
  const MAILBOXITEMINFO* mail = ActionTarget(L, "Usage: TakeInboxTextItem(index)");
  if (mail && mail->itemTextId && !(mail->flags & MAIL_FLAG_TEXT_TAKEN)) SendAction(CMSG_MAIL_CREATE_TEXT_ITEM, *mail);
  return 0;
}

int Script_ReturnInboxItem(lua_State* L) {
  const MAILBOXITEMINFO* mail = ActionTarget(L, "Usage: ReturnInboxItem(index)");
  // Return and delete split the inbox between them: each letter passes one of the two tests and
  // fails the other.
  if (mail && MailIsReturnable(*mail)) SendAction(CMSG_MAIL_RETURN_TO_SENDER, *mail);
  return 0;
}

int Script_DeleteInboxItem(lua_State* L) {
  const MAILBOXITEMINFO* mail = ActionTarget(L, "Usage: DeleteInboxItem(index)");
  if (mail && !MailIsReturnable(*mail)) SendAction(CMSG_MAIL_DELETE, *mail);
  return 0;
}

int Script_InboxItemCanDelete(lua_State* L) {
  const int64_t slot = SlotArg(L, "Usage: InboxItemCanDelete(index)");
  // Tells what kind of letter it is, not whether a request may go now: the waiting request and the
  // open mailbox are not looked at.
  FrameScriptApi_PushFlag(L, slot >= 0 && !MailIsReturnable(g_mail.inbox[slot]));
  return 1;
}

// Registering and unregistering both walk this table, so a row added here is covered by both.
const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"CloseMail", Script_CloseMail},
    {"ClearSendMail", MailScript_ClearSendMail},
    {"ClickSendMailItemButton", MailScript_ClickSendMailItemButton},
    {"SetSendMailMoney", MailScript_SetSendMailMoney},
    {"GetSendMailMoney", MailScript_GetSendMailMoney},
    {"SetSendMailCOD", MailScript_SetSendMailCOD},
    {"GetSendMailCOD", MailScript_GetSendMailCOD},
    {"GetNumStationeries", MailScript_GetNumStationeries},
    {"GetStationeryInfo", MailScript_GetStationeryInfo},
    {"SelectStationery", MailScript_SelectStationery},
    {"GetSelectedStationeryTexture", MailScript_GetSelectedStationeryTexture},
    {"GetNumPackages", MailScript_GetNumPackages},
    {"GetPackageInfo", MailScript_GetPackageInfo},
    {"SelectPackage", MailScript_SelectPackage},
    {"GetSendMailItem", MailScript_GetSendMailItem},
    {"GetSendMailPrice", MailScript_GetSendMailPrice},
    {"SendMail", MailScript_SendMail},
    {"CheckInbox", Script_CheckInbox},
    {"GetInboxNumItems", Script_GetInboxNumItems},
    {"GetInboxHeaderInfo", Script_GetInboxHeaderInfo},
    {"GetInboxText", Script_GetInboxText},
    {"GetInboxItem", Script_GetInboxItem},
    {"TakeInboxMoney", Script_TakeInboxMoney},
    {"TakeInboxItem", Script_TakeInboxItem},
    {"TakeInboxTextItem", Script_TakeInboxTextItem},
    {"ReturnInboxItem", Script_ReturnInboxItem},
    {"DeleteInboxItem", Script_DeleteInboxItem},
    {"InboxItemCanDelete", Script_InboxItemCanDelete},
};
// Change the number together with the rows, or the build stops here.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 28, "the mail table has 28 rows");

}  // namespace

void MailInfoRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void MailInfoUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
