// The item tooltip's lines, from records, item objects and the item details; item
// links and quality colour codes.
#include "Base/CDataStore.h"
#include "CGItem_C.h"
#include "DBCacheInstances.h"
#include "MerchantFrame.h"
#include "Net/Opcodes.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectTestUtil.h"
#include "PlayerMessages.h"
#include "PlayerWords.h"
#include "SimpleFrameRegistry.h"
#include "SpellBookFrame.h"
#include "TooltipContentInternal.h"
#include "TooltipContentTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

const std::string W = "#ffffff", GREEN = "#00ff00", RED = "#ff2020", NORMAL = "#ffd200";
const uint64_t kItem = 0x4000000000000100ull;

uint32_t ItemWord(uint32_t word) { return OBJECT_FIELD_WORDS + word; }

class TooltipItemTest : public TooltipContentTest {
protected:
  // The sword of the sample: 8 - 12 damage every 2 seconds, agility -3 before
  // strength +3 in the record, level 2, a spell on equip.
  ItemStats_C Sword(int32_t id) {
    ItemStats_C r = MakeItem({id, "Sample Sword", 2, 7, 2, 13});
    r.m_triple[0][0] = 8;
    r.m_triple[1][0] = 12;
    r.m_values3[0] = 2000;
    r.m_pairFirst[0] = 3, r.m_pairSecond[0] = uint32_t(-3);
    r.m_pairFirst[1] = 4, r.m_pairSecond[1] = 3;
    r.m_values[9] = 2;
    r.m_spell[0][0] = TT_SPELL_STRIKE, r.m_spell[1][0] = 1;
    return r;
  }
  Lines Build(int32_t id, uint64_t guid = 0, bool nameOnly = false, bool details = false) {
    m_result = m_tip->BuildItem(id, 0, guid, nameOnly, false, details, false);
    return TipLines();
  }
  // The item object of an entry with item words (by their index in the item's block).
  void AddItem(int32_t entry, const testupdate::Fields& itemWords = {}) {
    testupdate::Fields words = {{OBJECT_FIELD_ENTRY, uint32_t(entry)}};
    for (const auto& w : itemWords) words[ItemWord(w.first)] = w.second;
    Spawn(kItem, 1, words);
  }
  void SetItem(const testupdate::Fields& itemWords) {
    testupdate::Fields words;
    for (const auto& w : itemWords) words[ItemWord(w.first)] = w.second;
    Set(kItem, words);
  }
  static CGItem_C* Item() { return static_cast<CGItem_C*>(ClntObjMgrFindObject(kItem)); }
  bool m_result = false;
};

TEST_F(TooltipItemTest, TheSampleSwordShowsDamageSpeedRateStatsLevelAndSpell) {
  CacheItem(3001, Sword(3001));
  EXPECT_EQ(Build(3001), (Lines{"Sample Sword#1eff00", "INVTYPE_WEAPON" + W + " | Sword" + W,
                                "DAMAGE_TEMPLATE 8 12" + W + " | SPEED 2.00" + W, "DPS_TEMPLATE 5.0" + W,
                                "ITEM_MOD_STRENGTH +3" + W, "ITEM_MOD_AGILITY -3" + W, "ITEM_MIN_LEVEL 2" + RED,
                                "ITEM_SPELL_TRIGGER_ONEQUIP Strikes for 5." + GREEN}));
  EXPECT_FALSE(m_result);
  EXPECT_EQ(m_tip->m_itemId, 3001);
  EXPECT_EQ(m_tip->m_shown, 1u);
}

TEST_F(TooltipItemTest, DamageLinesByKindAndAWeaponWithoutDelayHasNoRate) {
  struct Case {
    uint32_t itemClass, subclass, lo, hi, school, delay;
    Lines expected;
  } cases[] = {
      {2, 7, 10, 10, 0, 2000, {"SINGLE_DAMAGE_TEMPLATE 10" + W + " | SPEED 2.00" + W, "DPS_TEMPLATE 5.0" + W}},
      {2,
       7,
       3,
       5,
       2,
       1500,
       {"DAMAGE_TEMPLATE_WITH_SCHOOL 3 5 SPELL_SCHOOL2_CAP" + W + " | SPEED 1.50" + W, "DPS_TEMPLATE 2.7" + W}},
      // A delay of 0 would divide by zero: the rate is left out.
      {2, 7, 8, 12, 0, 0, {"DAMAGE_TEMPLATE 8 12" + W + " | SPEED 0.00" + W}},
      {6, 2, 3, 5, 0, 0, {"AMMO_DAMAGE_TEMPLATE 4.0" + W}},
      {4, 6, 0, 0, 0, 0, {}},
  };
  int32_t id = 9300;
  for (const Case& c : cases) {
    ItemStats_C r = MakeItem({++id, "X", c.itemClass, c.subclass, 1, 0});
    r.m_triple[0][0] = c.lo, r.m_triple[1][0] = c.hi, r.m_triple[2][0] = c.school, r.m_values3[0] = c.delay;
    CacheItem(id, r);
    Lines lines = Build(id);
    // Past the name and the slot line.
    ASSERT_GE(lines.size(), 2u) << id;
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), c.expected) << id;
  }
}

TEST_F(TooltipItemTest, SlotLinesByInventoryTypeAndClass) {
  struct Case {
    uint32_t itemClass, subclass, inventoryType, quality;
    Lines expected;
  } cases[] = {
      // A bag shows its slots alone; a projectile its class name.
      {1, 0, 18, 1, {"X" + W, "CONTAINER_SLOTS 4 Bag" + W}},
      {6, 2, 24, 1, {"X" + W, "Projectile" + W + " | Arrow" + W}},
      // No slot text: the subclass name alone; a subclass flagged unnamed shows nothing.
      {0, 0, 0, 1, {"X" + W, "Consumable" + W}},
      {15, 0, 0, 1, {"X" + W}},
      // An inventory type past the table has no slot text; a quality past the
      // colour table shows white.
      {0, 0, 40, 9, {"X" + W, "Consumable" + W}},
      {4, 6, 14, 0, {"X#9d9d9d", "INVTYPE_SHIELD" + W + " | Shield" + W}},
  };
  int32_t id = 9320;
  for (const Case& c : cases) {
    ItemStats_C r = MakeItem({++id, "X", c.itemClass, c.subclass, c.quality, c.inventoryType});
    r.m_values[14] = 4;
    CacheItem(id, r);
    EXPECT_EQ(Build(id), c.expected) << id;
  }
}

// The server's word of the player's proficiency in weapons (item class 2).
void SetWeaponProficiency(uint32_t mask) {
  CDataStore msg;
  msg.Put8(uint8_t(2)).Put32(mask);
  msg.Finalize();
  PlayerOnSetProficiency(nullptr, SMSG_SET_PROFICIENCY, 0, &msg);
}

TEST_F(TooltipItemTest, ProficiencyAndDualWieldTurnTheSlotTextsRed) {
  // Maces only: a sword is red on the right. Swords only: a mace, whose alternative
  // subclass is the sword, is red on the left.
  ItemStats_C sword = MakeItem({9340, "S", 2, 7, 1, 13});
  ItemStats_C mace = MakeItem({9341, "M", 2, 4, 1, 22});
  CacheItem(9340, sword);
  CacheItem(9341, mace);
  SetWeaponProficiency(1u << 4);
  EXPECT_EQ(Build(9340)[1], "INVTYPE_WEAPON" + W + " | Sword" + RED);
  SetWeaponProficiency(1u << 7);
  Learn(TT_SPELL_DUAL_WIELD);
  EXPECT_EQ(Build(9341)[1], "INVTYPE_WEAPONOFFHAND" + RED + " | Mace" + W);
  // Without the dual-wield spell an off-hand weapon is red on the left however usable.
  SetWeaponProficiency(1u << 4);
  SpellBookReset();
  EXPECT_EQ(Build(9341)[1], "INVTYPE_WEAPONOFFHAND" + RED + " | Mace" + W);
  SetWeaponProficiency(0);
}

// The required skill's rank against the active player's own skill line (its fields).
TEST_F(TooltipItemTest, ARequiredSkillIsRedBelowThePlayersRank) {
  ItemStats_C r = MakeItem({9345, "Tongs", 15, 0, 1, 0});
  r.m_values[10] = 164;  // Blacksmithing
  r.m_values[11] = 50;
  CacheItem(9345, r);
  const uint32_t skills = ObjectLevelByteBase(LEVEL_PLAYER) / 4 + PLAYER_SKILL_INFO_1_1;
  for (const auto& c : {std::make_pair(60u, W), std::make_pair(49u, RED), std::make_pair(50u, W)}) {
    objtest::DispatchUpdate(&m_client, {testupdate::Values(0x1, {{skills, 164}, {skills + 1, c.first}})});
    EXPECT_EQ(Build(9345).back(), "ITEM_MIN_SKILL Blacksmithing 50" + c.second) << c.first;
  }
}

TEST_F(TooltipItemTest, ResistancesStatsAndArmour) {
  ItemStats_C all = MakeItem({9350, "A", 4, 6, 1, 0});
  for (uint32_t s = 1; s <= 6; ++s) all.m_values2[s] = 5;
  all.m_values2[0] = 30;
  all.m_values4[8] = 12;
  CacheItem(9350, all);
  Lines lines = Build(9350);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
            (Lines{"ARMOR_TEMPLATE 30" + W, "SHIELD_BLOCK_TEMPLATE 12" + W, "ITEM_RESIST_ALL +5" + W}));
  ItemStats_C fire = MakeItem({9351, "F", 4, 6, 1, 0});
  fire.m_values2[2] = 10;
  fire.m_values2[5] = uint32_t(-4);
  // Kinds without a text (2, 8, 9, 10) are left out; health after spirit.
  fire.m_pairFirst[0] = 1, fire.m_pairSecond[0] = 20;
  fire.m_pairFirst[1] = 9, fire.m_pairSecond[1] = 7;
  fire.m_pairFirst[2] = 6, fire.m_pairSecond[2] = 2;
  CacheItem(9351, fire);
  lines = Build(9351);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
            (Lines{"ITEM_RESIST_SINGLE +10 SPELL_SCHOOL2_CAP" + W, "ITEM_RESIST_SINGLE -4 " + W,
                   "ITEM_MOD_SPIRIT +2" + W, "ITEM_MOD_HEALTH +20" + W}));
}

TEST_F(TooltipItemTest, BindingOfRecordsAndBoundObjects) {
  struct Case {
    uint32_t bonding;
    bool object, bound;
    const char* expected;
  } cases[] = {
      {2, false, false, "ITEM_BIND_ON_EQUIP"}, {2, true, true, "ITEM_SOULBOUND"},
      {4, true, true, "ITEM_BIND_QUEST"},      {1, true, false, "ITEM_BIND_ON_PICKUP"},
      {3, false, false, "ITEM_BIND_ON_USE"},
  };
  for (const Case& c : cases) {
    ItemStats_C r = MakeItem({9360, "B", 0, 0, 1, 0});
    r.m_bonding = c.bonding;
    r.m_values[12] = 3;
    CacheItem(9360, r);
    if (c.object) AddItem(9360, {{ITEM_WORD_FLAGS, c.bound ? ITEM_FLAG_BOUND : 0}});
    EXPECT_EQ(Build(9360, c.object ? kItem : 0),
              (Lines{"B" + W, std::string(c.expected) + W, "ITEM_UNIQUE_MULTIPLE 3" + W, "Consumable" + W}))
        << c.expected;
    if (c.object) Remove(kItem);
  }
}

TEST_F(TooltipItemTest, EnchantmentTimesCountInWholeMinutesOrSeconds) {
  ItemStats_C r = MakeItem({9370, "E", 0, 0, 1, 0});
  CacheItem(9370, r);
  AddItem(9370, {{ITEM_WORD_ENCHANTMENT, TT_ENCHANT_FIERY}});
  // The slot's expiration in seconds, and the milliseconds passed since.
  struct Case {
    int32_t seconds;
    uint32_t passed;
    std::string line;
    bool timed;
  } cases[] = {
      {90, 0, "ITEM_ENCHANT_TIME_LEFT_MINUTES Fiery 2", true},
      {60, 1, "ITEM_ENCHANT_TIME_LEFT_SECONDS Fiery 59", true},
      {60, 0, "ITEM_ENCHANT_TIME_LEFT_MINUTES Fiery 1", true},
      {0, 0, "Fiery", false},
  };
  for (const Case& c : cases) {
    Item()->SetEnchantExpiration(0, c.seconds);
    objtest::g_now += c.passed;
    Lines lines = Build(9370, kItem);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.line + GREEN);
    EXPECT_EQ(m_result, c.timed);
  }
  // A negative id on the first slots is a removed bonus (pure red); charges follow.
  SetItem({{ITEM_WORD_ENCHANTMENT, uint32_t(-TT_ENCHANT_FIERY)}, {ITEM_WORD_ENCHANTMENT + 2, 3}});
  EXPECT_EQ(Build(9370, kItem)[2], "Fiery (ITEM_SPELL_CHARGES 3)#ff0000");
}

// The item's own lifetime, as the server's time update sets it, counts down on the clock.
TEST_F(TooltipItemTest, TheItemsLifetimeCountsDownInWholeMinutesOrSeconds) {
  CacheItem(9375, MakeItem({9375, "Torch", 0, 0, 1, 0}));
  AddItem(9375);
  EXPECT_EQ(Build(9375, kItem), (Lines{"Torch" + W, "Consumable" + W}));
  EXPECT_FALSE(m_result);
  Item()->SetExpiration(90);
  EXPECT_EQ(Build(9375, kItem).back(), "ITEM_DURATION_MINUTES 2" + W);
  EXPECT_TRUE(m_result);
  objtest::g_now += 30001;
  EXPECT_EQ(Build(9375, kItem).back(), "ITEM_DURATION_SECONDS 59" + W);
  // Another item's tooltip shows no lifetime of its own.
  EXPECT_EQ(Build(9375), (Lines{"Torch" + W, "Consumable" + W}));
}

TEST_F(TooltipItemTest, AWrappedItemShowsItsWrapperNotItsSuffixOrEnchantments) {
  ItemStats_C r = MakeItem({9380, "Gift", 0, 0, 1, 0});
  r.m_values4[7] = 1;
  CacheItem(9380, r);
  AddItem(9380, {{ITEM_WORD_FLAGS, TOOLTIP_ITEMOBJ_WRAPPED},
                 {ITEM_WORD_RANDOM_PROPERTIES_ID, TT_PROPERTY_BEAR},
                 {ITEM_WORD_ENCHANTMENT, TT_ENCHANT_FIERY},
                 {ITEM_WORD_GIFTCREATOR, 0x77}});
  NameCache name = {};
  snprintf(name.m_name, sizeof(name.m_name), "Alice");
  g_nameCache.AddRecord(&name, 0x77);
  EXPECT_EQ(Build(9380, kItem),
            (Lines{"Gift" + W, "Consumable" + W, "ITEM_RANDOM_ENCHANT" + GREEN, "ITEM_WRAPPED_BY Alice" + W}));
  // Unwrapped, the same object shows the suffix, its enchantment and no maker.
  SetItem({{ITEM_WORD_FLAGS, 0}});
  EXPECT_EQ(Build(9380, kItem), (Lines{"Gift of the Bear" + W, "Consumable" + W, "Fiery" + GREEN}));
}

TEST_F(TooltipItemTest, RaceAndClassRestrictionsAgainstThePlayer) {
  // The player: a level 1 Human Warrior.
  Set(0x1, {{UNIT_FIELD_BYTES_0, 1 | 1 << 8}});
  struct Case {
    uint32_t races, classes;
    Lines expected;
  } cases[] = {
      {0x1, 0x1, {"RACE_CLASS_ONLY Human Warrior" + W}},
      {0x2, 0x80, {"RACE_CLASS_ONLY Orc Mage" + RED}},
      {0x0, 0x8, {"RACE_CLASS_ONLY Rogue" + RED}},
      // Goblins (bit 9) are offered nowhere: every other race allowed means no line.
      {0x3, 0x9, {"ITEM_RACES_ALLOWED Human, Orc" + W, "ITEM_CLASSES_ALLOWED Warrior, Rogue" + W}},
      {0x7, 0xFFFFFFFF, {}},
      {0x6, 0x88, {"ITEM_RACES_ALLOWED Orc, Dwarf" + RED, "ITEM_CLASSES_ALLOWED Rogue, Mage" + RED}},
  };
  for (const Case& c : cases) {
    ItemStats_C r = MakeItem({9390, "R", 15, 0, 1, 0});
    r.m_values[6] = c.classes;
    r.m_values[7] = c.races;
    CacheItem(9390, r);
    Lines lines = Build(9390);
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.expected) << c.races << " " << c.classes;
  }
}

TEST_F(TooltipItemTest, NameOnlyLeavesOutDescriptionMakerAndDetails) {
  ItemStats_C r = Sword(9400);
  r.m_description = const_cast<char*>("Sharp.");
  r.m_bonding = 1;
  CacheItem(9400, r);
  EXPECT_EQ(Build(9400, 0, true),
            (Lines{"Sample Sword" + W, "INVTYPE_WEAPON" + W + " | Sword" + W, "ITEM_MIN_LEVEL 2" + RED,
                   "ITEM_SPELL_TRIGGER_ONEQUIP Strikes for 5." + GREEN}));
  EXPECT_EQ(Build(9400).back(), "\"Sharp.\"" + NORMAL);
}

TEST_F(TooltipItemTest, ARecipeShowsItsCreatedItemAndReagentsOnceAllAreCached) {
  ItemStats_C recipe = MakeItem({9410, "Plans", 9, 0, 1, 0});
  recipe.m_spell[0][0] = TT_SPELL_LEARN;
  recipe.m_spell[1][0] = 0;
  CacheItem(9410, recipe);
  ItemStats_C blade = MakeItem({TT_ITEM_CRAFTED, "Crafted Blade", 2, 7, 3, 13});
  CacheItem(TT_ITEM_CRAFTED, blade);
  CacheItem(TT_ITEM_REAGENT_A, MakeItem({TT_ITEM_REAGENT_A, "Iron"}));
  // The second reagent is not cached yet: no reagent line.
  Lines lines = Build(9410);
  EXPECT_EQ(lines, (Lines{"Plans" + W, "ITEM_SPELL_TRIGGER_ONUSE Teaches you to craft." + W, "\nCrafted Blade#0070dd",
                          "INVTYPE_WEAPON" + W + " | Sword" + W}));
  // Its arrival rebuilds the tooltip, now with the list.
  CacheItem(TT_ITEM_REAGENT_B, MakeItem({TT_ITEM_REAGENT_B, "Coal"}));
  lines = TipLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], "\nITEM_REQ_SKILL Iron (2), Coal" + W);
}

TEST_F(TooltipItemTest, ARecipeThatMakesItselfStopsAfterOneLevel) {
  ItemStats_C loop = MakeItem({TT_ITEM_LOOP, "Loop", 9, 0, 1, 0});
  loop.m_spell[0][0] = TT_SPELL_LEARN_LOOP;
  loop.m_spell[1][0] = 0;
  CacheItem(TT_ITEM_LOOP, loop);
  const std::string learn = "ITEM_SPELL_TRIGGER_ONUSE Teaches a loop." + W;
  EXPECT_EQ(Build(TT_ITEM_LOOP), (Lines{"Loop" + W, learn, "\nLoop" + W, learn}));
}

TEST_F(TooltipItemTest, AMissingRecordBuildsNothingUntilItArrives) {
  m_tip->AddColoredLine("old", &TOOLTIP_COLOR_WHITE, false);
  EXPECT_FALSE(m_tip->BuildItem(9420, 0, 0, false, false, false, false));
  EXPECT_EQ(TipLines(), (Lines{"old" + W}));
  EXPECT_FALSE(m_tip->BuildItem(0, 0, 0, false, false, false, false));
  CacheItem(9420, MakeItem({9420, "Late", 0, 0, 2, 0}));
  EXPECT_EQ(TipLines(), (Lines{"Late#1eff00", "Consumable" + W}));
  // Without an active player nothing is built.
  LeaveWorld();
  EXPECT_FALSE(m_tip->BuildItem(9420, 0, 0, false, false, false, false));
}

TEST_F(TooltipItemTest, DetailsGiveEnchantmentsCooldownChargesAndCreator) {
  ItemStats_C r = MakeItem({9430, "Wand", 15, 0, 1, 0});
  r.m_spell[0][0] = TT_SPELL_STRIKE, r.m_spell[1][0] = 0, r.m_spell[2][0] = uint32_t(-5);
  CacheItem(9430, r);
  NameCache name = {};
  snprintf(name.m_name, sizeof(name.m_name), "Bob");
  g_nameCache.AddRecord(&name, 0x88);
  m_tip->ClearItemDetails();
  m_tip->m_itemRandomProperty = TT_PROPERTY_BEAR;
  m_tip->m_itemEnchants[0] = TT_ENCHANT_FIERY;
  m_tip->m_itemCooldown = 61000;
  m_tip->m_itemCharges = -2;
  m_tip->m_itemCreatorGUID = 0x88;
  m_tip->m_itemProposedEnchant = TT_SPELL_ENCHANT;
  EXPECT_EQ(
      Build(9430, 0, false, true),
      (Lines{"Wand of the Bear" + W, "Fiery" + GREEN, "Sharpened" + W, "ITEM_PROPOSED_ENCHANT Enchant Weapon" + GREEN,
             "ITEM_ENCHANT_DISCLAIMER#ff0000", "ITEM_SPELL_TRIGGER_ONUSE Strikes for 5." + GREEN,
             "ITEM_SPELL_CHARGES 2" + W, "ITEM_COOLDOWN_TIME 2" + W, "ITEM_CREATED_BY Bob" + W}));
  EXPECT_TRUE(m_result);
  EXPECT_EQ(m_tip->m_useItemDetails, 1u);
}

TEST_F(TooltipItemTest, ALockedItemShowsTheDifficultyOfTheBestLockSpell) {
  ItemStats_C r = MakeItem({9440, "Box", 15, 0, 1, 0});
  r.m_values4[4] = TT_LOCK_PICK;
  r.m_values[8] = 10;  // item level 10: lock skill 50
  r.m_values[2] = 1u << 2;
  CacheItem(9440, r);
  AddItem(9440);
  EXPECT_EQ(Build(9440, kItem)[1], "LOCKED" + RED);
  // The spell's 100 points against the lock's 50.
  Learn(TT_SPELL_PICK_LOCK);
  EXPECT_EQ(Build(9440, kItem)[1], "LOCKED#40c040");
  // Opened: no lock line, and the box can be opened.
  SetItem({{ITEM_WORD_FLAGS, TOOLTIP_ITEMOBJ_LOCK_OPEN}});
  EXPECT_EQ(Build(9440, kItem), (Lines{"Box" + W, "ITEM_OPENABLE" + GREEN}));
}

TEST_F(TooltipItemTest, TheSellPriceGoesToTheScriptsOnlyAtAMerchant) {
  ItemStats_C r = MakeItem({9450, "Ore", 15, 0, 1, 0});
  r.m_values[4] = 25;
  CacheItem(9450, r);
  AddItem(9450, {{ITEM_WORD_STACK_COUNT, 4}});
  Load(
      "<Frame name=\"Money\"><Scripts><OnLoad>this:RegisterEvent(\"TOOLTIP_ADD_MONEY\")</OnLoad>"
      "<OnEvent>money = arg1 .. \":\" .. arg2</OnEvent></Scripts></Frame>");
  Build(9450, kItem);
  EXPECT_EQ(Global("money"), "nil");
  MerchantShow(0xF130000000000099ull, nullptr, 0);
  // The tooltip's name and the stack's price.
  Build(9450, kItem);
  EXPECT_EQ(Global("money"), "Tip:100");
  r.m_values[4] = 0;
  CacheItem(9450, r);
  // An item without a price says so and claims none.
  Run("money = nil");
  EXPECT_EQ(Build(9450, kItem).back(), "ITEM_UNSELLABLE" + W);
  EXPECT_EQ(Global("money"), "nil");
  CloseMerchantWindow();
}

TEST_F(TooltipItemTest, AGlobalStringAskingForOtherArgumentsIsShownAsItStands) {
  CacheItem(9460, Sword(9460));
  // An add-on's text that would read strings (or write) where numbers are given.
  SetText("DAMAGE_TEMPLATE", "%s - %s %n");
  SetText("DPS_TEMPLATE", "%d per second");
  SetText("ITEM_MOD_STRENGTH", "%c%d %s");
  Lines lines = Build(9460);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[2], "%s - %s %n" + W + " | SPEED 2.00" + W);
  EXPECT_EQ(lines[3], "%d per second" + W);
  EXPECT_EQ(lines[4], "%c%d %s" + W);
}

TEST(TooltipItemLinkTest, LinksCarryTheQualityColourAndTheirNumbers) {
  EXPECT_STREQ(BuildItemLink(3001, 1, 0, 0, 0, "Sample Sword"), "|cffffffff|Hitem:3001:0:0:0|h[Sample Sword]|h|r");
  EXPECT_STREQ(BuildItemLink(5, 7, -2, 3, 4, "X"), "|Hitem:5:-2:3:4|h[X]|h");
  EXPECT_STREQ(GetItemQualityColorCode(6), "|cfff1e38a");
  EXPECT_STREQ(GetItemQualityColorCode(0), "|cff9d9d9d");
  EXPECT_STREQ(GetItemQualityColorCode(7), "");
  // The longest name is cut to the buffer, never past it.
  std::string name(3000, 'n');
  EXPECT_EQ(strlen(BuildItemLink(1, 2, 0, 0, 0, name.c_str())), 1023u);
}

}  // namespace

// The pointer left while the record travelled: the rebuild shows the new lines but the
// fade-out goes on, so the tooltip does not stay for good.
TEST_F(TooltipItemTest, ALateRecordKeepsTheFadeOutUnderWay) {
  m_tip->SetOwner(SimpleFrameRegistry_FindFrame("Owner", 0), ANCHOR_RIGHT, 0.0f);
  m_tip->AddColoredLine("old", &TOOLTIP_COLOR_WHITE, false);
  m_tip->m_shown = 1;
  ASSERT_TRUE(m_tip->Show());
  EXPECT_FALSE(m_tip->BuildItem(9480, 0, 0, false, false, false, false));
  m_tip->FadeOut();
  m_tip->RunOnUpdate(1.5f);  // half a second left
  CacheItem(9480, MakeItem({9480, "Late", 0, 0, 2, 0}));
  EXPECT_EQ(TipLines(), (Lines{"Late#1eff00", "Consumable" + W}));
  EXPECT_EQ(m_tip->m_fading, 1u);
  EXPECT_EQ(m_tip->m_alpha, 127);
  m_tip->RunOnUpdate(0.6f);
  EXPECT_EQ(m_tip->m_visible, 0u);

  // With no fade under way the rebuilt tooltip stays opaque and shown.
  m_tip->SetOwner(SimpleFrameRegistry_FindFrame("Owner", 0), ANCHOR_RIGHT, 0.0f);
  EXPECT_FALSE(m_tip->BuildItem(9481, 0, 0, false, false, false, false));
  CacheItem(9481, MakeItem({9481, "Later", 0, 0, 2, 0}));
  EXPECT_EQ(m_tip->m_fading, 0u);
  EXPECT_EQ(m_tip->m_alpha, 255);
  m_tip->RunOnUpdate(3.0f);
  EXPECT_EQ(m_tip->m_visible, 1u);
}
