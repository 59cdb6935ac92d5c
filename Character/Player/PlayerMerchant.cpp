/*
 * Turns vendor and trainer messages from the server into window calls, error messages and console
 * lines. The two entry points at the end require the active player's object, then choose a handler
 * by message id, and the handler reads its fields in wire order. A vendor's list is kept in
 * s_merchant, and later buy results change its stock numbers only when they name that same vendor.
 * A trainer's list is not kept: its columns live in one block that is freed once the window hooks
 * return. Hooks may be null, so they are tested before they are called.
 */
#include "PlayerMerchant.h"

#include "Base/CDataStore.h"
#include "ConsoleOutput.h"
#include "CursorContents.h"
#include "GameErrors.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "PlayerPanelHooks.h"
#include "PlayerRequests.h"
#include "SMem.h"

namespace {

enum MERCHANTERROR : uint32_t {
  MERR_DESTROY_NONEMPTY_BAG = 7,
  MERR_ITEM_MAX_COUNT = 12,
  MERR_ITEM_NOT_FOUND = 17,
  MERR_NOT_OWNER = 21,
  MERR_VENDOR_NOT_INTERESTED = 27,
  MERR_VENDOR_HATES_YOU = 28,
  MERR_VENDOR_SOLD_OUT = 29,
  MERR_VENDOR_TOO_FAR = 30,
  MERR_NOT_ENOUGH_MONEY = 31,
};

#define MERCHANT_REASON_EMPTY 0u
#define MERCHANT_SELL_RESULTS 7u
#define MERCHANT_BUY_SOLD_OUT 1u
#define MERCHANT_BUY_REASONS 9u
#define TRAINER_SERVICE_BYTES 38u
#define TRAINER_GREETING_SIZE 512u

// The row's words the handlers read.
#define VENDOR_SLOT 0u
#define VENDOR_AVAILABLE 3u
#define VENDOR_WORDS 7u
// Seven 32-bit words make 28 bytes, the least that must remain in a message before another row is
// read.
#define MERCHANT_ROW_BYTES (VENDOR_WORDS * 4u)

// The last vendor list. A slot word of 0 marks a row as unused, so a new list only has to zero
// that word to retire the old rows.
struct MERCHANTSTATE {
  uint64_t vendor;
  PLAYERVENDORROW rows[PLAYER_VENDOR_ROWS];
};
MERCHANTSTATE s_merchant;

const char* const s_emptyReasons[] = {
    "Vendor has no inventory", "I don't think he likes you very much", "You are too far away",
    "Vendor is dead",          "You can't shop while dead.",
};

// 0: sold (no message); 5: no message either.
const uint32_t s_sellErrors[MERCHANT_SELL_RESULTS] = {
    0, MERR_ITEM_NOT_FOUND,       MERR_VENDOR_NOT_INTERESTED, MERR_VENDOR_HATES_YOU, MERR_NOT_OWNER,
    0, MERR_DESTROY_NONEMPTY_BAG,
};

// 6: no message; 9 and above: item not found.
const uint32_t s_buyErrors[MERCHANT_BUY_REASONS] = {
    MERR_ITEM_NOT_FOUND,
    MERR_VENDOR_SOLD_OUT,
    MERR_NOT_ENOUGH_MONEY,
    MERR_ITEM_NOT_FOUND,
    MERR_VENDOR_HATES_YOU,
    MERR_VENDOR_TOO_FAR,
    0,
    MERR_VENDOR_SOLD_OUT,
    MERR_ITEM_MAX_COUNT,
};

bool PlayerInView() {
  CGObject_C* object = ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__);
  return object && object->GetTypeID() == ID_PLAYER;
}

// A list from the trainer asked last, or from the NPC whose window is open.
bool TrainerAccepted(uint64_t trainer) {
  // The zero test comes first because the asked trainer is 0 when none was asked, and a zero GUID
  // in a message would otherwise match it.
  return trainer && (trainer == PlayerGetAskedTrainer() || trainer == NpcInteractionGetGuid());
}

// Stores the new stock number before calling the hook, so a window that rereads the rows already
// sees it. Rows with slot 0 are passed over, so a message naming slot 0 changes nothing.
void UpdateAvailable(uint32_t vendorSlot, uint32_t available) {
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  for (PLAYERVENDORROW& row : s_merchant.rows) {
    if (!row.values[VENDOR_SLOT] || row.values[VENDOR_SLOT] != vendorSlot) continue;
    row.values[VENDOR_AVAILABLE] = available;
    if (panels.merchantUpdateAvailable) panels.merchantUpdateAvailable(s_merchant.vendor, vendorSlot, available);
  }
}

void OnListInventory(CDataStore* msg, NETMESSAGE msgId) {
  // Old slots are cleared before anything is read. A refused, empty or shortened list then leaves
  // no earlier row that UpdateAvailable could match.
  for (PLAYERVENDORROW& row : s_merchant.rows) row.values[VENDOR_SLOT] = 0;
  uint8_t count = 0;
  msg->Get64(s_merchant.vendor).Get8(count);
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (count == 0) {
    // An empty list carries one reason byte instead of rows. Only reason 0 still opens the window,
    // with no rows; reasons 1 to 4 just print their line, and higher ones print nothing.
    uint8_t reason = 0;
    msg->Get8(reason);
    if (msg->m_read > msg->m_size) return;
    if (reason < sizeof(s_emptyReasons) / sizeof(s_emptyReasons[0])) ConsoleWrite(s_emptyReasons[reason], 0);
    if (reason == MERCHANT_REASON_EMPTY && panels.merchantShow) panels.merchantShow(s_merchant.vendor, nullptr, 0);
    return;
  }
  // The table holds 128 rows: a longer list is shown cut, its excess skipped.
  uint32_t kept = count < PLAYER_VENDOR_ROWS ? uint32_t(count) : uint32_t(PLAYER_VENDOR_ROWS);
  if (count > kept)
    ObjectClientLogProtocol("player message %u: %u vendor rows cut to %u", uint32_t(msgId), count, kept);
  uint32_t read = 0;
  // Both limits are needed: the table's size and the bytes really present. With a count of 3 and
  // 60 bytes left, two rows are read and the last 4 bytes are not taken for a third.
  for (; read < kept && msg->BytesLeft() >= MERCHANT_ROW_BYTES; ++read)
    msg->GetArray32(s_merchant.rows[read].values, VENDOR_WORDS);
  if (read < kept) ObjectClientLogProtocol("player message %u: vendor list cut after %u rows", uint32_t(msgId), read);
  // Marks the whole message as consumed, including rows beyond the table or a broken tail.
  msg->m_read = msg->m_size;
  if (read && panels.merchantShow) panels.merchantShow(s_merchant.vendor, s_merchant.rows, read);
}

void OnSellItem(CDataStore* msg) {
  uint64_t vendor = 0, item = 0;
  uint8_t result = 0;
  msg->Get64(vendor).Get64(item).Get8(result);
  // Result 0 returns early, so the item's lock is released here only after a refused sale. Results
  // without a message, 5 or 7 and above, still release it.
  if (msg->m_read > msg->m_size || result == 0) return;
  if (result < MERCHANT_SELL_RESULTS && s_sellErrors[result]) DisplayGameError(s_sellErrors[result]);
  if (item) ItemClearLock(item);
}

void OnBuyItem(CDataStore* msg) {
  uint64_t vendor = 0;
  uint32_t vendorSlot = 0, available = 0;
  msg->Get64(vendor).Get32(vendorSlot).Get32(available);
  if (msg->m_read > msg->m_size || !vendor || vendor != s_merchant.vendor) return;
  UpdateAvailable(vendorSlot, available);
}

void OnBuyFailed(CDataStore* msg) {
  uint64_t vendor = 0;
  uint32_t vendorSlot = 0;
  uint8_t reason = 0;
  msg->Get64(vendor).Get32(vendorSlot).Get8(reason);
  if (msg->m_read > msg->m_size) return;
  // A sold-out refusal also sets the kept stock to 0, but only for the vendor whose list is held.
  // The error below is shown whichever vendor is named.
  if (reason == MERCHANT_BUY_SOLD_OUT && vendor && vendor == s_merchant.vendor) UpdateAvailable(vendorSlot, 0);
  uint32_t error = reason < MERCHANT_BUY_REASONS ? s_buyErrors[reason] : MERR_ITEM_NOT_FOUND;
  if (error) DisplayGameError(error);
}

void OnTrainerList(CDataStore* msg, NETMESSAGE msgId) {
  uint64_t trainer = 0;
  uint32_t trainerType = 0, count = 0;
  msg->Get64(trainer).Get32(trainerType).Get32(count);
  if (msg->m_read > msg->m_size) return;
  // The columns are sized by the services the body can hold.
  uint32_t fits = msg->BytesLeft() / TRAINER_SERVICE_BYTES;
  if (count > fits) {
    ObjectClientLogProtocol("player message %u: %u trainer services cut to %u", uint32_t(msgId), count, fits);
    count = fits;
  }
  const uint32_t kWordColumns = 10;
  // One block holds ten word columns and then two byte columns, 42 bytes per service. For 3
  // services the states start at byte 120 and the levels at 123. Words come first so that they
  // stay aligned. Column 6 is never written and relies on the zeroed allocation.
  uint32_t* words = count ? static_cast<uint32_t*>(SMEM_ALLOC_ZERO(count * (kWordColumns * 4 + 2))) : nullptr;
  uint32_t* column[kWordColumns];
  for (uint32_t c = 0; c < kWordColumns; ++c) column[c] = words ? words + c * count : nullptr;
  uint8_t* states = words ? reinterpret_cast<uint8_t*>(words + kWordColumns * count) : nullptr;
  uint8_t* levels = states ? states + count : nullptr;
  // Columns: 0 spell, 1 money, 2 and 3 point costs, 4 skill line, 5 skill rank,
  // 6 the zeros, 7-9 the abilities.
  for (uint32_t i = 0; i < count; ++i) {
    msg->Get32(column[0][i]).Get8(states[i]).Get32(column[1][i]).Get32(column[2][i]).Get32(column[3][i]);
    msg->Get8(levels[i]).Get32(column[4][i]).Get32(column[5][i]);
    msg->Get32(column[7][i]).Get32(column[8][i]).Get32(column[9][i]);
  }
  char greeting[TRAINER_GREETING_SIZE] = {};
  msg->GetString(greeting, sizeof(greeting));
  const PLAYERPANELHOOKS& panels = PlayerPanelHooks();
  if (msg->m_read <= msg->m_size && TrainerAccepted(trainer)) {
    // The trainer is set before the services. The columns and the greeting are valid only during
    // the second call, so a hook has to copy what it keeps.
    if (panels.classTrainerSetNpc) panels.classTrainerSetNpc(trainer, trainerType);
    TRAINERSERVICES services = {count,  column[0], column[1], column[2], column[3],
                                levels, column[4], column[5], column[6], {column[7], column[8], column[9]},
                                states, greeting};
    if (panels.classTrainerSetServices) panels.classTrainerSetServices(services);
  }
  if (words) SMEM_FREE(words);
}

void OnTrainerBuyFailed(CDataStore* msg) {
  uint64_t trainer = 0;
  uint32_t service = 0, error = 0;
  msg->Get64(trainer).Get32(service).Get32(error);
  if (msg->m_read > msg->m_size) return;
  switch (error) {
    case 0: ConsoleWriteFormatColor("Trainer service %d unavailable", 0, int32_t(service)); break;
    case 1: ConsoleWriteFormatColor("Not enough money for trainer service %d", 0, int32_t(service)); break;
    case 2: ConsoleWriteFormatColor("Not enough skill points for trainer service %d", 0, int32_t(service)); break;
    default: break;
  }
}

}  // namespace

// Returns 1 once a handler was chosen, even if that handler dropped the message; 0 means no active
// player object or an id not handled here.
int32_t PlayerOnMerchantMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  if (!PlayerInView()) return 0;
  switch (msgId) {
    case SMSG_LIST_INVENTORY: OnListInventory(msg, msgId); break;
    case SMSG_SELL_ITEM: OnSellItem(msg); break;
    case SMSG_BUY_ITEM: OnBuyItem(msg); break;
    case SMSG_BUY_FAILED: OnBuyFailed(msg); break;
    default: return 0;
  }
  return 1;
}

int32_t PlayerOnTrainerMessage(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  if (!PlayerInView()) return 0;
  switch (msgId) {
    case SMSG_TRAINER_LIST: OnTrainerList(msg, msgId); break;
    case SMSG_TRAINER_BUY_FAILED: OnTrainerBuyFailed(msg); break;
    default: return 0;
  }
  return 1;
}

uint64_t PlayerMerchantVendor() { return s_merchant.vendor; }

// Points into the static table, which the next list overwrites. Rows past the end of a shorter
// list have slot 0 but may still hold older values in their other words.
const PLAYERVENDORROW* PlayerMerchantItems() { return s_merchant.rows; }

// With the vendor back at 0, buy results that arrive later match no list and are ignored.
void PlayerMerchantClear() { s_merchant = MERCHANTSTATE(); }
