/*
 * Tests the cursor through its public calls against a recording graphics device, small in-memory
 * tables and model and texture files written to a test install. CursorTest brings up the layers
 * the cursor needs for each test and collects system messages; StartCursor then writes the files,
 * loads the model and waits for it. Tests read results from the cursor's getters, the number of
 * attached models and the name of the square's texture. The name and sound tables are tested
 * without the fixture, since they need no record.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CGItem_C.h"
#include "ClientDBRead.h"
#include "Cursor/Cursor.h"
#include "Cursor/CursorInternal.h"
#include "DBClient.h"
#include "Model/Render/ModelInternal.h"
#include "Model/Render/ModelRender.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "TestClientDB.h"
#include "TestGxDevice.h"
#include "TestModelImage.h"
#include "TestTextureFiles.h"
#include "TestTgaWriter.h"

namespace {

// The display id of the one item row LoadTables builds.
const uint32_t kSwordDisplay = 5;

// The string lookups (row 1 the cursor model, row 3 the icon folder) and one item
// display with an icon, once per process.
void LoadTables() {
  // The tables are globals that stay loaded between tests, so later calls return here.
  if (g_stringLookupsDB.IsLoaded()) return;
  dbtest::KdbcWriter lookups(StringLookupsRec::kColumnKinds);
  lookups.Row().U32(1).Str("Cursor.mdx");
  lookups.Row().U32(3).Str("Interface\\Icons");
  dbtest::Bytes bytes = lookups.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_stringLookupsDB.LoadFrom(&file));
  dbtest::KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  items.Row();
  // Each column gets a value of its kind so the row matches the record's layout. Column 0 carries
  // the id and column 5 the icon name; the rest stay zero or empty.
  for (size_t c = 0; c < items.Kinds().size(); ++c) {
    if (items.Kinds()[c] == 's')
      items.Str(c == 5 ? "INV_Sword_04" : "");
    else
      items.I32(c == 0 ? int32_t(kSwordDisplay) : 0);
  }
  bytes = items.Build();
  CClientDBFile itemFile(bytes.data(), bytes.size());
  ASSERT_TRUE(g_itemDisplayInfoDB.LoadFrom(&itemFile));
}

// The texture the icon square shows.
std::string SquareTexture() {
  HMODEL square = CursorGetGrabModel();
  if (!square) return "";
  MODELARRAYS arrays = ModelUniqueArrays(ModelFromHandle(square)->Unique());
  return arrays.numTextures && arrays.textures[0].texture ? TextureGetName(arrays.textures[0].texture) : "";
}

class CursorTest : public ::testing::Test {
protected:
  // The graphics device and file reading come up before textures, and models after them, since
  // each layer builds on the earlier ones.
  void SetUp() override {
    GxDevSetFactory(GxDeviceRecordingCreate);
    ASSERT_TRUE(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    g_theGxDevicePtr->m_caps = GxTestCaps();
    AsyncFileReadStart();
    TextureInitialize();
    SysMsgInitialize();
    s_messages.clear();
    // The callback is a lambda without captures, which is why s_messages is a static member. It is
    // cleared above so that messages of an earlier test do not count.
    SysMsgSetCallback([](const char* text, uint32_t) { s_messages.push_back(text); });
    ModelInitialize();
    ItemIconsEnterWorld();
  }
  // Roughly the reverse of SetUp: the cursor releases its handles while the model layer still
  // runs, and pending reads finish before the texture layer goes.
  void TearDown() override {
    CursorShutdown();
    ItemIconsLeaveWorld();
    ModelShutdown();
    AsyncFileReadWaitAll();
    while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
    TextureDestroy();
    AsyncFileReadStop();
    SysMsgSetCallback(nullptr);
    GxDevDestroy(g_theGxDevicePtr);
  }
  // A cursor whose model file has (or lacks) attachment point 0, loaded.
  void StartCursor(bool attachment) {
    TestModel model;
    // Id 0 is the attachment point the cursor looks for; without this entry attaching fails.
    if (attachment) model.attachments = {{0, ""}};
    m_install.Write("Data/Cursor.mdx", TestModelImage(model));
    TgaSpec icon;
    icon.width = icon.height = 8;
    icon.data = TgaPattern(8, 8, 3);
    for (const char* name : {"INV_Sword_04", "Spell_Fire", "INV_Misc_Coin_05", "INV_Misc_Coin_06"})
      m_install.Write(std::string("Data/Interface/Icons/") + name + ".tga", TgaBytes(icon));
    LoadTables();
    CursorInitialize();
    ASSERT_TRUE(CursorGetModel());
    // The model loads asynchronously, so the loop polls up to 2000 times with a pause of 1 ms,
    // about two seconds, before the assertion gives up.
    for (int i = 0; i < 2000 && !ModelIsLoaded(CursorGetModel(), 0); ++i) {
      AsyncFileReadPoll();
      if (!ModelIsLoaded(CursorGetModel(), 0)) usleep(1000);
    }
    ASSERT_TRUE(ModelIsLoaded(CursorGetModel(), 0));
    // The override kind survives CursorShutdown, so one left by an earlier test is replaced here.
    // Messages from loading are then dropped, leaving each test its own.
    CursorSetOverrideMode(CURSOR_KIND_POINT);
    s_messages.clear();
  }
  // The square is what the cursor attaches, so this is 1 while an icon shows and 0 otherwise.
  static uint32_t Attached() {
    uint32_t n = 0;
    ModelGetNumAttached(CursorGetModel(), 0, &n);
    return n;
  }

  TestInstall m_install;
  static inline std::vector<std::string> s_messages;
};

TEST_F(CursorTest, TheCastOverrideRefusesOtherKindsAndIsNotReapplied) {
  StartCursor(true);
  // 30 is the first value past the last kind, 29; both setters must ignore it.
  CursorSetMode(30);
  CursorSetOverrideMode(30);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);
  EXPECT_EQ(CursorGetOverrideMode(), CURSOR_KIND_POINT);
  CursorSetMode(CURSOR_KIND_ATTACK);
  EXPECT_EQ(CursorGetPlayedKind(), CURSOR_KIND_ATTACK);
  // Attack (3) is neither the old override 0 nor its unable form 15, so the cursor tries to set it
  // again, and the Cast override turns it down.
  CursorSetOverrideMode(CURSOR_KIND_CAST);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_CAST);  // attack is refused under the override
  CursorSetMode(CURSOR_KIND_ATTACK);
  CursorResetMode(0);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_CAST);
  // 16 is Cast's unable form (1 + 15), the other kind the override lets through.
  CursorSetMode(16);
  EXPECT_EQ(CursorGetMode(), 16u);
  CursorResetMode(1);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_CAST);
  EXPECT_EQ(CursorGetPlayedKind(), CURSOR_KIND_NONE);
  // The kind before this call is 1, equal to the old override, so the cursor stays at Point.
  CursorSetOverrideMode(CURSOR_KIND_POINT);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);  // the cast kind is not set again
}

TEST_F(CursorTest, AKindSetBeforeAnOverrideIsSetAgainUnlessItWasTheOldOverride) {
  StartCursor(true);
  CursorSetMode(5);  // speak
  // Speak (5) differs from the old override 0 and from 15, so it comes back over the new override
  // 2.
  CursorSetOverrideMode(2);
  EXPECT_EQ(CursorGetMode(), 5u);
  // 17 is the unable form of override 2, so it goes away together with that override.
  CursorSetMode(2 + CURSOR_KIND_UNABLE_OFFSET);
  CursorSetOverrideMode(CURSOR_KIND_POINT);
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);
}

TEST_F(CursorTest, WithoutARecordNothingChanges) {
  StartCursor(true);
  // TearDown shuts down again and finds nothing left to release.
  CursorShutdown();
  CursorSetMode(CURSOR_KIND_ATTACK);
  CursorSetOverrideMode(CURSOR_KIND_CAST);
  CursorResetMode(1);
  // The mode is a static, so it still answers the Point kind StartCursor left rather than a value
  // for "no record".
  EXPECT_EQ(CursorGetMode(), CURSOR_KIND_POINT);
  EXPECT_EQ(CursorAttachIconTexture("Interface\\Icons\\Spell_Fire"), 0);
  CursorAttachItemDisplayIcon(kSwordDisplay);
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_NOTHING);
  EXPECT_EQ(CursorGetGrabModel(), nullptr);
}

TEST(CursorKindFromName, NamesIgnoreCase) {
  // "Attack " with a trailing space and the bare prefix "Unable" check that the whole name must
  // match.
  const struct {
    const char* name;
    uint32_t kind;
  } cases[] = {{"attack", 3}, {"POINT", 0},  {"UnableMail", 29}, {"GatherHerbs", 12},
               {"", 31},      {nullptr, 31}, {"Attack ", 31},    {"Unable", 31}};
  for (const auto& c : cases) EXPECT_EQ(CursorKindFromName(c.name), c.kind) << (c.name ? c.name : "null");
}

TEST(CursorGrabSound, OnlyChangesToOrFromAnotherIconSound) {
  const char* grab = "INTERFACESOUND_CURSORGRABOBJECT";
  const char* drop = "INTERFACESOUND_CURSORDROPOBJECT";
  const struct {
    CURSORGRAB from, to;
    const char* sound;
  } cases[] = {
      {CURSOR_GRAB_NOTHING, CURSOR_GRAB_ICON, grab},  {CURSOR_GRAB_ITEM, CURSOR_GRAB_ICON, grab},
      {CURSOR_GRAB_MONEY, CURSOR_GRAB_ICON, grab},    {CURSOR_GRAB_ICON, CURSOR_GRAB_ITEM, grab},
      {CURSOR_GRAB_ICON, CURSOR_GRAB_NOTHING, drop},  {CURSOR_GRAB_ICON, CURSOR_GRAB_MONEY, nullptr},
      {CURSOR_GRAB_ICON, CURSOR_GRAB_ICON, nullptr},  {CURSOR_GRAB_NOTHING, CURSOR_GRAB_ITEM, nullptr},
      {CURSOR_GRAB_ITEM, CURSOR_GRAB_MONEY, nullptr}, {CURSOR_GRAB_MONEY, CURSOR_GRAB_NOTHING, nullptr},
  };
  for (const auto& c : cases) {
    const char* sound = CursorGrabSound(c.from, c.to);
    // Null is turned into empty text on both sides, so "no sound" compares like any other result;
    // the pair is printed on failure.
    EXPECT_EQ(sound ? std::string(sound) : "", c.sound ? std::string(c.sound) : "") << c.from << " -> " << c.to;
  }
}

TEST_F(CursorTest, MoneyOverAnItemRetexturesTheSquareButKeepsTheItem) {
  StartCursor(true);
  CursorAttachItemDisplayIcon(kSwordDisplay);
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_ITEM);
  EXPECT_EQ(Attached(), 1u);
  HMODEL square = CursorGetGrabModel();
  ASSERT_TRUE(square);
  const std::string itemTexture = SquareTexture();
  EXPECT_EQ(itemTexture, "Interface\\Icons\\INV_Sword_04.tga");
  // Answers 0 because an item is held, yet the texture has already been swapped by then. The next
  // checks pin down both halves.
  EXPECT_EQ(CursorAttachMoneyIcon(5), 0);
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_ITEM);
  EXPECT_EQ(CursorGetGrabModel(), square);  // made once, retextured
  EXPECT_EQ(SquareTexture(), "Interface\\Icons\\INV_Misc_Coin_05.tga");
  CursorDetachMoneyIcon();  // not what is held: stays
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_ITEM);
  EXPECT_EQ(Attached(), 1u);
}

TEST_F(CursorTest, IconsAttachOverNothingAndDetachByTheirOwnKind) {
  StartCursor(true);
  EXPECT_EQ(CursorAttachIconTexture(nullptr), 0);
  EXPECT_EQ(CursorAttachIconTexture("Interface\\Icons\\Spell_Fire"), 1);
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_ICON);
  EXPECT_EQ(SquareTexture(), "Interface\\Icons\\Spell_Fire.tga");
  CursorDetachMoneyIcon();
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_ICON);
  CursorDetachIconTexture();
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_NOTHING);
  EXPECT_EQ(Attached(), 0u);
  // 50 picks a different coin icon from the 5 used above, which shows that the amount reaches the
  // icon choice.
  EXPECT_EQ(CursorAttachMoneyIcon(50), 1);
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_MONEY);
  EXPECT_EQ(SquareTexture(), "Interface\\Icons\\INV_Misc_Coin_06.tga");
  EXPECT_EQ(Attached(), 1u);
  // An unknown item display drops what is held.
  CursorAttachItemDisplayIcon(999);
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_NOTHING);
  EXPECT_EQ(Attached(), 0u);
  CursorAttachItemIcon(0x1234);  // no such object
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_NOTHING);
  // None of the steps above, the unknown ids included, counts as an error worth a message.
  EXPECT_TRUE(s_messages.empty());
}

TEST_F(CursorTest, AModelWithoutTheAttachmentPointIsReported) {
  StartCursor(false);
  // Still answers 1: the icon counts as held once its texture loads and nothing else is held, and
  // the failed attachment is just reported.
  EXPECT_EQ(CursorAttachIconTexture("Interface\\Icons\\Spell_Fire"), 1);
  ASSERT_EQ(s_messages.size(), 1u);
  EXPECT_EQ(s_messages[0], "Cursor model missing necessary attachment point");
}

TEST_F(CursorTest, AMissingModelFileLeavesARecordWithoutAModel) {
  // StartCursor cannot be used here, as it asserts that a model exists.
  LoadTables();  // the model file is not written
  CursorInitialize();
  EXPECT_EQ(CursorGetModel(), nullptr);
  EXPECT_FALSE(s_messages.empty());
  CursorSetMode(CURSOR_KIND_ATTACK);
  // The kind is recorded although there is no animation to play.
  EXPECT_EQ(CursorGetPlayedKind(), CURSOR_KIND_ATTACK);
  CursorAttachItemDisplayIcon(kSwordDisplay);  // nothing to attach to: reported, no end
  // The grab is set before the icon's texture is looked up, so it holds with neither a model nor
  // an icon file.
  EXPECT_EQ(CursorGetGrabState(), CURSOR_GRAB_ITEM);
}

}  // namespace
