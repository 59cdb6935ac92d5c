/*
 * Keeps the mailbox session in g_mail and applies the server's two answers to it: a mail list
 * replaces the inbox, and an action result changes one entry or finishes a send. Taking, returning
 * and deleting change the inbox only when the result arrives, while marking as read changes it at
 * once. Requests about a listed mail go through MailSendMailRequest, which adds the current
 * mailbox GUID. MailInfoInitialize must register the handlers before answers can be received, and
 * MailInfoEnterWorld resets the session without removing them.
 */
#include "MailInfo.h"

#include "Base/CDataStore.h"
#include "CGBag_C.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameErrors.h"
#include "GameUIFormat.h"
#include "GameUIModules.h"
#include "GameUIScriptModules.h"
#include "GameUIServices.h"
#include "MailInfoInternal.h"
#include "Net/Opcodes.h"
#include "NpcInteraction.h"
#include "ObjectClientServices.h"
#include "SStr.h"

MAILSTATE g_mail;

namespace {

enum : uint32_t {
  MAIL_ACTION_SEND = 0,
  MAIL_ACTION_MONEY_TAKEN = 1,
  MAIL_ACTION_ITEM_TAKEN = 2,
  MAIL_ACTION_RETURNED = 3,
  MAIL_ACTION_DELETED = 4,
  MAIL_ACTION_TEXT_ITEM = 5,
};

enum : uint32_t {
  MAIL_RESULT_OK = 0,
  MAIL_RESULT_INVENTORY = 1,
  MAIL_RESULT_TO_SELF = 2,
  MAIL_RESULT_NO_MONEY = 3,
  MAIL_RESULT_NOT_FOUND = 4,
  MAIL_RESULT_WRONG_FACTION = 5,
};

// Longest time in days that a mail without cash on delivery keeps once it has been read.
const float kReadDaysLeft = 3.0f;

// A list being read lands here first: a cut list leaves the inbox as it was.
MAILBOXITEMINFO s_incoming[MAIL_MAX_INBOX];

// A zero-terminated text kept to size - 1 characters, the rest skipped; false when
// the message ends before its zero.
bool ReadText(CDataStore* msg, char* text, uint32_t size) {
  uint32_t used = 0;
  for (;;) {
    uint8_t c = 0;
    if (!msg->BytesLeft()) {
      text[used] = 0;
      msg->Get8(c);  // marks the store over-read
      return false;
    }
    msg->Get8(c);
    if (!c) break;
    // Keeps one place for the zero: a size of 4 stores three characters. Longer text is still
    // consumed to its end, or the fields after it would be read from the wrong place.
    if (used + 1 < size) text[used++] = char(c);
  }
  text[used] = 0;
  return true;
}

// The reads follow the message layout, so their order and widths must not change. The entry is
// cleared first because s_incoming is reused and some fields are read only for certain kinds.
void ReadEntry(CDataStore* msg, MAILBOXITEMINFO* mail) {
  *mail = MAILBOXITEMINFO{};
  uint8_t kind = 0;
  msg->Get32(mail->mailId).Get8(kind);
  mail->kind = kind;
  // The sender takes eight bytes for a player, four for a creature or an auction house, and none
  // for other kinds. A wrong width would shift all that follows.
  if (kind == MAIL_KIND_PLAYER)
    msg->Get64(mail->senderGuid);
  else if (kind == MAIL_KIND_CREATURE || kind == MAIL_KIND_AUCTION)
    msg->Get32(mail->senderId);
  if (!ReadText(msg, mail->subject, sizeof(mail->subject))) return;
  msg->Get32(mail->itemTextId).Get32(mail->packageId).Get32(mail->stationeryId).Get32(mail->itemEntry);
  msg->Get32(mail->itemEnchant).Get32(mail->itemSuffixId).Get32(mail->itemPropertySeed).Get8(mail->itemCount);
  msg->Get32(mail->itemCharges).Get32(mail->money).Get32(mail->cashOnDelivery).Get32(mail->flags);
  msg->GetFloat(mail->daysLeft);
}

// "entry:suffix:reason" of an auction house's mail becomes the reason's text about
// the item; an unknown reason or an empty text leaves the subject empty.
void RewriteAuctionSubject(MAILBOXITEMINFO* mail) {
  static const char* const kReasons[] = {"AUCTION_OUTBID_MAIL_SUBJECT", "AUCTION_WON_MAIL_SUBJECT",
                                         "AUCTION_SOLD_MAIL_SUBJECT", "AUCTION_EXPIRED_MAIL_SUBJECT"};
  // "2589:0:1" gives item 2589, suffix 0 and reason 1, the won text. Parts missing from the
  // subject stay 0.
  uint32_t parts[3] = {};
  const char* at = mail->subject;
  for (uint32_t& part : parts) {
    part = SStrToUnsigned(at);
    at = SStrChr(at, ':');
    if (!at) break;
    ++at;
  }
  char name[MAIL_SUBJECT_CHARS];
  ItemGetName(name, sizeof(name), int32_t(parts[0]), int32_t(parts[1]));
  // Cleared before the checks, so each early return leaves an empty subject and not the raw
  // numbers.
  mail->subject[0] = 0;
  if (parts[2] >= sizeof(kReasons) / sizeof(kReasons[0])) return;
  const char* text = FrameScript_GetText(kReasons[parts[2]], -1, 0);
  if (!text || !*text) return;
  // The text is an interface string that add-ons may replace: formatted only when it
  // asks for exactly the one name.
  char format[MAIL_SUBJECT_CHARS];
  SStrCopy(format, text, sizeof(format));
  GameUIFormat(mail->subject, sizeof(mail->subject), format, "S", name);
}

// Mail of an ignored player is answered at once: goods that may go back are
// returned, a mail without goods is deleted. One that holds goods but may not be
// returned stays listed, so that no money or item is thrown away.
bool DropIgnored(const MAILBOXITEMINFO& mail) {
  // True means the mail has been answered and must not be listed; false keeps it in the inbox.
  if (mail.kind != MAIL_KIND_PLAYER || !FriendListIsIgnored(mail.senderGuid)) return false;
  if (MailIsReturnable(mail)) {
    MailSendMailRequest(CMSG_MAIL_RETURN_TO_SENDER, mail.mailId);
    return true;
  }
  if (mail.itemEntry || mail.money) return false;
  MailSendMailRequest(CMSG_MAIL_DELETE, mail.mailId);
  return true;
}

int32_t OnMailListResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint8_t count = 0;
  msg->Get8(count);
  for (uint32_t i = 0; i < count && !msg->IsOverread(); ++i) ReadEntry(msg, &s_incoming[i]);
  // The answer has come either way: a broken one must not hold the inbox back.
  g_mail.requestPending = false;
  // The inbox is untouched up to here, so a cut list is dropped whole. Signs of a cut include the
  // over-read that ReadText forces on unfinished text.
  if (msg->IsOverread()) {
    ObjectClientLogProtocol("Message ID %d: cut mail list of %u mails dropped", int(msgId), uint32_t(count));
    return 1;
  }
  const uint32_t firstStationery = MailFirstUsableStationery();
  // Kept mails close the gaps: of three with the second dropped, entries 0 and 2 land in inbox
  // places 0 and 1 and the count becomes 2.
  uint32_t kept = 0;
  for (uint32_t i = 0; i < count; ++i) {
    MAILBOXITEMINFO& mail = s_incoming[i];
    if (DropIgnored(mail)) continue;
    // Mail not sent by a player takes the first usable stationery. If there is none (0), the
    // server's value stays.
    if (mail.kind != MAIL_KIND_PLAYER && firstStationery) mail.stationeryId = firstStationery;
    if (mail.kind == MAIL_KIND_AUCTION) RewriteAuctionSubject(&mail);
    g_mail.inbox[kept++] = mail;
  }
  g_mail.inboxCount = kept;
  FrameScript_SignalEvent(MAIL_EVENT_INBOX_UPDATE);
  return 1;
}

// The pointer leads into the inbox itself and holds only until entries shift or a new list
// arrives.
MAILBOXITEMINFO* FindMail(uint32_t mailId) {
  for (uint32_t i = 0; i < g_mail.inboxCount; ++i)
    if (g_mail.inbox[i].mailId == mailId) return &g_mail.inbox[i];
  return nullptr;
}

void ApplyDone(uint32_t mailId, uint32_t action) {
  // A finished send has no inbox entry, so it is handled before the lookup by mail id.
  if (action == MAIL_ACTION_SEND) {
    DisplayGameError(MAIL_ERR_SENT);
    MailClearSendInfo(true);
    return;
  }
  MAILBOXITEMINFO* mail = FindMail(mailId);
  // The list may have been replaced since the request went out. A result for a mail no longer in
  // it changes nothing and signals nothing.
  if (!mail) return;
  switch (action) {
    case MAIL_ACTION_MONEY_TAKEN:
      // The entry itself stays listed. If a delete follows, the server's own result for that
      // request removes it.
      mail->money = 0;
      // A payment mail has served its purpose once its money is taken.
      if (mail->flags & MAIL_FLAG_COD_PAYMENT) MailSendMailRequest(CMSG_MAIL_DELETE, mail->mailId);
      break;
    case MAIL_ACTION_ITEM_TAKEN: mail->itemEntry = 0; break;
    case MAIL_ACTION_RETURNED:
    case MAIL_ACTION_DELETED: {
      const uint32_t slot = uint32_t(mail - g_mail.inbox);
      // Later entries move down one place to keep the list order. With five mails and slot 2
      // removed, 3 goes to 2, 4 to 3, and the count drops to 4.
      for (uint32_t i = slot; i + 1 < g_mail.inboxCount; ++i) g_mail.inbox[i] = g_mail.inbox[i + 1];
      --g_mail.inboxCount;
      break;
    }
    case MAIL_ACTION_TEXT_ITEM: mail->flags |= MAIL_FLAG_TEXT_TAKEN; break;
    default: return;
  }
  FrameScript_SignalEvent(MAIL_EVENT_INBOX_UPDATE);
}

uint32_t ResultError(uint32_t result, uint32_t inventoryResult) {
  switch (result) {
    case MAIL_RESULT_INVENTORY: return InventoryResultToGameError(inventoryResult);
    case MAIL_RESULT_TO_SELF: return MAIL_ERR_TO_SELF;
    case MAIL_RESULT_NO_MONEY: return MAIL_ERR_NOT_ENOUGH_MONEY;
    case MAIL_RESULT_NOT_FOUND: return MAIL_ERR_TARGET_NOT_FOUND;
    case MAIL_RESULT_WRONG_FACTION: return MAIL_ERR_WRONG_FACTION;
    // Any result code without a case of its own is shown as the database error.
    default: return MAIL_ERR_DATABASE_ERROR;
  }
}

int32_t OnSendMailResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t mailId = 0, action = 0, result = 0, inventoryResult = 0;
  msg->Get32(mailId).Get32(action).Get32(result);
  // This word follows only an inventory failure. Reading it for other results would over-read the
  // message and get a good answer dropped.
  if (result == MAIL_RESULT_INVENTORY) msg->Get32(inventoryResult);
  // Cleared before the over-read check, so even a cut answer ends the wait.
  g_mail.requestPending = false;
  if (msg->IsOverread()) {
    ObjectClientLogProtocol("Message ID %d: cut mail result dropped", int(msgId));
    return 1;
  }
  // A failed send ends the sending state as well, not only a successful one.
  if (action == MAIL_ACTION_SEND) g_mail.sending = false;
  if (result == MAIL_RESULT_OK)
    ApplyDone(mailId, action);
  else
    DisplayGameError(ResultError(result, inventoryResult));
  return 1;
}

// Used for item records the inbox waits for. The signal makes the scripts ask again, and this time
// the record is there.
int32_t OnInboxRecord(uint32_t, const uint64_t*, uintptr_t, int32_t found) {
  if (found) FrameScript_SignalEvent(MAIL_EVENT_INBOX_UPDATE);
  return 0;
}

}  // namespace

void MailSendMailRequest(uint32_t opcode, uint32_t mailId) {
  CDataStore msg;
  msg.Put32(opcode).Put64(g_mail.mailbox).Put32(mailId);
  msg.Finalize();
  GameUISend(&msg);
}

bool MailIsReturnable(const MAILBOXITEMINFO& mail) {
  // Goods are required, so an empty letter is never returnable. Either of the two flags rules out
  // a return even with goods.
  return mail.kind == MAIL_KIND_PLAYER && (mail.itemEntry || mail.money) &&
         !(mail.flags & (MAIL_FLAG_NO_RETURN | MAIL_FLAG_COD_PAYMENT));
}

void MailMarkAsRead(uint32_t slot) {
  // The slot is not checked here; the caller must pass one below inboxCount.
  MAILBOXITEMINFO& mail = g_mail.inbox[slot];
  if (mail.flags & MAIL_FLAG_READ) return;
  MailSendMailRequest(CMSG_MAIL_MARK_AS_READ, mail.mailId);
  // Set without waiting for an answer, so a second call for the same mail returns early and sends
  // nothing.
  mail.flags |= MAIL_FLAG_READ;
  // With 30 days left the mail drops to 3, while one with 2.5 keeps its time. Cash-on-delivery
  // mail is not shortened.
  if (!mail.cashOnDelivery && mail.daysLeft > kReadDaysLeft) mail.daysLeft = kReadDaysLeft;
  FrameScript_SignalEvent(MAIL_EVENT_INBOX_UPDATE);
}

void MailIconPath(char* out, const char* icon, const char* extension) {
  const char* folder = ClientDBGetStringLookup(3);
  if (!folder) folder = "";
  // The out buffer must hold MAIL_ICON_PATH_CHARS. An empty folder also drops the separator, so
  // the path does not begin with a backslash.
  SStrPrintf(out, MAIL_ICON_PATH_CHARS, "%s%s%s%s", folder, *folder ? "\\" : "", icon ? icon : "", extension);
}

const ItemStats_C* MailInboxItemRecord(uint32_t entry) {
  if (const ItemStats_C* record = g_itemCache.GetRecord(int32_t(entry), nullptr, nullptr, 0)) return record;
  // One waiting request per record however often the scripts ask.
  g_itemCache.CancelCallback(int32_t(entry), OnInboxRecord, 0);
  const uint64_t asker = g_mail.mailbox;
  return g_itemCache.GetRecord(int32_t(entry), &asker, OnInboxRecord, 0);
}

void MailShowMailbox(uint64_t mailbox) {
  if (!mailbox) return;
  NpcInteractionSet(mailbox, NPC_INTERACTION_DISTANCE_SQ);
  g_mail.mailbox = mailbox;
  MailClearSendInfo(true);
  FrameScript_SignalEvent(MAIL_EVENT_SHOW);
}

void MailCloseMailbox(bool leavingWorld) {
  MailClearSendInfo(false);
  // When leaving the world only the letter being written is cleared; no event is sent and the GUID
  // stays. Without an open mailbox the same return stops the nested close that ending the
  // interaction causes.
  if (leavingWorld || !g_mail.mailbox) return;
  // The GUID goes first: ending the interaction asks the windows to close again.
  const uint64_t mailbox = g_mail.mailbox;
  g_mail.mailbox = 0;
  FrameScript_SignalEvent(MAIL_EVENT_CLOSED);
  NpcInteractionEndIfGuid(mailbox);
}

uint64_t MailGetMailbox() { return g_mail.mailbox; }

uint64_t MailInboxSendItem() { return g_mail.attachment; }

bool MailInboxLetter(uint32_t index, MAILINBOXITEM* out) {
  // The bound is tested before the entry is read. A mail whose item has been taken has entry 0 and
  // also gives false, with out left untouched.
  if (index >= g_mail.inboxCount || !g_mail.inbox[index].itemEntry) return false;
  const MAILBOXITEMINFO& mail = g_mail.inbox[index];
  *out = MAILINBOXITEM{int32_t(mail.itemEntry), int32_t(mail.itemEnchant), int32_t(mail.itemCharges),
                       int32_t(mail.itemPropertySeed), int32_t(mail.itemSuffixId)};
  return true;
}

void MailInfoInstall(bool installed) {
  static const GAMEUIMODULEHOOKS hooks = {MailInfoInitialize, MailInfoShutdown, MailInfoEnterWorld,
                                          MailInfoLeaveWorld, MailGetMailbox,   [] { MailCloseMailbox(false); }};
  static const GAMEUISCRIPTMODULEFUNCS script = {MailInfoRegisterScriptFunctions, MailInfoUnregisterScriptFunctions};
  // A null pointer empties the slot, so one function serves both installing and removing.
  GameUISetModule(GAMEUIMODULE_MAIL, installed ? &hooks : nullptr);
  GameUIScriptSetModule(GAMEUISCRIPT_MAIL, installed ? &script : nullptr);
}

void MailInfoInitialize() {
  MailBuildStationeryList();
  GameUISetMessageHandler(SMSG_SEND_MAIL_RESULT, OnSendMailResult, nullptr);
  GameUISetMessageHandler(SMSG_MAIL_LIST_RESULT, OnMailListResult, nullptr);
}

void MailInfoShutdown() {
  MailFreeStationeryList();
  GameUIClearMessageHandler(SMSG_SEND_MAIL_RESULT);
  GameUIClearMessageHandler(SMSG_MAIL_LIST_RESULT);
}

void MailInfoEnterWorld() {
  // MailInfoLeaveWorld leaves the mailbox GUID in place, so it is cleared here for the new
  // session.
  g_mail.mailbox = 0;
  g_mail.attachment = 0;
  g_mail.attachmentSource = 0;
  g_mail.attachmentSlot = 0;
  g_mail.money = 0;
  g_mail.cashOnDelivery = 0;
  g_mail.sending = false;
  g_mail.usableStationeries = 0;
  g_mail.selectedStationery = 0;
  g_mail.selectedPackage = 0;
  g_mail.pendingStationeryCallbacks = 0;
  // A zero count is enough to hide old mails, since lookups stop at it; the entries themselves are
  // not wiped.
  g_mail.inboxCount = 0;
  g_mail.nextRequestTime = 0;
  g_mail.requestPending = false;
  // Comes after the resets, which would otherwise wipe anything the request records in these
  // fields.
  MailRequestStationeryItems();
}

void MailInfoLeaveWorld() {
  MailClearSendInfo(false);
  // Takes back the stationery item requests made on entering the world, so that none outlives the
  // session.
  MailCancelStationeryItems();
}
