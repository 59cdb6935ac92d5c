// Items and bags through the update messages: the player's and a container's slot
// walks, the record the server supplies, the field handlers, icons, names and
// right-click use, on recording hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CGBag_C.h"
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "CharacterComponent.h"
#include "DBCacheInstances.h"
#include "ItemClientHooks.h"
#include "NetClientDouble.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestScript.h"
#include "ObjectTestUtil.h"
#include "RecordingModel.h"
#include "UnitAnimation.h"
#include "UnitClientHooks.h"
#include "UnitComponentDouble.h"
#include "UnitTestTables.h"

using namespace testupdate;

namespace {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kOther = 0x0000000000000008ull;
const uint64_t kBag = 0x4000000000000100ull;
const uint32_t kEntry = 3000;

#define ITEM(word) (OBJECT_FIELD_WORDS + (word))
#define CONT(word) (OBJECT_FIELD_WORDS + ITEM_NUM_WORDS + (word))

std::vector<std::string> s_calls;
uint64_t s_banker;
uint32_t s_canUse;

void Add(const std::string& call) { s_calls.push_back(call); }
std::string N(uint64_t v) { return std::to_string(v); }

ITEMCLIENTHOOKS Recorder() {
  ITEMCLIENTHOOKS h = {};
  h.bankerGUID = [] { return s_banker; };
  h.displayGameError = [](uint32_t e, int32_t n) { Add("error " + N(e) + " " + std::to_string(n)); };
  h.actionBarUpdateItemCount = [](uint32_t entry) { Add("actionBar " + N(entry)); };
  h.tradeFrameClearItem = [](uint64_t item) { Add("tradeClear " + N(item)); };
  h.paperDollUpdateItem = [](uint64_t item) { Add("paperDoll " + N(item)); };
  h.playerCanUseItem = [](uint64_t, uint64_t) { return s_canUse; };
  h.spellCastSpell = [](uint32_t spell, uint64_t item, uint64_t) {
    Add("cast " + N(spell) + " " + N(item));
    return true;
  };
  h.spellCancelAura = [](uint32_t spell) { Add("cancelAura " + N(spell)); };
  h.itemTextSetObject = [](uint64_t guid) { Add("text " + N(guid)); };
  return h;
}

uint64_t ItemGuid(uint32_t n) { return 0x4000000000000000ull + n; }

// The absolute word of the player's inventory slot.
uint32_t InvWord(uint32_t slot) { return ObjectLevelByteBase(LEVEL_PLAYER) / 4 + 12 + 2 * slot; }

ItemStats_C Record(uint32_t itemClass, uint32_t inventoryType) {
  ItemStats_C r{};
  r.m_class = itemClass;
  r.m_subclass = 3;
  r.m_values[0] = TEST_ICON_DISPLAY;
  r.m_values[5] = inventoryType;
  r.m_values[9] = 12;
  r.m_values4[5] = 4;
  r.m_values4[6] = 2;
  return r;
}

class ItemTest : public ::testing::Test {
protected:
  void SetUp() override {
    UnitTestLoadTables();
    s_calls.clear();
    s_banker = 0;
    s_canUse = 372;
    static const ITEMCLIENTHOOKS hooks = Recorder();
    ItemClientSetHooks(&hooks);
    m_script.Start(Add);
    objtest::ScriptEvents::SetGlobalString("ITEM_SUFFIX_TEMPLATE", "%s %s!");
    static const NETCLIENTDOUBLE net = {[](const CDataStore*) {}};
    NetClientDoubleSet(&net);
    objtest::EnterWorld(&m_client);
    ItemInitialize();
  }
  void TearDown() override {
    ItemShutdown();
    objtest::LeaveWorld();
    m_script.Stop();
    g_itemCache.Clear();
    NetClientDoubleSet(nullptr);
    ItemClientSetHooks(nullptr);
    UnitClientSetHooks(nullptr);
    recmodel::Uninstall();
  }
  void Update(const std::vector<Bytes>& blocks) { objtest::DispatchUpdate(&m_client, blocks); }
  static Bytes Item(uint64_t guid, uint32_t entry, uint32_t count, uint64_t owner = kPlayer, Fields more = {}) {
    more[OBJECT_FIELD_ENTRY] = entry;
    more[ITEM(ITEM_WORD_OWNER)] = uint32_t(owner);
    more[ITEM(ITEM_WORD_CONTAINED)] = uint32_t(owner);
    more[ITEM(ITEM_WORD_STACK_COUNT)] = count;
    return Create(guid, 1, Move(), more);
  }
  objtest::ScriptEvents m_script;
  static CGItem_C* ItemObject(uint64_t guid) { return static_cast<CGItem_C*>(ClntObjMgrFindObject(guid)); }
  // The item records a player object still waits for.
  static uint32_t Awaited(uint64_t player) {
    return static_cast<CGPlayer_C*>(ClntObjMgrFindObject(player))->m_pendingItemRecords;
  }
  static CGBag_C* PlayerBag() { return ClntObjMgrFindObject(kPlayer)->GetBag(); }
  // A GUID into two words of a field map.
  static void Put(Fields& fields, uint32_t word, uint64_t guid) {
    fields[word] = uint32_t(guid);
    fields[word + 1] = uint32_t(guid >> 32);
  }
  // The player: slot 0 equipment (1 item), slot 19 a bag of three slots (2 items in
  // its slot 1), slot 23 the backpack (4 items, charges -3), slot 39 the bank (8
  // items), slot 63 a bank bag of one slot (16 items); all entry kEntry.
  void MakeInventory() {
    const uint64_t bankBag = ItemGuid(50);
    Fields player;
    Put(player, InvWord(0), ItemGuid(1));
    Put(player, InvWord(19), kBag);
    Put(player, InvWord(23), ItemGuid(3));
    Put(player, InvWord(39), ItemGuid(4));
    Put(player, InvWord(63), bankBag);
    Fields bag = {{OBJECT_FIELD_ENTRY, 1}, {CONT(0), 3}};
    Put(bag, CONT(4), ItemGuid(2));
    Fields bank = {{OBJECT_FIELD_ENTRY, 1}, {CONT(0), 1}};
    Put(bank, CONT(2), ItemGuid(5));
    Update({Create(kPlayer, 4, Move(), player, 0x1)});
    Update({Item(ItemGuid(1), kEntry, 1), Item(ItemGuid(2), kEntry, 2),
            Item(ItemGuid(3), kEntry, 4, kPlayer, {{ITEM(ITEM_WORD_SPELL_CHARGES), uint32_t(-3)}}),
            Item(ItemGuid(4), kEntry, 8), Create(kBag, 2, Move(), bag), Create(bankBag, 2, Move(), bank),
            Item(ItemGuid(5), kEntry, 16)});
  }
  NetClient m_client;
};

}  // namespace

TEST_F(ItemTest, WalksCountTheGroupsAndOneLevelOfBags) {
  MakeInventory();
  // Items and bags are never drawn: the player alone is visible.
  uint32_t active, visible, waiting;
  ClntObjMgrGetCounts(&active, &visible, &waiting);
  EXPECT_EQ(visible, 1u);
  EXPECT_EQ(active, 8u);
  const CGBag_C* bag = PlayerBag();
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->NumSlots(), PLAYER_BAG_SLOTS);
  struct CASE {
    uint32_t flags;
    uint32_t count;
  } cases[] = {
      {0, 1 + 2 + 4},  // equipment, the carried bag's contents, backpack
      {BAGWALK_BANK, 1 + 2 + 4 + 8 + 16},
      {BAGWALK_BACKPACK, 4},
      {BAGWALK_BAGS | BAGWALK_NO_DESCEND, 0},  // the bag itself has no stack count
      {BAGWALK_CHARGED_ONLY, 4},               // the uncharged bag is passed over with its contents
  };
  for (const CASE& c : cases) EXPECT_EQ(bag->CountItems(int32_t(kEntry), c.flags), c.count) << c.flags;
  EXPECT_EQ(bag->CountItems(-1, 0), 7u);
  EXPECT_EQ(bag->CountItemCharges(-1, 0), 3u);
  uint64_t inBag = 0;
  uint32_t slot = 99;
  EXPECT_EQ(bag->FindItem(int32_t(kEntry), &inBag, &slot, BAGWALK_BAGS), ItemObject(ItemGuid(2)));
  EXPECT_EQ(inBag, kBag);
  EXPECT_EQ(slot, 1u);
  EXPECT_EQ(bag->FindItem(12345, &inBag, &slot, 0), nullptr);
  EXPECT_EQ(inBag, 0u);
}

TEST_F(ItemTest, SlotLookupsRefuseRangeAndClosedBank) {
  MakeInventory();
  const CGBag_C* bag = PlayerBag();
  EXPECT_EQ(bag->GetItemInSlot(0), ItemObject(ItemGuid(1)));
  for (int32_t slot : {-1, int32_t(PLAYER_BAG_SLOTS), 0x7FFFFFFF}) EXPECT_EQ(bag->GetItemInSlot(slot), nullptr);
  EXPECT_EQ(bag->GetItemInSlot(39), nullptr);
  s_banker = 0xF130000000000001ull;
  EXPECT_EQ(bag->GetItemInSlot(39), ItemObject(ItemGuid(4)));
}

TEST_F(ItemTest, ContainerSlotsAreCappedAndABagInsideItselfIsWalkedOnce) {
  MakeInventory();
  // The server's slot count beyond the 20 GUIDs, and the bag naming itself.
  Fields self = {{OBJECT_FIELD_ENTRY, 1}, {CONT(0), 0xFFFFFFFFu}};
  Put(self, CONT(2), ItemGuid(60));
  Put(self, CONT(4), ItemGuid(3));
  Update({Create(ItemGuid(60), 2, Move(), self)});
  const CGBag_C* bag = ClntObjMgrFindObject(ItemGuid(60))->GetBag();
  EXPECT_EQ(bag->NumSlots(), CONTAINER_MAX_SLOTS);
  EXPECT_EQ(bag->CountItems(int32_t(kEntry), 0), 4u);
  // The count is read once: a later value changes nothing.
  Update({Values(ItemGuid(60), {{CONT(0), 2}})});
  EXPECT_EQ(bag->NumSlots(), CONTAINER_MAX_SLOTS);
}

TEST_F(ItemTest, ABagBackInRangeBringsItsItemsBack) {
  MakeInventory();
  ClntObjMgrForgetObject(ItemGuid(2));
  ClntObjMgrForgetObject(kBag);
  ASSERT_EQ(ClntObjMgrFindObject(ItemGuid(2)), nullptr);
  ASSERT_NE(ClntObjMgrRememberObject(kBag), nullptr);
  CGObject_C* item = ClntObjMgrFindObject(ItemGuid(2));
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->IsDisabled());
  EXPECT_EQ(PlayerBag()->CountItems(int32_t(kEntry), BAGWALK_BAGS), 2u);
}

TEST_F(ItemTest, InventoryResultsBecomeGameErrors) {
  const uint32_t cases[][2] = {{0, 372}, {1, 1}, {5, 8}, {13, 147}, {27, 6}, {48, 0}, {56, 346}, {57, 6}, {~0u, 6}};
  for (const auto& c : cases) EXPECT_EQ(InventoryResultToGameError(c[0]), c[1]) << c[0];
}

TEST_F(ItemTest, RecordArrivalSettlesTheOwnerCounted) {
  Update({Create(kPlayer, 4, Move(), {}, 0x1), Create(kOther, 4, Move(), {})});
  Update({Item(ItemGuid(1), kEntry, 1)});
  CGItem_C* item = ItemObject(ItemGuid(1));
  EXPECT_EQ(item->GetItemClass(), 0u);
  EXPECT_EQ(item->GetName(), nullptr);
  EXPECT_STREQ(item->GetInventoryIcon(), "INV_Misc_QuestionMark");
  EXPECT_EQ(Awaited(kPlayer), 1u);
  EXPECT_FALSE(static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer))->IsReadyToRender());
  // The owner changes before the record comes: the owner counted is the one told.
  Update({Values(ItemGuid(1), {{ITEM(ITEM_WORD_OWNER), uint32_t(kOther)}})});
  ItemStats_C record = Record(4, 5);
  g_itemCache.AddRecord(&record, int32_t(kEntry));
  EXPECT_EQ(Awaited(kPlayer), 0u);
  EXPECT_EQ(Awaited(kOther), 0u);
  EXPECT_TRUE(static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer))->IsReadyToRender());
  EXPECT_EQ(item->GetItemClass(), 4u);
  EXPECT_EQ(item->GetInventoryType(), 5u);
  EXPECT_EQ(item->m_recMaterial, 4u);
  EXPECT_NE(item->m_soundGroup, nullptr);
  // An item whose owner is not there counts nothing, and its arrival tells no one.
  s_calls.clear();
  Update({Item(ItemGuid(2), kEntry + 1, 1, 0x99)});
  ItemStats_C other = Record(2, 13);
  g_itemCache.AddRecord(&other, int32_t(kEntry + 1));
  EXPECT_TRUE(s_calls.empty());
  EXPECT_EQ(Awaited(kPlayer), 0u);
  // A record the server does not know still settles the count.
  Update({Item(ItemGuid(3), kEntry + 2, 1)});
  EXPECT_EQ(Awaited(kPlayer), 1u);
  g_itemCache.RecordNotFound(int32_t(kEntry + 2));
  EXPECT_EQ(Awaited(kPlayer), 0u);
  EXPECT_EQ(ItemObject(ItemGuid(3))->GetItemClass(), 0u);
}

// The record of an item the active player holds arrives: a stackable entry unlocks
// the player's items of it and says so, then the player's inventory has changed.
TEST_F(ItemTest, RecordArrivalForTheActivePlayerFiresItsEvents) {
  Update({Create(kPlayer, 4, Move(), {}, 0x1), Item(ItemGuid(1), kEntry, 1)});
  ItemStats_C record = Record(4, 5);
  record.m_values[13] = 20;  // stacks of 20
  s_calls.clear();
  g_itemCache.AddRecord(&record, int32_t(kEntry));
  std::vector<std::string> events;
  for (const std::string& call : s_calls)
    if (call.compare(0, 6, "event ") == 0) events.push_back(call);
  EXPECT_EQ(events, (std::vector<std::string>{"event ITEM_LOCK_CHANGED", "event UNIT_INVENTORY_CHANGED player"}));
}

TEST_F(ItemTest, SlotsByInventoryType) {
  ItemStats_C ring = Record(4, 11);
  g_itemCache.AddRecord(&ring, int32_t(kEntry));
  ItemStats_C quiver = Record(6, 18);
  g_itemCache.AddRecord(&quiver, int32_t(kEntry + 1));
  Update({Create(kPlayer, 4, Move(), {}, 0x1), Item(ItemGuid(1), kEntry, 1), Item(ItemGuid(2), kEntry + 1, 1)});
  CGItem_C* item = ItemObject(ItemGuid(1));
  for (int32_t slot : {10, 11, 23, 68}) EXPECT_TRUE(item->CanGoInSlot(slot)) << slot;
  for (int32_t slot : {-1, 0, 9, 12, 22, -5}) EXPECT_FALSE(item->CanGoInSlot(slot)) << slot;
  CGItem_C* bagItem = ItemObject(ItemGuid(2));
  for (int32_t slot : {-1, 19, 22}) EXPECT_TRUE(bagItem->CanGoInSlot(slot)) << slot;
  EXPECT_FALSE(bagItem->CanGoInSlot(18));
}

TEST_F(ItemTest, BoundStateEnchantVisualAndExpiration) {
  ItemStats_C record = Record(2, 13);
  g_itemCache.AddRecord(&record, int32_t(kEntry));
  Update({Create(kPlayer, 4, Move(), {}, 0x1), Item(ItemGuid(1), kEntry, 1)});
  CGItem_C* item = ItemObject(ItemGuid(1));
  EXPECT_FALSE(item->IsFlaggedOrEnchanted());
  EXPECT_EQ(item->GetEnchantVisual(), -1);  // the display's own visual row exists
  item->m_item[ITEM_WORD_ENCHANTMENT + 3] = TEST_BOUND_ENCHANT;
  EXPECT_TRUE(item->IsFlaggedOrEnchanted());
  item->m_item[ITEM_WORD_FLAGS] = ITEM_FLAG_SOULBOUND;
  EXPECT_FALSE(item->IsFlaggedOrEnchanted());
  item->m_item[ITEM_WORD_FLAGS] = ITEM_FLAG_SOULBOUND | ITEM_FLAG_BOUND;
  EXPECT_TRUE(item->IsFlaggedOrEnchanted());
  EXPECT_EQ(ClientDBMaterialFlagBit0(TEST_MATERIAL), 1u);
  EXPECT_EQ(ClientDBMaterialFlagBit0(4), 0u);
  EXPECT_EQ(ClientDBMaterialFlagBit0(999), 0u);

  item->SetExpiration(5);
  objtest::g_now += 4000;
  EXPECT_EQ(item->GetExpirationRemaining(), 1000u);
  objtest::g_now += 2000;
  EXPECT_EQ(item->GetExpirationRemaining(), 0u);
  item->SetExpiration(0);
  EXPECT_EQ(item->m_expirationTick, 0u);
  item->SetEnchantExpiration(6, 2);
  EXPECT_EQ(item->GetEnchantExpirationRemaining(6), 2000u);
  item->SetEnchantExpiration(7, 2);  // script slot numbers out of range are ignored
  EXPECT_EQ(item->GetEnchantExpirationRemaining(7), 0u);
  EXPECT_EQ(item->GetEnchantExpirationRemaining(-1), 0u);
}

TEST_F(ItemTest, IconsAreCachedInTheirOtherFormAndAMissingOneRepeatsItsMessage) {
  const char* icon = ItemGetInventoryIcon(TEST_ICON_DISPLAY);
  EXPECT_STREQ(icon, "INV_Sword_04.QEP");
  EXPECT_EQ(ItemGetInventoryIcon(TEST_ICON_DISPLAY), icon);
  EXPECT_STREQ(ItemGetInventoryIcon(TEST_VISUAL_DISPLAY), "INV_Shield_01");
  objtest::g_sysMsgs.clear();
  for (uint32_t display : {TEST_NO_ICON_DISPLAY, 4242u, TEST_NO_ICON_DISPLAY})
    EXPECT_STREQ(ItemGetInventoryIcon(display), "INV_Misc_QuestionMark");
  ASSERT_EQ(objtest::g_sysMsgs.size(), 3u);
  EXPECT_NE(objtest::g_sysMsgs[0].find("NOINVENTORYICON|503"), std::string::npos);
  // Outside the world nothing is cached: the question mark, no message.
  ItemShutdown();
  objtest::g_sysMsgs.clear();
  EXPECT_STREQ(ItemGetInventoryIcon(TEST_ICON_DISPLAY), "INV_Misc_QuestionMark");
  EXPECT_TRUE(objtest::g_sysMsgs.empty());
  ItemInitialize();
}

TEST_F(ItemTest, NamesTakeTheRandomPropertySuffix) {
  char name[64];
  ItemGetName(name, sizeof(name), int32_t(kEntry), TEST_RANDOM_PROPERTY);
  EXPECT_STREQ(name, "");
  ItemStats_C record = Record(2, 13);
  char sword[] = "Sword";
  record.m_name[0] = sword;
  g_itemCache.AddRecord(&record, int32_t(kEntry));
  ItemGetName(name, sizeof(name), int32_t(kEntry), TEST_RANDOM_PROPERTY);
  EXPECT_STREQ(name, "Sword of the Bear!");
  ItemGetName(name, sizeof(name), int32_t(kEntry), 0);
  EXPECT_STREQ(name, "Sword");
  ItemGetName(name, 4, int32_t(kEntry), TEST_RANDOM_PROPERTY);
  EXPECT_STREQ(name, "Swo");
}

TEST_F(ItemTest, BindOnUseWaitsForConfirmation) {
  ItemStats_C record = Record(0, 0);
  record.m_spell[0][1] = 700;  // the second spell is the one used
  record.m_spell[0][0] = 699;
  record.m_spell[1][0] = 1;
  record.m_bonding = 3;
  g_itemCache.AddRecord(&record, int32_t(kEntry));
  Update({Create(kPlayer, 4, Move(), {{UNIT_FIELD_HEALTH, 10}}, 0x1), Item(ItemGuid(1), kEntry, 1)});
  CGItem_C* item = ItemObject(ItemGuid(1));
  EXPECT_EQ(item->GetUseSpell(), 700u);
  s_calls.clear();
  EXPECT_FALSE(UseItem(item, false));
  EXPECT_EQ(s_calls, std::vector<std::string>{"event USE_BIND_CONFIRM"});
  ConfirmBindOnUse();
  EXPECT_EQ(s_calls.back(), "cast 700 " + N(ItemGuid(1)));
  // Already bound: used at once.
  item->m_item[ITEM_WORD_FLAGS] = ITEM_FLAG_BOUND;
  EXPECT_TRUE(UseItem(item, false));
  // Refusals change nothing and say why.
  s_calls.clear();
  s_canUse = 1;
  EXPECT_FALSE(UseItem(item, false));
  s_canUse = 372;
  item->SetLocked(true);
  EXPECT_FALSE(UseItem(item, false));
  item->SetLocked(false);
  EXPECT_EQ(s_calls, std::vector<std::string>{"error 1 12"});
}

TEST_F(ItemTest, UseRulesOfWornItemsFormsAndAuras) {
  ItemStats_C record = Record(2, 13);
  record.m_spell[0][0] = TEST_AURA_SPELL;
  g_itemCache.AddRecord(&record, int32_t(kEntry));
  const uint32_t bytes1 = OBJECT_FIELD_WORDS + 132;
  Fields fields = {{UNIT_FIELD_HEALTH, 10}};
  Put(fields, InvWord(15), ItemGuid(1));
  Update({Create(kPlayer, 4, Move(), fields, 0x1), Item(ItemGuid(1), kEntry, 1), Item(ItemGuid(2), kEntry, 1)});
  CGObject_C* player = ClntObjMgrFindObject(kPlayer);
  ItemObject(ItemGuid(2))->m_item[ITEM_WORD_CONTAINED] = uint32_t(kBag);
  struct CASE {
    uint64_t item;
    uint32_t unitFlags;
    uint32_t form;
    uint32_t auraFlags;
    const char* expect;
  } cases[] = {
      {ItemGuid(2), 0, 0, 0, "error 145 0"},          // not held by the player itself
      {ItemGuid(1), 0x200000, 0, 0, "error 347 0"},   // a disarmed main-hand weapon
      {ItemGuid(1), 0, TEST_FORM, 0, "error 334 0"},  // a form without items
      {ItemGuid(1), 0, 77, 0, "cast 110 "},           // a form the table lacks forbids nothing
      {ItemGuid(1), 0, TEST_FORM_ITEMS_USABLE, 1, "cancelAura 110"},
  };
  for (const CASE& c : cases) {
    s_calls.clear();
    player->m_obj[UNIT_FIELD_FLAGS] = c.unitFlags;
    player->m_obj[bytes1] = c.form << 16;
    player->m_obj[UNIT_FIELD_AURA + 3] = c.auraFlags ? TEST_AURA_SPELL : 0;
    player->m_obj[OBJECT_FIELD_WORDS + 115] = c.auraFlags << 12;
    UseItem(ItemObject(c.item), false);
    ASSERT_FALSE(s_calls.empty()) << c.expect;
    EXPECT_EQ(s_calls.back().compare(0, strlen(c.expect), c.expect), 0) << s_calls.back();
  }
}

TEST_F(ItemTest, OwnerChangeRefreshesTheWindowsTheItemLeft) {
  Update({Create(kPlayer, 4, Move(), {}, 0x1), Create(kOther, 4, Move(), {}), Item(ItemGuid(1), kEntry, 1)});
  s_calls.clear();
  Update({Values(ItemGuid(1), {{ITEM(ITEM_WORD_OWNER), uint32_t(kOther)}})});
  EXPECT_EQ(s_calls, (std::vector<std::string>{"actionBar " + N(kEntry), "tradeClear " + N(ItemGuid(1)),
                                               "paperDoll " + N(ItemGuid(1))}));
}

// A player's weapon queries by hand with the disarm rules, the chest's info block,
// and which equipped items reach its character component.
TEST_F(ItemTest, PlayerWeaponQueriesAndEquipmentOnTheComponent) {
  ItemStats_C sword = Record(2, 13);
  ItemStats_C dagger = Record(2, 22);
  ItemStats_C robe = Record(4, 20);
  ItemStats_C ring = Record(4, 11);
  g_itemCache.AddRecord(&sword, int32_t(kEntry));
  g_itemCache.AddRecord(&dagger, int32_t(kEntry + 1));
  g_itemCache.AddRecord(&robe, int32_t(kEntry + 2));
  g_itemCache.AddRecord(&ring, int32_t(kEntry + 3));
  Update({Create(kPlayer, 4, Move(), {}, 0x1), Item(ItemGuid(1), kEntry, 1), Item(ItemGuid(2), kEntry + 1, 1),
          Item(ItemGuid(3), kEntry + 2, 1), Item(ItemGuid(4), kEntry + 3, 1)});
  CGPlayer_C* player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  struct Case {
    uint64_t mainHand, offHand;
    uint32_t flags;
    bool main, mainRaw, off, offRaw;
  };
  const Case cases[] = {
      {ItemGuid(1), ItemGuid(2), 0, true, true, true, true},
      // Disarmed with a sword in the main hand: only raw finds it; the off hand stays.
      {ItemGuid(1), ItemGuid(2), 0x200000, false, true, true, true},
      // Disarmed with a dagger only in the off hand.
      {0, ItemGuid(2), 0x200000, false, false, false, true},
      // A main hand without a weapon leaves the off hand's hidden.
      {ItemGuid(3), ItemGuid(2), 0x200000, true, true, false, true},
  };
  for (const Case& c : cases) {
    Fields fields = {{UNIT_FIELD_FLAGS, c.flags}};
    Put(fields, InvWord(15), c.mainHand);
    Put(fields, InvWord(16), c.offHand);
    Update({Values(kPlayer, fields)});
    uint64_t info = 0;
    EXPECT_EQ(player->GetWeaponInfo(0, false, &info), c.main) << c.flags << " " << c.mainHand;
    EXPECT_EQ(player->GetWeaponInfo(0, true, &info), c.mainRaw);
    EXPECT_EQ(player->GetWeaponInfo(1, false, &info), c.off) << c.flags << " " << c.mainHand;
    EXPECT_EQ(player->GetWeaponInfo(1, true, &info), c.offRaw);
    EXPECT_EQ(player->GetWeaponDisplayId(0), c.main ? uint32_t(TEST_ICON_DISPLAY) : 0u);
    EXPECT_EQ(player->GetWeaponDisplayRecord(1) != nullptr, c.off);
  }
  uint64_t info = 0;
  ASSERT_TRUE(player->GetWeaponInfo(1, true, &info));
  // Class 2, subclass 3, material 4, inventory type 22; sheath kind 2.
  EXPECT_EQ(info, 0x16040302ull | 2ull << 32);
  EXPECT_FALSE(player->GetWeaponInfo(2, false, &info));
  EXPECT_FALSE(player->GetWeaponInfo(3, true, &info));
  EXPECT_EQ(player->GetWeaponDisplayId(3), 0u);

  EXPECT_EQ(player->GetVisibleItemData(), nullptr);
  Fields chest;
  Put(chest, InvWord(4), ItemGuid(3));
  Put(chest, InvWord(1), ItemGuid(4));
  Update({Values(kPlayer, chest)});
  ASSERT_NE(player->GetVisibleItemData(), nullptr);
  EXPECT_EQ(player->GetVisibleItemData()[0], 0x14040304u);

  // Without a component nothing is shown; with one, the chest reaches its slot and
  // the neck's item nothing.
  player->UpdateItemDisplay(ItemObject(ItemGuid(3)));
  player->m_component = CharacterComponentAlloc();
  player->UpdateItemDisplay(ItemObject(ItemGuid(4)));
  for (const ItemDisplayInfoRec* rec : player->m_component->m_itemSlots) EXPECT_EQ(rec, nullptr);
  player->UpdateItemDisplay(ItemObject(ItemGuid(3)));
  EXPECT_EQ(CharacterComponentGetItemDisplayId(player->m_component, 5), int32_t(TEST_ICON_DISPLAY));
  player->FreeComponent();
}

// A player's parry and ranged shots read the items it wears, as a creature's read its
// virtual items: the parry by the main hand's subclass, the ranged item put into the
// hand, and the first quiver of its bags worn while it draws.
TEST_F(ItemTest, APlayerParriesAndShootsWithTheItemsItWears) {
  recmodel::Recorder& models = recmodel::Install();
  models.answers.allObjectIds = false;  // plays reach the whole body
  static std::vector<std::string> s_quivers;
  s_quivers.clear();
  UNITCOMPONENTDOUBLE component = {};
  component.showQuiver = [](uint64_t guid, uint32_t display) { s_quivers.push_back(N(guid) + " " + N(display)); };
  UnitComponentDoubleInstall(&component);
  struct Uninstall {
    ~Uninstall() { UnitComponentDoubleInstall(nullptr); }
  } uninstall;
  ItemStats_C sword = Record(2, 13);
  sword.m_subclass = 1;  // two-handed axe
  ItemStats_C bow = Record(2, 15);
  ItemStats_C quiver = Record(11, 18);
  g_itemCache.AddRecord(&sword, int32_t(kEntry));
  g_itemCache.AddRecord(&bow, int32_t(kEntry + 1));
  g_itemCache.AddRecord(&quiver, int32_t(kEntry + 2));
  Fields fields = {{UNIT_FIELD_DISPLAYID, TEST_DISPLAY}, {UNIT_FIELD_HEALTH, 10}, {UNIT_FIELD_MAXHEALTH, 10}};
  Put(fields, InvWord(15), ItemGuid(1));
  Put(fields, InvWord(17), ItemGuid(2));
  Put(fields, InvWord(23), ItemGuid(3));
  Update({Create(kPlayer, 4, Move(), fields, 0x1), Item(ItemGuid(1), kEntry, 1), Item(ItemGuid(2), kEntry + 1, 1),
          Item(ItemGuid(3), kEntry + 2, 1)});
  CGPlayer_C* player = static_cast<CGPlayer_C*>(ClntObjMgrFindObject(kPlayer));
  ASSERT_NE(player->m_model, nullptr);
  player->SetFlag(OBJFLAG_SEEN, true);

  player->PlayParryAnimation();
  EXPECT_EQ(player->m_currentAnims[ANIMBONE_ROOT], uint32_t(ANIM_PARRY_2H));

  // A bow goes into the off hand; drawing it, the player wears its quiver.
  models.calls.clear();
  player->m_currentAnims[ANIMBONE_SPINE] = 46;  // AttackBow
  player->UpdateSheathByAnim();
  EXPECT_EQ(models.Calls("itemAttachRanged "),
            (std::vector<std::string>{"itemAttachRanged " + recmodel::detail::Name(player->m_model) + " " +
                                      N(TEST_ICON_DISPLAY) + " 2"}));
  EXPECT_EQ(s_quivers, (std::vector<std::string>{N(kPlayer) + " " + N(TEST_ICON_DISPLAY)}));
  HMODEL held = player->GetBowModel();
  EXPECT_NE(held, nullptr);
  if (held) ObjectModelRelease(held);
}
