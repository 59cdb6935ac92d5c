// The creation screen's functions through the real interpreter, over client tables
// written here, the character component on models of the model library (a
// recording device) and a model layer that records what is asked of the scene.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CGlueMgr.h"
#include "CSimpleModel.h"
#include "CharacterComponent.h"
#include "CharacterCreation.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "FrameWidgets.h"
#include "GlueTestSupport.h"
#include "KdbcWriter.h"
#include "Model/Render/ModelRender.h"
#include "ModelDouble.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/AsyncFileRead/AsyncFileReadInternal.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "TestGxDevice.h"

namespace {

// The hidden race sits between human and orc, so a race's ID is not its place on the screen: the
// orc has ID 3 but is the second race offered.
enum : int32_t { kHuman = 1, kHidden = 2, kOrc = 3, kGhost = 4 };
enum : int32_t { kWarrior = 1, kMage = 2, kHunter = 3 };
// These are item display IDs. The tests ask the character component for them to see which outfit
// is worn.
enum : int32_t { kShirt = 21, kTrousers = 22 };
// Maps a place in the offered list, counted from 0, to the race ID. The hidden race is left out.
const int32_t kOffered[3] = {kHuman, kOrc, kGhost};

// Writes one record from the few columns a test cares about, keyed by column index. Columns not
// given become 0 or an empty string, so the record always has the full layout of its table.
void Row(KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    // The kind letter decides the width written: a string, one byte, or else four bytes. A wrong
    // width would shift every column after it.
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else if (w.Kinds()[c] == 'b')
      w.U8(uint8_t(values.count(c) ? values[c] : 0));
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

// The same text in the eight locale columns from first on.
void Loc(std::map<size_t, std::string>& texts, size_t first, const std::string& text) {
  for (size_t i = 0; i < 8; ++i) texts[first + i] = text;
}

template <class T>
void Load(KelClientDB<T>* table, const KdbcWriter& w) {
  // The file object is given a pointer into these bytes, so they are held in a local until the
  // load is done.
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// Humans (male and female models), a race the screen does not offer, orcs, and
// ghosts, which have no player model. Humans are warriors or mages, orcs hunters or
// warriors. Male humans have five skins, two faces, two hair styles (three colours
// of the first, one of the second) and three beards; female humans three skins;
// male orcs one skin and one face.
void LoadTables() {
  KdbcWriter races(ChrRacesRec::kColumnKinds);
  auto race = [&](int32_t id, int32_t flags, int32_t faction, int32_t male, int32_t female, const char* name) {
    // Column 15 holds the internal name and columns 17 to 24 the localized one. Both have the same
    // text here, so the race test expects "Human Human".
    std::map<size_t, std::string> texts = {{15, name}};
    Loc(texts, 17, name);
    Row(races, {{0, id}, {1, flags}, {2, faction}, {4, male}, {5, female}}, texts);
  };
  race(kHuman, 0, 1, 11, 12, "Human");
  // The hidden race has the same side and models as the human. Only its flag differs, so only the
  // flag can be what keeps it off the screen.
  race(kHidden, 1, 1, 11, 12, "Hidden");
  race(kOrc, 0, 3, 13, 14, "Orc");
  // Display ID 0 for both sexes is what leaves ghosts without a model, and faction 0 leaves them
  // without a side.
  race(kGhost, 0, 0, 0, 0, "Ghost");
  Load(&g_chrRacesDB, races);

  KdbcWriter displays(CreatureDisplayInfoRec::kColumnKinds);
  // Displays 11, 12 and 13 use models 1, 2 and 3. Display 14 would give 4, which does not exist,
  // so female orcs share model 3 with the males.
  for (int32_t id : {11, 12, 13, 14}) Row(displays, {{0, id}, {1, id == 14 ? 3 : id - 10}});
  Load(&g_creatureDisplayInfoDB, displays);
  KdbcWriter models(CreatureModelDataRec::kColumnKinds);
  Row(models, {{0, 1}}, {{2, "Character\\HumanMale.mdx"}});
  Row(models, {{0, 2}}, {{2, "Character\\HumanFemale.mdx"}});
  Row(models, {{0, 3}}, {{2, "Character\\Orc.mdx"}});
  Load(&g_creatureModelDataDB, models);

  KdbcWriter classes(ChrClassesRec::kColumnKinds);
  for (auto c :
       {std::make_pair(kWarrior, "WARRIOR"), std::make_pair(kMage, "MAGE"), std::make_pair(kHunter, "HUNTER")}) {
    std::map<size_t, std::string> texts = {{14, c.second}};
    // The localized name gets a suffix, so a test can tell "WARRIOR name" from the internal
    // "WARRIOR".
    Loc(texts, 5, std::string(c.second) + " name");
    Row(classes, {{0, c.first}}, texts);
  }
  Load(&g_chrClassesDB, classes);
  KdbcWriter base(CharBaseInfoRec::kColumnKinds);
  // The order of these rows is the order of a race's classes. The orc's hunter comes before its
  // warrior although its ID is higher, so the first class of an orc is the hunter.
  for (auto rc : {std::make_pair(kHuman, kWarrior), std::make_pair(kHuman, kMage), std::make_pair(kOrc, kHunter),
                  std::make_pair(kOrc, kWarrior), std::make_pair(kGhost, kMage)})
    Row(base, {{0, rc.first}, {1, rc.second}});
  Load(&g_charBaseInfoDB, base);

  // Male human warriors wear a shirt (inventory type 4), male human mages trousers (7).
  KdbcWriter outfits(CharStartOutfitRec::kColumnKinds);
  // Column 17 is the first item's display and column 29, twelve further on, its inventory type.
  // Column 3 is the sex, so these outfits are for males.
  Row(outfits, {{0, 1}, {1, kHuman}, {2, kWarrior}, {3, 0}, {17, kShirt}, {29, 4}});
  Row(outfits, {{0, 2}, {1, kHuman}, {2, kMage}, {3, 0}, {17, kTrousers}, {29, 7}});
  Load(&g_charStartOutfitDB, outfits);
  KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  Row(items, {{0, kShirt}, {6, 1}});
  Row(items, {{0, kTrousers}, {6, 1}});
  Load(&g_itemDisplayInfoDB, items);

  // Template 1: groups 0 and 1; template 3: groups 0 and 2. Group 0 has no name.
  KdbcWriter templates(FactionTemplateRec::kColumnKinds);
  // The masks have one bit for each group: 0x3 is groups 0 and 1, 0x5 is groups 0 and 2.
  Row(templates, {{0, 1}, {2, 0x3}});
  Row(templates, {{0, 3}, {2, 0x5}});
  Load(&g_factionTemplateDB, templates);
  KdbcWriter groups(FactionGroupRec::kColumnKinds);
  auto group = [&](int32_t id, int32_t bit, const char* internal, const char* name) {
    std::map<size_t, std::string> texts = {{2, internal}};
    Loc(texts, 3, name);
    Row(groups, {{0, id}, {1, bit}}, texts);
  };
  // Both templates include group 0. Its empty name makes the search pass over it, otherwise each
  // race would report this group as its side.
  group(1, 0, "Player", "");
  group(2, 1, "Alliance", "The Alliance");
  group(3, 2, "Horde", "The Horde");
  Load(&g_factionGroupDB, groups);

  // CharSections in race, sex, kind, variation and colour order.
  KdbcWriter sections(CharSectionsRec::kColumnKinds);
  // Section IDs just count up from 100. The rows are found by their other columns.
  int32_t id = 100;
  auto section = [&](int32_t r, int32_t sex, int32_t kind, int32_t variation, int32_t colors) {
    for (int32_t color = 0; color < colors; ++color)
      Row(sections, {{0, id++}, {1, r}, {2, sex}, {3, kind}, {4, variation}, {5, color}});
  };
  // Skins are the colours of variation 0, so five skins are five rows with one variation. Faces
  // and hair styles are variations, and each has its own rows for colours.
  section(kHuman, 0, COMPONENT_VARIATION_SKIN, 0, 5);
  section(kHuman, 0, COMPONENT_VARIATION_FACE, 0, 5);
  section(kHuman, 0, COMPONENT_VARIATION_FACE, 1, 5);
  section(kHuman, 0, COMPONENT_VARIATION_HAIR, 0, 3);
  // Style 1 exists in colour 0 alone. This gap is what the hair style test needs to see a change
  // refused.
  section(kHuman, 0, COMPONENT_VARIATION_HAIR, 1, 1);
  section(kHuman, 1, COMPONENT_VARIATION_SKIN, 0, 3);
  section(kHuman, 1, COMPONENT_VARIATION_FACE, 0, 3);
  section(kOrc, 0, COMPONENT_VARIATION_SKIN, 0, 1);
  section(kOrc, 0, COMPONENT_VARIATION_FACE, 0, 1);
  Load(&g_charSectionsDB, sections);
  KdbcWriter beards(CharacterFacialHairStylesRec::kColumnKinds);
  for (int32_t style = 0; style < 3; ++style) Row(beards, {{0, kHuman}, {1, 0}, {2, style}});
  Load(&g_characterFacialHairStylesDB, beards);
}

// What the model layer was asked: models by the file they were made of (the scene
// is "scene").
struct SceneRecord {
  // Calls are kept in the order they were made, so a test can check the sequence as well as the
  // count.
  std::vector<std::string> calls;
  std::map<HMODEL, std::string> names;
  // The answer given when the scene's attachment point is cleared. A test sets it to 0 to act out
  // a point that does not clear.
  int32_t detachAnswer = 1;
  C3Vector look;

  // A handle that was not made here gives "?" and is not added to the map, which a plain lookup by
  // index would do.
  std::string Name(HMODEL model) { return names.count(model) ? names[model] : "?"; }
  // Counts the calls that begin with the prefix, so "create" matches every model and a longer
  // prefix just one file.
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& call : calls) n += call.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
};
SceneRecord s_scene;

// Makes a real model of a single triangle, so the component has a valid handle to work on without
// a model file. The handle is noted with its name for the recorded calls.
HMODEL Geometry(const char* name) {
  const C3Vector positions[3] = {C3Vector(0, 0, 0), C3Vector(1, 0, 0), C3Vector(0, 1, 0)};
  const C3Vector normals[3] = {C3Vector(0, 0, 1), C3Vector(0, 0, 1), C3Vector(0, 0, 1)};
  const float uv[6] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[3] = {0, 1, 2};
  HMODEL model = ModelCreateFromGeometry(name, 3, positions, normals, uv, 0, indices, 3, nullptr, 0, 0, nullptr, 1);
  s_scene.names[model] = name;
  return model;
}

// The hooks capture nothing and reach the record through the global s_scene, which SetUp replaces
// before each test.
MODELDOUBLE SceneHooks() {
  MODELDOUBLE h = {};
  h.objectCreateModel = [](const char* file, uint32_t mask, uint32_t flags) {
    char line[160];
    // The mask and flags are written in hexadecimal, so the expected text can name them as "0x19
    // 0x100800".
    snprintf(line, sizeof(line), "create %s %#x %#x", file, mask, flags);
    s_scene.calls.push_back(line);
    return Geometry(file);
  };
  h.modelSetAnimation = [](HMODEL model, uint32_t animation, uint32_t) {
    s_scene.calls.push_back("animation " + s_scene.Name(model) + " " + std::to_string(animation));
    return int32_t(1);
  };
  h.modelDetachAllAt = [](HMODEL parent, uint32_t point) {
    s_scene.calls.push_back("detach " + s_scene.Name(parent) + " " + std::to_string(point));
    return s_scene.detachAnswer;
  };
  h.modelAttach = [](HMODEL parent, uint32_t point, HMODEL child, float scale) {
    char line[160];
    snprintf(line, sizeof(line), "attach %s %u %s %.1f", s_scene.Name(parent).c_str(), point,
             s_scene.Name(child).c_str(), scale);
    s_scene.calls.push_back(line);
    return int32_t(1);
  };
  h.modelSetObjectLookDirection = [](HMODEL, uint32_t, const C3Vector& direction) {
    s_scene.look = direction;
    return int32_t(1);
  };
  return h;
}

// Sets up the screen with a real interpreter and component on recorded models. Its helpers read
// the design back through FillCreateInfo, the same function that fills a create request.
class CharacterCreationTest : public GlueTest {
protected:
  static void SetUpTestSuite() {
    // The base class sets up its own files first. The ones written after it give this suite its
    // scene frame and its texts.
    GlueTest::SetUpTestSuite();
    Write("Interface\\GlueXML\\GlueXML.toc", "## Interface: 26\nGlueScreens.xml\nCreateScene.xml\n");
    Write("Interface\\GlueXML\\CreateScene.xml", "<Ui><Model name=\"CreateScene\"/></Ui>\n");
    // Errors raised by scripts are appended to a global string, which lets a test look for the
    // usage text afterwards.
    Write("Interface\\GlueXML\\GlueStrings.lua",
          "errors = '' function _ERRORMESSAGE(m) errors = errors .. m .. '\\n' end\n"
          "CHAR_NAME_NO_NAME = 'Enter a name'\nCHAR_NAME_INVALID_CHARACTER = 'Letters only'\n"
          "CHAR_NAME_TOO_LONG = 'Too long'\nCHAR_CREATE_IN_PROGRESS = 'Creating'\n");
    LoadTables();
  }
  void SetUp() override {
    // The order matters: the device comes before the textures and models that use it, and the
    // hooks and widget types are in place before the base class loads the interface.
    GxDevSetFactory(GxDeviceRecordingCreate);
    ASSERT_TRUE(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
    // The cast is valid because the factory set above makes a recording device.
    static_cast<CGxDeviceRecording*>(g_theGxDevicePtr)->m_caps = GxTestCaps();
    AsyncFileReadStart();
    TextureInitialize();
    SysMsgInitialize();
    ModelInitialize();
    CharacterComponentInitialize();
    s_scene = SceneRecord();
    MODELDOUBLE hooks = SceneHooks();
    ModelDoubleInstall(&hooks);
    FrameWidgets_Install();  // the scene is a model frame
    GlueTest::SetUp();
    auto* frame = static_cast<CSimpleModel*>(SimpleFrameRegistry_FindFrame("CreateScene", 0));
    ASSERT_TRUE(frame);
    HMODEL scene = Geometry("scene");
    frame->SetModelHandle(scene);
    // The local reference is given up once the frame has the model, so the scene does not outlive
    // the frame because of this function.
    HandleRelease(scene);
    ASSERT_TRUE(Run("SetCharCustomizeFrame('CreateScene')"));
  }
  void TearDown() override {
    // The base class goes first, while the hooks, the models and the device its frames may use
    // still exist. The rest is taken down after that, with the device last.
    GlueTest::TearDown();
    ModelDoubleInstall(nullptr);
    CharacterComponentDestroy();
    ModelShutdown();
    // Waiting lets outstanding reads finish and polling handles their results. Both must be done
    // before the textures and the reader are gone.
    AsyncFileReadWaitAll();
    while (AsyncFileReadIsBusy()) AsyncFileReadPoll();
    TextureDestroy();
    AsyncFileReadStop();
    GxDevDestroy(g_theGxDevicePtr);
  }
  CHARACTER_CREATE_INFO Design() {
    CHARACTER_CREATE_INFO info;
    CharacterCreation::FillCreateInfo("", &info);
    return info;
  }
  // A new random character of an offered race (by its place in the list) and a sex;
  // the race is chosen last, so the class is the race's first.
  void Start(int32_t raceIndex, int32_t sex) {
    // Another race is chosen first, so that choosing the wanted one is a real change. For index 0
    // the script selects race 2 and then 1, for index 1 it selects 1 and then 2.
    int32_t other = raceIndex == 0 ? 2 : 1;
    // Scripts count sexes and races from 1, so both arguments are one higher than the values used
    // here.
    ASSERT_TRUE(Run("ResetCharCustomize() SetSelectedSex(" + std::to_string(sex + 1) + ") SetSelectedRace(" +
                    std::to_string(other) + ") SetSelectedRace(" + std::to_string(raceIndex + 1) + ")"));
    ASSERT_EQ(Design().race, kOffered[raceIndex]);
    ASSERT_EQ(Design().sex, sex);
  }
  // Cycles a kind up to a value (at most ten steps).
  void CycleTo(int32_t index, uint8_t CHARACTER_CREATE_INFO::*field, uint8_t value) {
    // Ten steps are more than the number of variations of any kind in these tables. The limit
    // makes an unreachable value fail the check below instead of looping without end.
    for (int i = 0; i < 10 && Design().*field != value; ++i)
      ASSERT_TRUE(Run("CycleCharCustomization(" + std::to_string(index) + ", 1)"));
    ASSERT_EQ(Design().*field, value);
  }
  std::string Errored(const std::string& code) {
    // Earlier messages are cleared first, so the returned text belongs to this code alone.
    Run("errors = ''");
    EXPECT_FALSE(Run(code)) << code;
    return Errors();
  }
};

}  // namespace

TEST_F(CharacterCreationTest, OffersTheRacesWithoutTheHiddenFlagWithTheirNamesAndSides) {
  ASSERT_TRUE(Run("races = table.concat({GetAvailableRaces()}, ',')"));
  EXPECT_EQ(Global("races"), "Human,Orc,Ghost");
  struct Case {
    int32_t raceIndex;
    const char* expected;  // name, internal name, side, side's internal name, classes
  } cases[] = {{0, "Human Human The Alliance Alliance WARRIOR name,MAGE name"},
               {1, "Orc Orc The Horde Horde HUNTER name,WARRIOR name"},
               {2, "Ghost Ghost nil nil MAGE name"}};
  for (const Case& c : cases) {
    Start(c.raceIndex, 0);
    // The side is passed through tostring because it is nil for ghosts, and joining nil to a
    // string would be a script error.
    ASSERT_TRUE(
        Run("a, b = GetNameForRace() c, d = GetFactionForRace() "
            "text = a .. ' ' .. b .. ' ' .. tostring(c) .. ' ' .. tostring(d) .. ' ' .. "
            "table.concat({GetClassesForRace()}, ',') index = GetSelectedRace()"));
    EXPECT_EQ(Global("text"), c.expected);
    EXPECT_EQ(Global("index"), std::to_string(c.raceIndex + 1));
  }
}

// The model is made as the objects make theirs and stands at the scene's first
// point; a reset builds it without attaching, and only when that point clears.
TEST_F(CharacterCreationTest, BuildsTheModelAndStandsItInTheScene) {
  // With the point refusing to clear, the reset must stop before it makes a model, so there is no
  // component either.
  s_scene.detachAnswer = 0;
  ASSERT_TRUE(Run("ResetCharCustomize()"));
  EXPECT_EQ(s_scene.Count("create"), 0u);
  EXPECT_EQ(CharacterCreation::Component(), nullptr);

  s_scene.detachAnswer = 1;
  Start(0, 0);
  s_scene.calls.clear();
  ASSERT_TRUE(Run("SetSelectedSex(2)"));
  // The new model is made and animated before the old one leaves the scene, and then takes its
  // place at point 0 with scale 1.0.
  std::vector<std::string> expected = {"create Character\\HumanFemale.mdx 0x19 0x100800",
                                       "animation Character\\HumanFemale.mdx 0", "detach scene 0",
                                       "attach scene 0 Character\\HumanFemale.mdx 1.0"};
  EXPECT_EQ(s_scene.calls, expected);

  s_scene.calls.clear();
  ASSERT_TRUE(Run("SetCharCustomizeBackground('')"));
  EXPECT_TRUE(s_scene.calls.empty());
}

TEST_F(CharacterCreationTest, SexIsMaleOrFemaleAndAChangeDrawsNewLooks) {
  Start(0, 0);
  s_scene.calls.clear();
  // Values 3 and 0 are outside the range 1 to 2, and 1 is already selected. None of them may
  // rebuild the model or draw new looks.
  for (const char* ignored : {"SetSelectedSex(3)", "SetSelectedSex(0)", "SetSelectedSex(1)"}) {
    ASSERT_TRUE(Run(ignored));
    EXPECT_EQ(s_scene.Count("create"), 0u) << ignored;
  }
  ASSERT_TRUE(Run("SetSelectedSex(2) sex = GetSelectedSex()"));
  EXPECT_EQ(Global("sex"), "2");
  EXPECT_EQ(s_scene.Count("create Character\\HumanFemale.mdx"), 1u);
  EXPECT_EQ(Design().race, kHuman);
  // Three skins are numbered 0 to 2 and the last is never drawn, so the result is 0 or 1.
  EXPECT_LT(Design().skin, 2);  // female humans have three skins
}

// The last variation of each kind is never drawn.
TEST_F(CharacterCreationTest, RandomLooksNeverTakeTheLastVariation) {
  struct Case {
    int32_t raceIndex, sex;
    int32_t skins, beards;  // of the race and sex; every case has one face drawn at most
  } cases[] = {{0, 0, 5, 3}, {0, 1, 3, 0}, {1, 0, 1, 0}};
  for (const Case& c : cases) {
    Start(c.raceIndex, c.sex);
    std::vector<int> seen(8, 0);
    // Repeated draws let the test see every skin that can occur. With four possible skins, 200
    // even draws miss one of them with a chance far below one in a billion.
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(Run("RandomizeCharCustomization()"));
      CHARACTER_CREATE_INFO d = Design();
      // The mask keeps the index inside the eight counters whatever the skin is.
      ++seen[d.skin & 7];
      EXPECT_EQ(d.face, 0);
      EXPECT_EQ(d.hairStyle, 0);
      // Three beards allow 0 and 1, so the limit is 3 - 2 = 1. With no beards the value must stay
      // 0.
      EXPECT_LE(d.facialHair, c.beards > 1 ? c.beards - 2 : 0);
    }
    // Each skin must be seen exactly when it can be drawn: five skins give 0 to 3, three give 0
    // and 1. A single skin is the exception and is still drawn as 0.
    for (int skin = 0; skin < 8; ++skin)
      EXPECT_EQ(seen[skin] > 0, skin < (c.skins > 1 ? c.skins - 1 : 1)) << "skins " << c.skins << ", skin " << skin;
  }
}

TEST_F(CharacterCreationTest, CyclingWrapsAroundTheVariations) {
  Start(0, 0);
  // The random start is moved to a known skin, since each step below continues from the result of
  // the one before.
  CycleTo(1, &CHARACTER_CREATE_INFO::skin, 0);  // five skins
  // With five skins, one step down from 0 wraps to 4 and one step up returns to 0. A delta of 2.9
  // is cut to 2, and the unknown kind 9 changes nothing.
  const struct {
    const char* code;
    int32_t skin;
  } steps[] = {{"CycleCharCustomization(1, -1)", 4},
               {"CycleCharCustomization(1, 1)", 0},
               {"CycleCharCustomization(1, 0)", 0},
               {"CycleCharCustomization(1, 2.9)", 2},
               {"CycleCharCustomization(9, 1)", 2}};
  for (const auto& s : steps) {
    ASSERT_TRUE(Run(s.code));
    EXPECT_EQ(Design().skin, s.skin) << s.code;
  }
}

TEST_F(CharacterCreationTest, HairStylesChangeOnlyToStylesOfTheCurrentColour) {
  Start(0, 0);
  // Style 0 has three colours, style 1 only colour 0.
  ASSERT_EQ(Design().hairStyle, 0);
  // Colour 2 is put in place because style 1 lacks it, so the next step has a change to refuse.
  CycleTo(4, &CHARACTER_CREATE_INFO::hairColor, 2);
  ASSERT_TRUE(Run("CycleCharCustomization(3, 1)"));
  EXPECT_EQ(Design().hairStyle, 0);  // (1, 2) does not exist
  // The colour moves from 2 past the end to 0. Style 1 has that colour, so now the style can
  // change.
  ASSERT_TRUE(Run("CycleCharCustomization(4, 1) CycleCharCustomization(3, 1) colours = HasCharCustomization(4)"));
  EXPECT_EQ(Design().hairColor, 0);
  EXPECT_EQ(Design().hairStyle, 1);
  EXPECT_EQ(Global("colours"), "nil");  // style 1 has one colour
}

TEST_F(CharacterCreationTest, HasCustomizationNeedsTwoVariations) {
  // Kinds 0 and 6 lie outside the valid range and give nil like a kind with a single choice. The
  // orc has one skin, one face and no hair or beards, so every kind gives nil.
  struct Case {
    int32_t raceIndex;
    const char* expected;  // kinds 0 to 6
  } cases[] = {{0, "nil 1 1 1 1 1 nil"}, {1, "nil nil nil nil nil nil nil"}};
  for (const Case& c : cases) {
    Start(c.raceIndex, 0);
    ASSERT_TRUE(
        Run("t = {} for k = 0, 6 do t[k + 1] = tostring(HasCharCustomization(k)) end text = table.concat(t, ' ')"));
    EXPECT_EQ(Global("text"), c.expected) << c.raceIndex;
  }
}

// A new race takes the first class of its own list, even when the class chosen
// for the old race is also the old race's first.
TEST_F(CharacterCreationTest, ANewRaceGetsItsOwnFirstClass) {
  Start(0, 0);
  // Class 1 is the human's first class, the warrior. After the change the orc must get the hunter,
  // not keep the warrior, although orcs can be warriors too.
  ASSERT_TRUE(Run("SetSelectedClass(1) SetSelectedRace(2) n, class = GetSelectedClass()"));
  // The number returned is the class ID plus one, here 4. SetSelectedClass takes something else,
  // the place in the race's own list.
  EXPECT_EQ(Global("n"), std::to_string(kHunter + 1));
  EXPECT_EQ(Global("class"), "HUNTER");
  EXPECT_EQ(Design().classId, kHunter);
  // Place 2 in the orc's list is the warrior. Places 9 and 0 are outside the list and leave that
  // choice alone.
  ASSERT_TRUE(Run("SetSelectedClass(2) SetSelectedClass(9) SetSelectedClass(0) n, class = GetSelectedClass()"));
  EXPECT_EQ(Global("class"), "WARRIOR");
}

TEST_F(CharacterCreationTest, TheClassesStartingOutfitIsWorn) {
  Start(0, 0);
  // The pointer is kept through the class changes and the random draw below, so the test relies on
  // these dressing the same component again.
  const CharacterComponent* c = CharacterCreation::Component();
  ASSERT_TRUE(c);
  ASSERT_TRUE(Run("SetSelectedClass(1)"));
  EXPECT_EQ(CharacterComponentGetItemDisplayId(c, 4), kShirt);
  ASSERT_TRUE(Run("SetSelectedClass(2)"));
  // Changing class must take off the old outfit as well as put on the new one, or the mage would
  // still have the warrior's shirt in slot 4.
  EXPECT_EQ(CharacterComponentGetItemDisplayId(c, 4), 0);
  EXPECT_EQ(CharacterComponentGetItemDisplayId(c, 7), kTrousers);
  ASSERT_TRUE(Run("RandomizeCharCustomization()"));
  EXPECT_EQ(CharacterComponentGetItemDisplayId(c, 7), kTrousers);
}

// A race without a player model is designed without one: nothing is shown and
// nothing ends the program.
TEST_F(CharacterCreationTest, ARaceWithoutAModelShowsNothing) {
  // Starting with a human puts a model in the scene, so there is something to remove when the
  // ghost is chosen.
  Start(0, 0);
  s_scene.calls.clear();
  ASSERT_TRUE(
      Run("SetSelectedRace(3) CycleCharCustomization(1, 1) RandomizeCharCustomization() "
          "UpdateCustomizationScene() race = GetSelectedRace()"));
  EXPECT_EQ(Global("race"), "3");
  EXPECT_EQ(s_scene.Count("create"), 0u);
  EXPECT_EQ(s_scene.Count("attach"), 0u);
  // Exactly one detach is expected for all four calls: the later ones find no model and must leave
  // the scene alone.
  EXPECT_EQ(s_scene.Count("detach scene 0"), 1u);  // the human leaves the scene
  EXPECT_EQ(Design().race, kGhost);
  EXPECT_EQ(Design().classId, kMage);
}

TEST_F(CharacterCreationTest, FacingIsKeptInDegreesAndTurnsTheScene) {
  // An angle of 90 degrees gives the direction (cos 90, sin 90, 0) = (0, 1, 0). The comparison
  // allows a small error because the angle is converted and stored as a float.
  ASSERT_TRUE(Run("SetCharacterFacing(90) facing = GetCharacterFacing()"));
  EXPECT_NEAR(std::stod(Global("facing")), 90.0, 1e-3);
  EXPECT_NEAR(s_scene.look.x, 0.0f, 1e-5f);
  EXPECT_NEAR(s_scene.look.y, 1.0f, 1e-5f);
  EXPECT_EQ(s_scene.look.z, 0.0f);
}

TEST_F(CharacterCreationTest, CreateCharacterChecksTheNameFirst) {
  Start(1, 0);
  // The valid name comes last because its request leaves an operation pending, while the rows
  // before it expect none. "Abcdefghijklm" has 13 letters, one way to be too long.
  struct Case {
    const char* code;
    const char* dialog;  // "" when the request goes out
  } cases[] = {{"CreateCharacter()", "OKAY:Enter a name;"},
               {"CreateCharacter('')", "OKAY:Enter a name;"},
               {"CreateCharacter('Bad1')", "OKAY:Letters only;"},
               {"CreateCharacter('Abcdefghijklm')", "OKAY:Too long;"},
               {"CreateCharacter('Gorm')", "CANCEL:Creating;"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Run("dialogs = ''"));
    ASSERT_TRUE(Run(c.code));
    // Only the start of the recorded text is compared, as more dialog events may follow once the
    // request is out.
    EXPECT_EQ(Global("dialogs").substr(0, strlen(c.dialog)), c.dialog) << c.code;
    bool sent = std::string(c.dialog).compare(0, 6, "CANCEL") == 0;
    EXPECT_EQ(CGlueMgr::GetPendingOp(), sent ? GLUEOP_CREATE_CHARACTER : GLUEOP_NONE) << c.code;
  }
  CHARACTER_CREATE_INFO info;
  // The name comes from the argument and the rest from the current design, so the orc hunter
  // chosen at the start must still be there after the refused names.
  CharacterCreation::FillCreateInfo("Gorm", &info);
  EXPECT_STREQ(info.name, "Gorm");
  EXPECT_EQ(info.race, kOrc);
  EXPECT_EQ(info.classId, kHunter);
  EXPECT_EQ(info.outfit, 0);
}

// Each call lacks an argument or passes one of the wrong type. It must raise a script error that
// names the function's proper form.
TEST_F(CharacterCreationTest, UsageErrors) {
  const char* const cases[][2] = {
      {"SetCharCustomizeFrame()", "Usage: SetCharCustomizeFrame(\"frameName\")"},
      {"SetCharCustomizeBackground({})", "Usage: SetCharCustomizeBackground(\"filename\")"},
      {"SetSelectedRace()", "Usage: SetSelectedRace(index)"},
      {"SetSelectedSex('x')", "Usage: SetSelectedSex(index)"},
      {"SetSelectedClass(nil)", "Usage: SetSelectedClass(index)"},
      {"HasCharCustomization()", "Usage: HasCharCustomization(index)"},
      {"CycleCharCustomization(1)", "Usage: CycleCharCustomization(index, delta)"},
      {"SetCharacterFacing()", "Usage: SetCharacterFacing(degrees)"},
  };
  // The usage text is searched for inside the message, so whatever the interpreter adds around it
  // does not matter.
  for (const auto& c : cases) EXPECT_NE(Errored(c[0]).find(c[1]), std::string::npos) << c[0];
}
