/*
 * Drives the cursor's pickup, drop, lock and delete calls against a small test world and compares
 * the text logs they leave. Events(), Sounds() and Calls() hand over their log and empty it, so an
 * expectation covers what happened since the last read of that log, and a bare call throws away
 * what earlier steps wrote. The order inside a string matters: it shows whether the old contents
 * were let go before the new ones were taken. Records put into the global caches outlive a test,
 * so the tests that add them take them out again.
 */
#include "CGContainer_C.h"
#include "CGItem_C.h"
#include "CursorContents.h"
#include "DBCacheInstances.h"
#include "DBServerRecords.h"
#include "GameUI.h"
#include "GameUIHubFuncs.h"
#include "GameUIHubInstall.h"
#include "GameUIItem.h"
#include "HubMessagesTestSupport.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "Os/OsInput.h"
#include "PlayerWords.h"
#include "SimpleInputEvents.h"

namespace {

const uint64_t kPlayer = 0x10;
// 0x40 is 64 in decimal, which is how the sound log names this item in "pickup 64;" and "drop
// 64;".
const uint64_t kSword = 0x40;
const uint64_t kBag = 0x41;
const uint64_t kPotion = 0x42;
const uint64_t kGem = 0x43;
const uint64_t kAxe = 0x44;
const uint64_t kRing = 0x45;
const uint64_t kPet = 0x50;
const uint32_t kUnitFlags = 38;

// False for an item that is not in the world as well as for an unlocked one, so a false result
// alone does not prove that the object exists.
bool Locked(uint64_t item) { return GameUIItem(item) && GameUIItem(item)->IsLocked(); }

class CursorContentsTest : public HubTest {
protected:
  void SetUp() override {
    HubTest::SetUp();
    UiTestCreatePlayer(kPlayer);
    UiTestCreateObject(kSword, LEVEL_ITEM);
    // Without control, pickups of items, money and pet spells are refused, so most tests here
    // would see an empty log.
    GameUISetPlayerHasControl(1);
    Events();
    Sounds();
    Calls();
  }
  // Sends a mouse press straight to the root handler and returns its answer: 1 when the press was
  // taken, 0 when it was left for others.
  int32_t Press(uint32_t button) {
    CMouseEvent e;
    e.button = button;
    return GameUIOnRootMouseDown(e);
  }
};

}  // namespace

TEST_F(CursorContentsTest, PickingUpAnItemWhileHoldingMoneyDropsTheMoneyFirst) {
  CursorPickupMoney(250);
  EXPECT_EQ(Events(), "CURSOR_UPDATE;PLAYER_MONEY;");
  EXPECT_EQ(Sounds(), "LOOTWINDOWCOINSOUND;");
  CursorPickupItem(kSword, kPlayer, 16, true, 1);
  // The first two events drop the money and the last one takes the item. Dropping money reports
  // the money before the cursor, the reverse of picking it up.
  EXPECT_EQ(Events(), "PLAYER_MONEY;CURSOR_UPDATE;CURSOR_UPDATE;");
  EXPECT_EQ(Sounds(), "LOOTWINDOWCOINSOUND;pickup 64;");
  EXPECT_EQ(CursorGetItemGuid(), kSword);
  uint64_t item = 0, source = 0;
  uint32_t slot = 0;
  CursorGetItem(&item, &source, &slot);
  EXPECT_EQ(source, kPlayer);
  EXPECT_EQ(slot, 16u);
}

TEST_F(CursorContentsTest, NoMoneyDropsHeldMoneyAndLeavesAnItem) {
  CursorPickupMoney(5);
  Events();
  // An amount of zero picks nothing up; it lets go of held money but must not disturb an item, as
  // the empty log further down shows.
  CursorPickupMoney(0);
  EXPECT_EQ(Events(), "PLAYER_MONEY;CURSOR_UPDATE;");
  CursorPickupItem(kSword, kPlayer, 16, false, 1);
  Events();
  CursorPickupMoney(0);
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(CursorGetItemGuid(), kSword);
}

TEST_F(CursorContentsTest, ARightPressDropsWhatIsHeldAndIsTakenOnlyThen) {
  EXPECT_EQ(Press(MOUSE_BUTTON_RIGHT), 0);
  CursorPickupSpell(20, false);
  Sounds();
  EXPECT_EQ(Press(MOUSE_BUTTON_LEFT), 0);
  EXPECT_EQ(CursorGetSpellSlot(), 20u);
  EXPECT_EQ(Press(MOUSE_BUTTON_RIGHT), 1);
  // Slot 0 is what the getter gives when no spell is held.
  EXPECT_EQ(CursorGetSpellSlot(), 0u);
  EXPECT_EQ(Sounds(), "INTERFACESOUND_CURSORDROPOBJECT;");
  // A waiting item use is cancelled the same way.
  g_items.pendingItemUse = true;
  EXPECT_EQ(Press(MOUSE_BUTTON_RIGHT), 1);
  EXPECT_EQ(Calls(), "cancel item use;");
}

TEST_F(CursorContentsTest, GridEventsPairByTheBarThatShowedThem) {
  struct {
    // Lambdas that capture nothing convert to plain function pointers, so each row can carry its
    // own pickup.
    void (*pickup)();
    const char* expected;
  } cases[] = {
      {[] { CursorPickupSpell(20, true); }, "CURSOR_UPDATE;PET_BAR_SHOWGRID;PET_BAR_HIDEGRID;CURSOR_UPDATE;"},
      {[] { CursorPickupSpell(20, false); }, "CURSOR_UPDATE;ACTIONBAR_SHOWGRID;ACTIONBAR_HIDEGRID;CURSOR_UPDATE;"},
      {[] { CursorPickupPetAction(0x01000000u | 20); },
       "CURSOR_UPDATE;PET_BAR_SHOWGRID;PET_BAR_HIDEGRID;CURSOR_UPDATE;"},
      {[] { CursorPickupSlot(7, 0, 3, CURSOR_ACTIONBUTTON); },
       "CURSOR_UPDATE;ACTIONBAR_SHOWGRID;CURSOR_UPDATE;ACTIONBAR_HIDEGRID;CURSOR_UPDATE;"},
      {[] { CursorPickupSlot(7, 0, 3, CURSOR_MERCHANT); }, "CURSOR_UPDATE;CURSOR_UPDATE;CURSOR_UPDATE;"},
  };
  for (const auto& c : cases) {
    c.pickup();
    // Each row must end with an empty cursor, or the next row's string would begin with the events
    // of dropping this one. The last row shows the bare pattern: two updates for the pickup, one
    // for the clear and no grid event.
    CursorClear(true);
    EXPECT_EQ(Events(), c.expected);
  }
}

TEST_F(CursorContentsTest, PickupsWithoutAnIconOrControlLeaveTheCursorAlone) {
  CursorPickupSpell(22, false);             // no icon
  CursorPickupSpell(21, false);             // the attack icon belongs to the action bar
  CursorPickupSpell(99, false);             // no spell
  CursorPickupPetAction(0x06000000u | 9);   // no such command
  // The upper byte selects the kind of action: 20 under 0x01 is picked up in the grid test, while
  // the same 20 under 0x08 is refused.
  CursorPickupPetAction(0x08000000u | 20);  // no such kind
  CursorPickupMacro(1);
  EXPECT_EQ(Events(), "");
  // A stable pet drops the contents before it looks.
  CursorPickupStablePet(2);   // no stable
  CursorPickupStablePet(-1);  // no pet
  // One update for each of the two calls: clearing reports a change even when the cursor was
  // already empty.
  EXPECT_EQ(Events(), "CURSOR_UPDATE;CURSOR_UPDATE;");
  GameUISetPlayerHasControl(0);
  // Losing control logs events of its own; they are dropped here so that the four refused pickups
  // below can be checked against an empty log.
  Events();
  CursorPickupItem(kSword, kPlayer, 16, true, 1);
  CursorPickupMoney(5);
  CursorPickupSpell(20, true);
  CursorPickupSlot(7, 0, 3, CURSOR_INVENTORY);
  EXPECT_EQ(Events(), "");
  // A book spell and an action button need no control; a flagged player keeps its items.
  CursorPickupSpell(20, false);
  EXPECT_EQ(CursorGetSpellSlot(), 20u);
  CursorPickupSlot(7, 0, 3, CURSOR_ACTIONBUTTON);
  EXPECT_EQ(CursorGetSlotValue(), 7u);
  UiTestSetUnitFields(kPlayer, {{kUnitFlags, 0x100000}});
  CursorPickupItem(kSword, kPlayer, 16, true, 1);
  EXPECT_EQ(CursorGetItemGuid(), kSword);
}

TEST_F(CursorContentsTest, TheCurrentPetIsPickedUpByItsFamily) {
  // The pet's creature records: of family 3, and of a family the table lacks.
  const int32_t kWolfEntry = 300, kOddEntry = 301;
  CreatureStats_C record;
  // Clears all fields, so the family set below is the only value that differs between the two
  // records. The cast to void* tells the compiler that overwriting a class object bytewise is
  // intended.
  memset(static_cast<void*>(&record), 0, sizeof(record));
  record.m_family = 3;
  g_creatureCache.AddRecord(&record, kWolfEntry);
  record.m_family = 4;
  g_creatureCache.AddRecord(&record, kOddEntry);
  UiTestCreateObject(kPet, LEVEL_UNIT, {{OBJECT_FIELD_ENTRY, uint32_t(kWolfEntry)}});
  UiTestSetUnitFields(kPlayer, {{2, uint32_t(kPet)}});  // the summoned unit
  CursorPickupStablePet(-1);
  EXPECT_EQ(Sounds(), "INTERFACESOUND_CURSORGRABOBJECT;");
  EXPECT_EQ(Events(), "CURSOR_UPDATE;");
  // Changes the entry of the living pet in place, so the second pickup finds the same unit with a
  // family that cannot be looked up.
  UiTestSetLevelFields(kPet, LEVEL_OBJECT, {{OBJECT_FIELD_ENTRY, uint32_t(kOddEntry)}});
  CursorPickupStablePet(-1);
  // The failed pickup still lets go of the pet taken before, hence a drop sound and no grab sound.
  EXPECT_EQ(Sounds(), "INTERFACESOUND_CURSORDROPOBJECT;");
  for (int32_t entry : {kWolfEntry, kOddEntry}) g_creatureCache.RemoveRecord(entry);
}

TEST_F(CursorContentsTest, UnlockingReachesEveryItemOfEveryBag) {
  // Field indexes count 32-bit words while the level bases are in bytes, hence the division by 4.
  const uint32_t bag = ObjectLevelByteBase(LEVEL_CONTAINER) / 4;
  const uint32_t slots = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + PLAYER_FIELD_INV_SLOT_HEAD;
  // The bag holds the potion, nothing, and a gem not in the world; the loose ring
  // is in no slot.
  UiTestCreateObject(kBag, LEVEL_CONTAINER,
                     {{bag + CONTAINER_WORD_NUM_SLOTS, 3},
                      {bag + CONTAINER_WORD_SLOT_1, uint32_t(kPotion)},
                      {bag + CONTAINER_WORD_SLOT_1 + 4, uint32_t(kGem)}});
  UiTestCreateObject(kPotion, LEVEL_ITEM);
  UiTestCreateObject(kRing, LEVEL_ITEM);
  // A GUID takes two words, so slot 19 starts at word 2 * 19 = 38 after the first slot. The sword
  // goes into slot 0 and the bag into slot 19. In the same way SLOT_1 + 4 above is the bag's third
  // slot, with the second left empty. The upper words are not written because these GUIDs fit in
  // 32 bits.
  objtest::DispatchUpdate(ClntObjMgrGetConnection(),
                          {testupdate::Values(kPlayer, {{slots, uint32_t(kSword)}, {slots + 2 * 19, uint32_t(kBag)}})});
  for (uint64_t item : {kSword, kBag, kPotion, kRing}) GameUIItemSetLock(item, true);
  GameUIUnlockAllItems();
  // The four locks log nothing themselves, and the whole sweep reports once, not once for each
  // item.
  EXPECT_EQ(Events(), "ITEM_LOCK_CHANGED;");
  for (uint64_t item : {kSword, kBag, kPotion}) EXPECT_FALSE(Locked(item)) << item;
  EXPECT_TRUE(Locked(kRing));
}

TEST_F(CursorContentsTest, LockingAMissingItemStillTellsTheInterface) {
  ItemSetLock(0);
  ItemSetLock(kGem);
  EXPECT_FALSE(Locked(kSword));
  ItemSetLock(kSword);
  EXPECT_TRUE(Locked(kSword));
  // Three calls leave two events, at least one of them for an item that is not in the world.
  EXPECT_EQ(Events(), "ITEM_LOCK_CHANGED;ITEM_LOCK_CHANGED;");
  // Dropping with unlock releases the held item.
  CursorPickupItem(kSword, kPlayer, 16, false, 1);
  Events();
  CursorClear(true);
  EXPECT_FALSE(Locked(kSword));
  EXPECT_EQ(Events(), "ITEM_LOCK_CHANGED;CURSOR_UPDATE;");
  // Sounds() was not read after the pickup, so the string holds both the pickup and the drop.
  EXPECT_EQ(Sounds(), "pickup 64;drop 64;");
}

TEST_F(CursorContentsTest, AnItemWithAUseSpellShowsTheActionBarsGrid) {
  ItemStats_C record = {};
  record.m_spell[0][0] = 20;  // on use
  g_itemCache.AddRecord(&record, 7101);
  UiTestCreateObject(kAxe, LEVEL_ITEM, {{OBJECT_FIELD_ENTRY, 7101}});
  CursorPickupItem(kAxe, kPlayer, 16, false, 1);
  CursorClear(true);
  // The grid is shown between the two updates of the pickup. On the way out the item is unlocked
  // first, then the grid is hidden, and the cursor update comes last.
  EXPECT_EQ(Events(),
            "CURSOR_UPDATE;ACTIONBAR_SHOWGRID;CURSOR_UPDATE;ITEM_LOCK_CHANGED;ACTIONBAR_HIDEGRID;CURSOR_UPDATE;");
  CursorPickupItem(kSword, kPlayer, 16, false, 1);  // no record, no use spell
  CursorClear(true);
  EXPECT_EQ(Events(), "CURSOR_UPDATE;CURSOR_UPDATE;ITEM_LOCK_CHANGED;CURSOR_UPDATE;");
  g_itemCache.RemoveRecord(7101);
}

TEST_F(CursorContentsTest, DeletingAsksOnlyForTheOwnersDestructibleItem) {
  ItemStats_C record = {};
  char name[] = "Axe";
  record.m_name[0] = name;
  g_itemCache.AddRecord(&record, 7100);
  UiTestCreateObject(kAxe, LEVEL_ITEM, {{OBJECT_FIELD_ENTRY, 7100}});
  CursorPickupItem(kAxe, kPlayer, 16, false, 1);
  Events();
  CursorRequestDeleteItem();
  // The axe has no owner field yet, so the request ends without a question.
  EXPECT_EQ(Events(), "");  // not the player's
  UiTestSetItemFields(kAxe, {{ITEM_WORD_OWNER, uint32_t(kPlayer)}});
  CursorRequestDeleteItem();
  EXPECT_EQ(Events(), "DELETE_ITEM_CONFIRM:Axe;");
  UiTestSetItemFields(kAxe, {{ITEM_WORD_FLAGS, 0x20}});
  // The error text is read from a script global, which must exist before the request that shows
  // it.
  Run("ERR_ITEM_CANT_BE_DESTROYED = 'That item cannot be destroyed.'");
  CursorRequestDeleteItem();
  EXPECT_EQ(Events(), "UI_ERROR_MESSAGE:That item cannot be destroyed.;");
  g_itemCache.RemoveRecord(7100);
}

TEST_F(CursorContentsTest, AWorldClickSeesAnItemOnlyWhenItCameFromASlot) {
  GameUIHubInstall();
  const GAMEUIHUBFUNCS& hub = GameUIHubFuncs();
  // The calls below go through this pointer, so the test has to stop here if the install left it
  // null.
  ASSERT_NE(hub.cursorContents, nullptr);
  EXPECT_EQ(hub.cursorContents(), uint32_t(GAMEUI_CURSOR_EMPTY));
  CursorPickupItem(kSword, kPlayer, 16, false, 1);
  EXPECT_EQ(hub.cursorContents(), uint32_t(GAMEUI_CURSOR_ITEM));
  // The same sword with a source of 0 counts as OTHER, not ITEM: the source GUID decides, not the
  // item alone. No clear is needed between the steps, as each pickup replaces the last.
  CursorPickupItem(kSword, 0, 0, false, 1);
  EXPECT_EQ(hub.cursorContents(), uint32_t(GAMEUI_CURSOR_OTHER));
  CursorPickupMoney(5);
  EXPECT_EQ(hub.cursorContents(), uint32_t(GAMEUI_CURSOR_MONEY));
  CursorPickupSpell(20, false);
  EXPECT_EQ(hub.cursorContents(), uint32_t(GAMEUI_CURSOR_OTHER));
  CursorClear(true);
  EXPECT_EQ(hub.cursorContents(), uint32_t(GAMEUI_CURSOR_EMPTY));
}
