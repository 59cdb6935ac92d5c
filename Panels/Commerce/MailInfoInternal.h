// The mail module's state, shared by the inbox (MailInfo.cpp, MailInfoScript.cpp)
// and the send form (MailInfoSend.cpp). One instance per process, main thread only.
#pragma once

#include <cstdint>

struct ItemStats_C;
struct lua_State;

#define MAIL_SUBJECT_CHARS 256u
// The list's count is one byte: the inbox never holds more.
#define MAIL_MAX_INBOX 255u
#define MAIL_ICON_PATH_CHARS 260u
#define MAIL_THROTTLE_MS 60000u
#define MAIL_POSTAGE 30u

enum : uint32_t {
  MAIL_KIND_PLAYER = 0,
  MAIL_KIND_CREATURE = 1,
  MAIL_KIND_AUCTION = 2,
};

enum : uint32_t {
  MAIL_FLAG_READ = 0x1,
  MAIL_FLAG_NO_RETURN = 0x2,
  MAIL_FLAG_TEXT_TAKEN = 0x4,
  MAIL_FLAG_COD_PAYMENT = 0x8,
};

enum : uint32_t {
  MAIL_EVENT_SHOW = 381,
  MAIL_EVENT_CLOSED = 382,
  MAIL_EVENT_SEND_MONEY_CHANGED = 383,
  MAIL_EVENT_SEND_COD_CHANGED = 384,
  MAIL_EVENT_SEND_INFO_UPDATE = 385,
  MAIL_EVENT_SEND_SUCCESS = 386,
  MAIL_EVENT_INBOX_UPDATE = 387,
};

enum : uint32_t {
  MAIL_ERR_NOT_ENOUGH_MONEY = 31,
  MAIL_ERR_WRONG_FACTION = 245,
  MAIL_ERR_QUEST_ITEM = 336,
  MAIL_ERR_BOUND_ITEM = 337,
  MAIL_ERR_CONJURED_ITEM = 338,
  MAIL_ERR_BAG = 339,
  MAIL_ERR_TO_SELF = 340,
  MAIL_ERR_TARGET_NOT_FOUND = 341,
  MAIL_ERR_DATABASE_ERROR = 342,
  MAIL_ERR_SENT = 343,
};

// One inbox entry, in the list message's field order.
struct MAILBOXITEMINFO {
  uint32_t mailId;
  uint32_t kind;
  uint64_t senderGuid;  // kind 0 only
  uint32_t senderId;    // kinds 1 and 2 (an AuctionHouse row for 2)
  char subject[MAIL_SUBJECT_CHARS];
  uint32_t itemTextId;
  uint32_t packageId;
  uint32_t stationeryId;
  uint32_t itemEntry;  // 0: nothing attached
  uint32_t itemEnchant;
  uint32_t itemSuffixId;
  uint32_t itemPropertySeed;
  uint8_t itemCount;
  uint32_t itemCharges;
  uint32_t money;
  uint32_t cashOnDelivery;
  uint32_t flags;
  float daysLeft;
};

struct STATIONERYINFO {
  uint32_t id;
  uint32_t itemEntry;
  uint32_t free;
  uint64_t ownedItem;  // the first such item in the bags, 0 for none
  bool usable;         // free or owned, and its item record cached
};

struct MAILSTATE {
  uint64_t mailbox;
  // The send form.
  uint64_t attachment;
  uint64_t attachmentSource;
  uint32_t attachmentSlot;
  uint32_t money;
  uint32_t cashOnDelivery;
  bool sending;
  uint32_t selectedStationery;
  uint32_t selectedPackage;
  // The stationeries of the table, usable ones first after a rebuild.
  STATIONERYINFO* stationeries;
  uint32_t stationeryCount;
  uint32_t usableStationeries;
  uint32_t pendingStationeryCallbacks;
  // The inbox.
  MAILBOXITEMINFO inbox[MAIL_MAX_INBOX];
  uint32_t inboxCount;
  uint32_t nextRequestTime;  // 0: a request may go at once
  bool requestPending;
};

extern MAILSTATE g_mail;

// Inbox (MailInfo.cpp).
// Sends one of the mail requests that name a mail (its opcode, then the mailbox and
// the mail id).
void MailSendMailRequest(uint32_t opcode, uint32_t mailId);
// Kind 0 with goods and neither "no return" nor a payment: it must go back, and is
// never deleted.
bool MailIsReturnable(const MAILBOXITEMINFO& mail);
// Marks the entry read (once), shortening a mail without cash on delivery to 3 days.
void MailMarkAsRead(uint32_t slot);
// The icon folder, a backslash when it is not empty, the name and the extension.
void MailIconPath(char* out, const char* icon, const char* extension);
// The cached item record, or null after asking for it with a callback that fires
// MAIL_INBOX_UPDATE (at most one waiting request per record).
const ItemStats_C* MailInboxItemRecord(uint32_t entry);

// Send form (MailInfoSend.cpp).
void MailClearSendInfo(bool withEvents);
void MailUpdateStationeries();
void MailBuildStationeryList();
void MailFreeStationeryList();
// EnterWorld's part: asks for the stationery items' records.
void MailRequestStationeryItems();
// LeaveWorld's part: forgets the waiting record requests.
void MailCancelStationeryItems();
// The Stationery row's texture name of an id, or null.
const char* MailStationeryTexture(uint32_t stationeryId);
// The first stationery of the sorted list while one is usable, else 0.
uint32_t MailFirstUsableStationery();

// The send half's script functions, listed in the module's one table.
int MailScript_ClearSendMail(lua_State* L);
int MailScript_ClickSendMailItemButton(lua_State* L);
int MailScript_SetSendMailMoney(lua_State* L);
int MailScript_GetSendMailMoney(lua_State* L);
int MailScript_SetSendMailCOD(lua_State* L);
int MailScript_GetSendMailCOD(lua_State* L);
int MailScript_GetNumStationeries(lua_State* L);
int MailScript_GetStationeryInfo(lua_State* L);
int MailScript_SelectStationery(lua_State* L);
int MailScript_GetSelectedStationeryTexture(lua_State* L);
int MailScript_GetNumPackages(lua_State* L);
int MailScript_GetPackageInfo(lua_State* L);
int MailScript_SelectPackage(lua_State* L);
int MailScript_GetSendMailItem(lua_State* L);
int MailScript_GetSendMailPrice(lua_State* L);
int MailScript_SendMail(lua_State* L);
