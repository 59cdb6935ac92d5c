// The character component without a model: descriptions, the section lists and the
// choices they allow, the free list, the geosets the equipped items steer, the slots
// equipment and inventory types lead to, and the tabard's texture names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CharacterComponent.h"
#include "CharacterComponentInternal.h"
#include "ClientDBRead.h"
#include "ComponentTestTables.h"
#include "DBClient.h"
#include "KdbcWriter.h"

namespace {

// Some tests below, such as CharacterSectionListTest, have no fixture and still query the section
// lists, so tables and lists are set up once for the whole program. The tables have to be loaded
// first because the lists are built from them.
class CharacterComponentEnvironment : public testing::Environment {
public:
  void SetUp() override {
    ComponentTestLoadTables();
    ASSERT_EQ(CharacterComponentInitialize(), 1);
  }
  void TearDown() override { CharacterComponentDestroy(); }
};

// The variable exists for the side effect of its initialiser: the registration runs before main,
// ahead of RUN_ALL_TESTS. Googletest owns the environment object and deletes it, so nothing here
// may.
const testing::Environment* const s_environment = testing::AddGlobalTestEnvironment(new CharacterComponentEnvironment);

// A component of a race and sex, without a model (nothing is attached or loaded).
struct ComponentFixture : testing::Test {
  void SetUp() override {
    component = CharacterComponentAlloc();
    component->m_desc.race = kRace;
  }
  void TearDown() override { CharacterComponentFree(component); }
  // Turns the flag array into the ids whose flag is set, in ascending order, which is the order
  // the expected lists must be written in. Flags at 0, 1 and 101 give {0, 1, 101}. The array
  // starts uninitialised, so CharacterComponentComputeGeosets has to write every entry.
  std::vector<int32_t> Shown() {
    uint8_t shown[CHARACTER_GEOSET_IDS];
    CharacterComponentComputeGeosets(component, shown);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < CHARACTER_GEOSET_IDS; ++i)
      if (shown[i]) ids.push_back(i);
    return ids;
  }
  CharacterComponent* component = nullptr;
};

TEST(CharacterDescTest, DefaultsShowTheFirstVariantOfEveryGroupButTheSecondEars) {
  CharacterDesc desc;
  // The fill makes a field that CharacterDescInit leaves unwritten show up as garbage instead of
  // passing as an accidental zero.
  memset(&desc, 0x5A, sizeof(desc));
  CharacterDescInit(&desc);
  // Ids are group * 100 + variant: group 15's first variant is 1501 and group 0's is plain 1.
  // Group 7 is the exception with 702, its second variant.
  const int32_t expected[NUM_CHARACTER_GEOSET_GROUPS] = {1,   101, 201,  301,  401,  501,  601,  702,
                                                         801, 901, 1001, 1101, 1201, 1301, 1401, 1501};
  for (int32_t g = 0; g < NUM_CHARACTER_GEOSET_GROUPS; ++g) EXPECT_EQ(desc.geosets[g], expected[g]) << g;
  EXPECT_EQ(desc.race, 0);
  EXPECT_EQ(desc.hairStyle, 0);
  EXPECT_EQ(desc.hModel, nullptr);
  EXPECT_EQ(desc.baked, 0);
  EXPECT_EQ(desc.bakedTextureName[0], '\0');
}

TEST(CharacterSectionListTest, CountsOfTheCreationScreen) {
  EXPECT_EQ(CharacterComponentNumSkinColors(kRace, 0), 2);  // the flagged record is not offered
  EXPECT_EQ(CharacterComponentNumAllSkinColors(kRace, 0), 3);
  EXPECT_EQ(CharacterComponentNumFaces(kRace, 0), 2);
  EXPECT_EQ(CharacterComponentNumHairStyles(kRace, 0), 2);
  // Colours are counted per hair style, here for style 1; style 5 below does not exist and gives
  // 0.
  EXPECT_EQ(CharacterComponentNumHairColors(kRace, 0, 1), 2);
  EXPECT_EQ(CharacterComponentNumFacialHairStyles(kRace, 0), 2);
  // Nothing for the other sex, an unknown race or a sex the table cannot hold.
  EXPECT_EQ(CharacterComponentNumFaces(kRace, 1), 0);
  EXPECT_EQ(CharacterComponentNumSkinColors(9, 0), 0);
  EXPECT_EQ(CharacterComponentNumSkinColors(kRace, 2), 0);
  EXPECT_EQ(CharacterComponentNumHairColors(kRace, 0, 5), 0);
}

TEST_F(ComponentFixture, ValidVariationsAndTheirRecords) {
  struct Case {
    int32_t kind, variation, color;
    bool valid;
    int32_t record;  // CharSections id, 0 for none
  };
  // Colour indices run through the base colours first and then the flagged ones: 0 and 1 are base,
  // 2 is record 102, and 3 is past the end. Negative indices are refused like those that are too
  // large. Facial hair has two styles by its count, yet no section record for style 0, colour 0.
  const Case cases[] = {
      {COMPONENT_VARIATION_SKIN, 0, 0, true, 100},       {COMPONENT_VARIATION_SKIN, 0, 1, true, 101},
      {COMPONENT_VARIATION_SKIN, 0, 2, true, 102},  // flagged: after the two base colours
      {COMPONENT_VARIATION_SKIN, 0, 3, false, 0},        {COMPONENT_VARIATION_SKIN, 1, 0, false, 0},
      {COMPONENT_VARIATION_FACE, 1, 1, true, 106},       {COMPONENT_VARIATION_HAIR, 1, 0, true, 109},
      {COMPONENT_VARIATION_HAIR, -1, 0, false, 0},       {COMPONENT_VARIATION_HAIR, 0, -1, false, 0},
      {COMPONENT_VARIATION_FACIAL_HAIR, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharacterComponentIsValidVariation(component, c.kind, c.variation, c.color), c.valid)
        << c.kind << " " << c.variation << " " << c.color;
    const CharSectionsRec* rec = CharacterComponentGetSectionRecord(component, c.kind, c.variation, c.color);
    EXPECT_EQ(rec ? rec->m_ID : 0, c.record) << c.kind << " " << c.variation << " " << c.color;
  }
}

// The free list works as a stack: b is freed first and a second, so a comes back first and b next.
// The values written to a beforehand show that reuse resets the component instead of handing out
// its old state.
TEST(CharacterComponentAllocTest, TheLastFreedIsReusedFirstAndStartsAllDirty) {
  CharacterComponent* a = CharacterComponentAlloc();
  CharacterComponent* b = CharacterComponentAlloc();
  a->m_desc.race = 7;
  a->m_itemSlots[3] = g_itemDisplayInfoDB.GetRecord(kRobe);
  CharacterComponentFree(b);
  CharacterComponentFree(a);
  CharacterComponent* again = CharacterComponentAlloc();
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->m_desc.race, 0);
  EXPECT_EQ(again->m_desc.geosets[7], 702);
  EXPECT_EQ(again->m_itemSlots[3], nullptr);
  EXPECT_EQ(again->m_allDirty, 1);
  EXPECT_EQ(again->m_variationTexturesDirty, 1);
  EXPECT_EQ(again->m_geosetsDirty, 1);
  EXPECT_EQ(again->m_dirtySections, COMPONENT_DIRTY_ALL_SECTIONS);
  EXPECT_EQ(again->m_bodyTexture, nullptr);
  // No variable keeps this allocation; it is b again, which is why b is freed a second time below.
  EXPECT_EQ(CharacterComponentAlloc(), b);
  CharacterComponentFree(again);
  CharacterComponentFree(b);
}

// A handle that notes its deletion, standing in for a model or a layer texture.
struct Probe : CHandleObject {
  // The flag belongs to the test and is written by the destructor, so it must outlive the last
  // reference to the probe.
  explicit Probe(bool* deleted) : m_deleted(deleted) {}
  ~Probe() override { *m_deleted = true; }
  bool* m_deleted;
};

// CharacterComponentSetup takes over the description's model reference even when it refuses the
// rest: the probe survives the call and is deleted by CharacterComponentFree. A caller must
// therefore not release the handle itself after a return of 0.
TEST(CharacterComponentSetupTest, RefusedDescriptionsKeepNoTexturesAndTheModelGoesWithTheComponent) {
  struct Case {
    int32_t race, sex, skinColor;
  };
  // A skin colour the race lacks, an unknown race, and a sex the lists cannot hold.
  const Case cases[] = {{kRace, 0, 3}, {5, 0, 0}, {-1, 0, 0}, {kRace, 2, 0}};
  for (const Case& c : cases) {
    bool deleted = false;
    CharacterComponent* component = CharacterComponentAlloc();
    CharacterDesc desc;
    CharacterDescInit(&desc);
    desc.race = c.race;
    desc.sex = c.sex;
    desc.skinColor = c.skinColor;
    desc.hModel = HandleFromObject<HMODEL>(new Probe(&deleted));
    EXPECT_EQ(CharacterComponentSetup(component, &desc), 0) << c.race << " " << c.sex << " " << c.skinColor;
    EXPECT_EQ(component->m_bodyTexture, nullptr);
    EXPECT_FALSE(deleted);
    CharacterComponentFree(component);
    EXPECT_TRUE(deleted);
  }
}

TEST_F(ComponentFixture, FacialHairStyleUpToTheCountIsAcceptedAndSetsItsGeosets) {
  struct Case {
    int32_t style;
    int32_t stored;
    int32_t groups[3];  // groups 1, 2, 3 afterwards
  };
  // The rows share one component and build on each other: a refused style leaves the 2 stored by
  // the row before. Style 0 gives variant 0 in each of the three groups, so 100, 200 and 300,
  // which are not the defaults 101, 201 and 301.
  const Case cases[] = {
      {1, 1, {102, 203, 301}},  // values 2, 3 (group 2) and 1 (group 3)
      {2, 2, {102, 203, 301}},  // the count itself: stored, no record, geosets stay
      {3, 2, {102, 203, 301}},  // above the count: refused
      {-1, 2, {102, 203, 301}}, {0, 0, {100, 200, 300}},
  };
  for (const Case& c : cases) {
    CharacterComponentSetFacialHairStyle(component, c.style, false);
    EXPECT_EQ(component->m_desc.facialHairStyle, c.stored) << c.style;
    for (int32_t g = 0; g < 3; ++g) EXPECT_EQ(component->m_desc.geosets[g + 1], c.groups[g]) << c.style << " " << g;
  }
}

TEST_F(ComponentFixture, HairStyleSetsGroupZeroFromItsRowOrOne) {
  CharacterComponentSetHairStyle(component, 1);
  EXPECT_EQ(component->m_desc.hairStyle, 1);
  EXPECT_EQ(component->m_desc.geosets[0], 4);
  CharacterComponentSetHairStyle(component, 0);
  EXPECT_EQ(component->m_desc.geosets[0], 1);
  // Unlike a facial hair style, a hair style equal to the count is refused: with two styles only 0
  // and 1 are accepted.
  CharacterComponentSetHairStyle(component, 2);  // no such style: nothing changes
  EXPECT_EQ(component->m_desc.hairStyle, 0);
}

TEST_F(ComponentFixture, ItemsSteerTheShownGeosets) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, int32_t>> items;  // component slot, display id
    bool tabardShown;
    std::vector<int32_t> shown;
  };
  // Worn items replace a group's default or add to it. Gloves turn 401 into 402, boots 501 into
  // 503 and the cape 1501 into 1504, while trousers add 904 and 1102 beside the defaults and the
  // shirt adds 802 and 1002. The robe removes 501 and 1101 and turns 1301 into 1302. The
  // comparison is exact, so a list has to name every shown id.
  const Case cases[] = {
      {"nothing worn",
       {},
       false,
       {0, 1, 101, 201, 301, 401, 501, 601, 702, 801, 901, 1001, 1101, 1201, 1301, 1401, 1501}},
      // A robe hides boots, lower legs, trousers and the robe group's others, and the tabard.
      {"robe and tabard",
       {{COMPONENT_SLOT_CHEST, kRobe}, {COMPONENT_SLOT_TABARD, kTabard}, {COMPONENT_SLOT_LEGS, kTrousers}},
       false,
       {0, 1, 101, 201, 301, 401, 601, 702, 801, 901, 1001, 1201, 1302, 1401, 1501}},
      {"robe with the tabard designer's tabard",
       {{COMPONENT_SLOT_CHEST, kRobe}},
       true,
       {0, 1, 101, 201, 301, 401, 601, 702, 801, 901, 1001, 1201, 1202, 1302, 1401, 1501}},
      // Gloves with group 1 win over the chest's sleeves.
      {"gloves over sleeves",
       {{COMPONENT_SLOT_CHEST, kSleevedChest}, {COMPONENT_SLOT_HANDS, kGloves}},
       false,
       {0, 1, 101, 201, 301, 402, 501, 601, 702, 801, 901, 1001, 1101, 1201, 1301, 1401, 1501}},
      {"sleeves without gloves",
       {{COMPONENT_SLOT_CHEST, kSleevedChest}},
       false,
       {0, 1, 101, 201, 301, 401, 501, 601, 702, 801, 803, 901, 1001, 1101, 1201, 1301, 1401, 1501}},
      // Shirt sleeves and its lower part; boots replace the boot group and show 901.
      {"shirt and boots",
       {{COMPONENT_SLOT_SHIRT, kShirt}, {COMPONENT_SLOT_FEET, kBoots}},
       false,
       {0, 1, 101, 201, 301, 401, 503, 601, 702, 801, 802, 901, 1001, 1002, 1101, 1201, 1301, 1401, 1501}},
      // Trousers: the lower legs of group 2 and the trouser group; the tabard's shirt
      // and trouser parts give way to it.
      {"trousers",
       {{COMPONENT_SLOT_LEGS, kTrousers}},
       false,
       {0, 1, 101, 201, 301, 401, 501, 601, 702, 801, 901, 904, 1001, 1101, 1102, 1201, 1301, 1401, 1501}},
      {"tabard over shirt and trousers",
       {{COMPONENT_SLOT_TABARD, kTabard}, {COMPONENT_SLOT_SHIRT, kShirt}, {COMPONENT_SLOT_LEGS, kTrousers}},
       false,
       {0, 1, 101, 201, 301, 401, 501, 601, 702, 801, 802, 901, 904, 1001, 1101, 1201, 1202, 1301, 1401, 1501}},
      {"cape",
       {{COMPONENT_SLOT_BACK, kCape}},
       false,
       {0, 1, 101, 201, 301, 401, 501, 601, 702, 801, 901, 1001, 1101, 1201, 1301, 1401, 1504}},
  };
  for (const Case& c : cases) {
    // The slots are emptied directly so that no item of the row before carries over, without
    // running the code that clears a slot and restores geosets.
    for (uint32_t slot = 0; slot < NUM_COMPONENT_SLOTS; ++slot) component->m_itemSlots[slot] = nullptr;
    for (const auto& item : c.items) CharacterComponentSetSlotItem(component, item.first, item.second);
    // Set for every row, because the flag would otherwise stay on after the tabard designer's row.
    // With it 1202 shows beside a robe, although a worn tabard does not.
    component->m_tabardShown = c.tabardShown;
    EXPECT_EQ(Shown(), c.shown) << c.what;
  }
}

TEST_F(ComponentFixture, ShirtSleevesHideUnderAnArmLayerAboveTheShirts) {
  bool deleted = false;
  CharacterComponentSetSlotItem(component, COMPONENT_SLOT_SHIRT, kShirt);
  // The probe has no texture data, so it is the mere presence of a handle in section 1, layer 2,
  // that hides the sleeves, id 802.
  component->m_sectionLayers[1].textures[2] = HandleFromObject<HMIPPEDTEXTURE>(new Probe(&deleted));
  std::vector<int32_t> shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 802), 0);
  // Releasing the layer gives up the last reference and empties the entry, so 802 returns on the
  // next computation without any change to the items.
  CharacterComponentReleaseLayer(&component->m_sectionLayers[1], 2);
  EXPECT_TRUE(deleted);
  shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 802), 1);
}

TEST_F(ComponentFixture, EquipmentSlotsAndInventoryTypes) {
  // Neck (1), rings (10-13), trinkets and the hands' slots have no component slot.
  for (uint32_t equipSlot : {1u, 10u, 11u, 12u, 13u, 15u, 16u, 17u, 19u})
    CharacterComponentSetItemDisplay(component, equipSlot, kPlain);
  for (const ItemDisplayInfoRec* rec : component->m_itemSlots) EXPECT_EQ(rec, nullptr);
  EXPECT_EQ(component->m_geosetsDirty, 1);

  struct Case {
    uint32_t equipSlot;
    uint32_t componentSlot;
    uint32_t inventoryType;
  };
  // Each row joins the three numberings of one place. The chest has two rows because inventory
  // types 5 and 20 both lead to component slot 3.
  const Case cases[] = {{0, 0, 1}, {2, 1, 3}, {3, 2, 4}, {4, 3, 5},  {4, 3, 20},  {5, 4, 6},
                        {6, 5, 7}, {7, 6, 8}, {8, 7, 9}, {9, 8, 10}, {18, 9, 19}, {14, 10, 16}};
  for (const Case& c : cases) {
    // Each round sets through one numbering and clears through the other, so both maps must agree
    // on the component slot. For {18, 9, 19}, equipment slot 18 fills slot 9 and inventory type 19
    // empties it, then the other way round.
    CharacterComponentSetItemDisplay(component, c.equipSlot, kPlain);
    EXPECT_EQ(component->m_itemSlots[c.componentSlot], g_itemDisplayInfoDB.GetRecord(kPlain)) << c.equipSlot;
    EXPECT_EQ(CharacterComponentGetItemDisplayId(component, c.inventoryType), kPlain) << c.inventoryType;
    CharacterComponentClearInventoryType(component, c.inventoryType);
    EXPECT_EQ(component->m_itemSlots[c.componentSlot], nullptr) << c.inventoryType;
    CharacterComponentSetInventoryTypeItem(component, c.inventoryType, kRobe);
    EXPECT_EQ(CharacterComponentGetItemDisplayId(component, c.inventoryType), kRobe) << c.inventoryType;
    CharacterComponentClearEquipSlot(component, c.equipSlot);
    EXPECT_EQ(component->m_itemSlots[c.componentSlot], nullptr) << c.equipSlot;
  }
  // Held items are kept as main or off hand and read back by their types.
  CharacterComponentSetInventoryTypeItem(component, 17, kPlain);
  CharacterComponentSetInventoryTypeItem(component, 14, kRobe);
  // Types 17, 26 and 13 share one hand and 14 and 23 the other, so an item set as one type reads
  // back as another.
  EXPECT_EQ(CharacterComponentGetItemDisplayId(component, 26), kPlain);
  EXPECT_EQ(CharacterComponentGetItemDisplayId(component, 23), kRobe);
  // Ids without row or below 1 change nothing.
  CharacterComponentSetInventoryTypeItem(component, 13, 999);
  CharacterComponentSetItemDisplay(component, 4, 0);
  CharacterComponentSetSlotItem(component, COMPONENT_SLOT_CHEST, -3);
  // The hand still holds kPlain from type 17: the unknown id 999 neither replaced nor emptied it.
  EXPECT_EQ(CharacterComponentGetItemDisplayId(component, 13), kPlain);
  EXPECT_EQ(component->m_itemSlots[COMPONENT_SLOT_CHEST], nullptr);
}

TEST_F(ComponentFixture, TakingTheTabardOffRemovesTheGuildLayers) {
  bool deleted[2][3] = {};
  CharacterComponentSetSlotItem(component, COMPONENT_SLOT_TABARD, kTabard);
  // Sections 3 and 4 each carry the three guild layers at indices 2 to 4, so six probes fill them.
  // Taking the tabard off must release every handle and set both handle and key to null.
  for (uint32_t s = 0; s < 2; ++s)
    for (uint32_t l = 0; l < 3; ++l) {
      component->m_sectionLayers[3 + s].textures[2 + l] = HandleFromObject<HMIPPEDTEXTURE>(new Probe(&deleted[s][l]));
      component->m_sectionLayers[3 + s].keys[2 + l] = "key";
    }
  // A value other than the default, so that the reset to 1501 shows.
  component->m_desc.geosets[15] = 1503;
  CharacterComponentClearEquipSlot(component, 18);
  for (uint32_t s = 0; s < 2; ++s)
    for (uint32_t l = 0; l < 3; ++l) {
      EXPECT_TRUE(deleted[s][l]) << s << " " << l;
      EXPECT_EQ(component->m_sectionLayers[3 + s].textures[2 + l], nullptr);
      EXPECT_EQ(component->m_sectionLayers[3 + s].keys[2 + l], nullptr);
    }
  EXPECT_EQ(component->m_desc.geosets[15], 1501);
  EXPECT_EQ(component->m_itemSlots[COMPONENT_SLOT_TABARD], nullptr);
}

TEST(GuildTextureNameTest, NumbersPrintWithTwoDigitsAtLeastAndOtherKindsAreEmpty) {
  struct Case {
    int kind;  // 0 background, 1 emblem, 2 border
    uint32_t section;
    int32_t a, b;
    const char* name;
  };
  // Section 3 gives the ending TU_U and section 4 TL_U; the other sections tried yield an empty
  // string. Two digits are a minimum and not a cut: 3 prints as 03, while 123 stays 123. The
  // background uses only a.
  const Case cases[] = {
      {1, 3, 3, 11, "Textures\\GuildEmblems\\Emblem_03_11_TU_U"},
      {1, 4, 3, 11, "Textures\\GuildEmblems\\Emblem_03_11_TL_U"},
      {1, 3, 123, 4, "Textures\\GuildEmblems\\Emblem_123_04_TU_U"},
      {2, 3, 0, 7, "Textures\\GuildEmblems\\Border_00_07_TU_U"},
      {2, 4, 2, 15, "Textures\\GuildEmblems\\Border_02_15_TL_U"},
      {0, 3, 5, 0, "Textures\\GuildEmblems\\Background_05_TU_U"},
      {0, 4, 100, 0, "Textures\\GuildEmblems\\Background_100_TL_U"},
      {0, 5, 1, 0, ""},
      {1, 2, 1, 1, ""},
      {2, 0, 1, 1, ""},
  };
  for (const Case& c : cases) {
    // The buffer starts non-empty, so a section without a name has to write an empty string;
    // leaving the buffer alone would fail the comparison.
    char name[COMPONENT_NAME_CHARS] = "stale";
    if (c.kind == 0) GuildBackgroundTextureName(c.section, c.a, name, sizeof(name));
    if (c.kind == 1) GuildEmblemTextureName(c.section, c.a, c.b, name, sizeof(name));
    if (c.kind == 2) GuildBorderTextureName(c.section, c.a, c.b, name, sizeof(name));
    EXPECT_STREQ(name, c.name);
  }
}

TEST(CharacterSheathTest, SheathPointsByKindAndHand) {
  // The second index is 1 for the main hand and 0 for the other, and -1 stands for no point. Kind
  // 1 gives 26 in the main hand and 27 in the other, while kind 4 gives 28 for both.
  const int32_t expected[6][2] = {{-1, -1}, {27, 26}, {31, 30}, {33, 32}, {28, 28}, {-1, -1}};
  for (uint32_t kind = 0; kind < 6; ++kind)
    for (uint32_t main = 0; main < 2; ++main)
      EXPECT_EQ(CharacterComponentSheathPoint(kind, main != 0), expected[kind][main]) << kind << " " << main;
}

}  // namespace
