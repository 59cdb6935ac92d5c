// The sample installation read back as the client reads it: the archive set opened by
// the client's own start-up code, every packed file byte-identical to the file it was
// packed from (the patch archive's copy over the base one), the tables loadable and
// passing the start-up checks, the pictures readable.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ClientArchives.h"
#include "ClientShaderFiles.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxShader.h"
#include "SFile.h"
#include "SampleGame.h"
#include "ShipPath.h"
#include "TestFiles.h"
#include "TestGxDevice.h"
#include "Texture/Formats/CTgaFile.h"
#include "TransportKeys.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kSample = KEL_SAMPLE_DIR;
const char* const kArchives[NUM_DATA_ARCHIVES] = {"model", "texture",   "terrain", "wmo",    "sound",
                                                  "misc",  "interface", "fonts",   "speech", "dbc"};

Bytes ReadDisk(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Game name ('\' separated) -> contents of every file packed into the archive.
std::map<std::string, Bytes> Staged(const std::string& archive) {
  std::map<std::string, Bytes> files;
  fs::path root = kSample / "Stage" / archive;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string name = fs::relative(entry.path(), root).generic_string();
    for (char& c : name)
      if (c == '/') c = '\\';
    files[name] = ReadDisk(entry.path());
  }
  return files;
}

bool Load(SArchive* archive, const std::string& name, Bytes* out) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFileEx(archive, name.c_str(), &buffer, &size, 0, 0, nullptr)) return false;
  out->assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
  SFileUnloadFile(buffer);
  return true;
}

// The client's start: the installation is the working directory and the file
// system's base, the archives only (no loose files on disk).
class SampleInstall : public ::testing::Test {
protected:
  static void SetUpTestSuite() { samplegame::Open(kSample, false); }
  static void TearDownTestSuite() { samplegame::Close(false); }
};

}  // namespace

TEST_F(SampleInstall, OpensTheTenBaseArchivesAndThePatch) {
  EXPECT_EQ(ClientGetPatchArchiveCount(), 1u);
  for (uint32_t n = 0; n < NUM_DATA_ARCHIVES; ++n) EXPECT_NE(ClientGetDataArchive(n), nullptr) << kArchives[n];
}

TEST_F(SampleInstall, ArchivesReadBackByteIdentical) {
  std::map<std::string, Bytes> patch = Staged("patch");
  ASSERT_EQ(patch.size(), 1u);
  size_t checked = 0;
  for (uint32_t n = 0; n < NUM_DATA_ARCHIVES; ++n) {
    for (const auto& [name, bytes] : Staged(kArchives[n])) {
      Bytes got;
      // The archive itself holds the file as packed...
      ASSERT_TRUE(Load(ClientGetDataArchive(n), name, &got)) << kArchives[n] << ": " << name;
      EXPECT_EQ(got, bytes) << kArchives[n] << ": " << name;
      // ...and the file system gives the patch's copy where the patch has one.
      auto patched = patch.find(name);
      ASSERT_TRUE(Load(nullptr, name, &got)) << name;
      EXPECT_EQ(got, patched == patch.end() ? bytes : patched->second) << name;
      ++checked;
    }
  }
  // 130 tables, 2 fonts, the pictures and the sounds.
  EXPECT_GE(checked, 140u);
  for (const auto& [name, bytes] : patch) {
    std::string path = name;
    for (char& c : path)
      if (c == '\\') c = '/';
    Bytes base = ReadDisk(kSample / "Stage" / "interface" / path);
    EXPECT_FALSE(base.empty()) << "the patch overrides " << name << ", which the base set lacks";
    EXPECT_NE(base, bytes) << name;
  }
}

TEST_F(SampleInstall, FontsUnderTheClientsNames) {
  // Looked up as the stock fonts and the console font name them.
  for (const char* name : {"fonts\\FRIZQT__.TTF", "Fonts\\ARIALN.ttf"}) {
    Bytes got;
    ASSERT_TRUE(Load(nullptr, name, &got)) << name;
    EXPECT_GT(got.size(), 100000u) << name;
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({0, 1, 0, 0})) << name << " is no TrueType file";
  }
}

TEST_F(SampleInstall, TablesLoadAndPassTheStartUpChecks) {
  EXPECT_TRUE(ClientDBLoadAll());
  // Both end the program when a check fails.
  ClientDBCheckDamageClasses(g_resistancesDB);
  ClientDBCheckWeapons(g_itemClassDB, g_itemSubClassDB);
  EXPECT_EQ(ClientDBGetPhysicalDamageClass(), 0u);
  EXPECT_STREQ(ClientDBGetStringLookup(1), "Glues\\Models\\Cursor.mdx");
  EXPECT_STREQ(ClientDBGetStringLookup(3), "Interface\\Icons");
  ASSERT_NE(g_chrRacesDB.GetRecord(1), nullptr);
  EXPECT_STREQ(g_chrRacesDB.GetRecord(1)->m_col17[0], "Human");
  EXPECT_FLOAT_EQ(g_chrRacesDB.GetRecord(1)->m_MountScale, 1.0f);
  ASSERT_NE(g_soundEntriesDB.GetRecord(2), nullptr);
  EXPECT_EQ(g_charStartOutfitDB.GetNumRecords(), 12);
  // The zone and the subzone around the hut, the ridge and the pond of the world map,
  // and the hut's area rows.
  EXPECT_EQ(g_areaTableDB.GetNumRecords(), 4);
  EXPECT_EQ(g_areaTableDB.GetRecord(15)->m_col2, 12);
  EXPECT_EQ(g_worldMapAreaDB.GetNumRecords(), 3);
  EXPECT_EQ(g_taxiNodesDB.GetNumRecords(), 3);
  ASSERT_NE(g_areaTableDB.GetRecord(13), nullptr);
  EXPECT_STREQ(g_areaTableDB.GetRecord(12)->m_col11[0], "Sample Vale");
  EXPECT_EQ(g_areaTableDB.GetRecord(13)->m_col2, 12);
  ASSERT_EQ(g_wMOAreaTableDB.GetNumRecords(), 2);
  EXPECT_EQ(g_wMOAreaTableDB.GetRecordByIndex(0)->m_col3, -1);
  EXPECT_EQ(g_wMOAreaTableDB.GetRecordByIndex(1)->m_col10, 13);
  // The grass layer's ground cover: the tuft and the flower at tags 0 and 1, four a cell.
  const GroundEffectTextureRec* effect = g_groundEffectTextureDB.GetRecord(1);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->m_col5[0], 0);
  EXPECT_EQ(effect->m_col5[1], 1);
  EXPECT_EQ(effect->m_col9, 4);
  ASSERT_NE(g_groundEffectDoodadDB.GetRecord(2), nullptr);
  EXPECT_EQ(g_groundEffectDoodadDB.GetRecord(2)->m_col1, 1);
  EXPECT_STREQ(g_groundEffectDoodadDB.GetRecord(2)->m_col2, "Sample\\Flower.mdx");
  ASSERT_NE(g_footprintTexturesDB.GetRecord(1), nullptr);
  ASSERT_NE(g_terrainTypeDB.GetRecord(0), nullptr);
  EXPECT_EQ(g_terrainTypeDB.GetRecord(0)->m_col5, 1);
  // Transports: the lift's three key frames and the ship's loop, one leg with one stop.
  TransportKeys keys;
  EXPECT_EQ(TransportKeysFind(g_transportAnimationDB, 2004, &keys), nullptr);
  EXPECT_EQ(keys.m_numKeys, 3u);
  EXPECT_NE(TransportKeysFind(g_transportAnimationDB, 2006, &keys), nullptr);  // the bad case: not from 0
  ShipPath<KelClientDB<TaxiPathNodeRec>> ship;
  ship.table = &g_taxiPathNodeDB;
  ship.pathId = 1;
  ship.m_shipSpeed = 10.0f;
  ship.acceleration = 2.0f;
  ASSERT_TRUE(ship.Build()) << ship.Failure();
  ASSERT_EQ(ship.m_leg.Count(), 1u);
  EXPECT_EQ(ship.m_leg[0].segments.Count(), 2u);
  EXPECT_EQ(ship.m_leg[0].segments[0].pause, 5000u);
}

TEST_F(SampleInstall, PicturesAreTargaFilesTheReaderTakes) {
  size_t textures = 0;
  for (const char* archive : {"interface", "texture"}) {
    for (const auto& [name, bytes] : Staged(archive)) {
      if (fs::path(name).extension() != ".tga") continue;
      CTgaFile tga;
      ASSERT_TRUE(tga.Open(name.c_str())) << name;
      EXPECT_TRUE(tga.ReadImage(0)) << name;
      textures += std::string(archive) == "texture";
    }
  }
  // The terrain's two layers, the two detail doodads', the footprint's, the water
  // specks', the hut's three, the water's 30 frames, the blob shadow's, the taxi map's,
  // the sky's three discs and two glares, the five game objects' colours, the walking
  // creatures', the minimap's nine tiles and its mask, the eleven unit (with the boar and the steward),
  // item, spell (the aura's glow among them) and corpse models' pictures, the hound display's skin, the torch's and the
  // armed villager's baked texture, the character's 29 body layers (two of them the
  // beards) and the shirt's four components, the eight effect models' colours and the
  // footstep dust's puff, the
  // lightning chain's, the pet's and the sleep model's, the six interaction icons', the
  // ghost's sky's, the minimap's two arrows'.
  EXPECT_EQ(textures, 130u);
}

// The map table's first row (map 0) names the folder below World\Maps; read from the
// packed table, as the tables' loader may run only once in a process.
TEST_F(SampleInstall, MapZeroNamesTheSampleMapsFolder) {
  Bytes table;
  ASSERT_TRUE(Load(nullptr, "DBFilesClient\\Map.dbc", &table));
  auto word = [&](size_t at) {
    uint32_t v = 0;
    if (at + 4 <= table.size()) memcpy(&v, &table[at], 4);
    return v;
  };
  ASSERT_GE(word(4), 1u);
  EXPECT_EQ(word(20), 0u);  // the first row's id
  size_t strings = 20 + size_t(word(4)) * word(12);
  size_t at = strings + word(24);
  ASSERT_LT(at, table.size());
  const std::string dir = std::string("World\\Maps\\") + reinterpret_cast<const char*>(&table[at]) + "\\";
  EXPECT_EQ(dir, "World\\Maps\\Sample\\");
  Bytes got;
  for (const char* name : {"Sample.wdt", "Sample.wdl"}) EXPECT_TRUE(Load(nullptr, dir + name, &got)) << name;
  for (int ay = 31; ay <= 33; ++ay)
    for (int ax = 31; ax <= 33; ++ax) {
      std::string tile = dir + "Sample_" + std::to_string(ax) + "_" + std::to_string(ay) + ".adt";
      ASSERT_TRUE(Load(nullptr, tile, &got)) << tile;
      EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({'R', 'E', 'V', 'M'})) << tile;
    }
}

// The detail doodads' models, found where the ground effects name them.
TEST_F(SampleInstall, DetailDoodadModelsAreChunkedModels) {
  for (const char* name : {"World\\NoDXT\\Detail\\Sample\\Tuft.mdx", "World\\NoDXT\\Detail\\Sample\\Flower.mdx"}) {
    Bytes got;
    ASSERT_TRUE(Load(nullptr, name, &got)) << name;
    ASSERT_GT(got.size(), 4u + 268u + 64u) << name;
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({'M', 'D', 'L', 'X'})) << name;
  }
}

// The six interaction icons the units show over their heads are binary models with
// the hidden (Stand) and the shown (Death) sequence.
TEST_F(SampleInstall, InteractionIconModelsAreThere) {
  for (const char* name :
       {"TalkToMe", "TalkToMeQuestion_Grey", "TalkToMeGrey", "TalkToMeGreen", "TalkToMeBlue", "TalkToMeQuestionMark"}) {
    const std::string file = std::string("Interface\\Buttons\\") + name + ".mdx";
    Bytes got;
    ASSERT_TRUE(Load(nullptr, file, &got)) << file;
    ASSERT_GT(got.size(), 4u) << file;
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({'M', 'D', 'L', 'X'})) << file;
    const std::string text(got.begin(), got.end());
    EXPECT_NE(text.find("SEQS"), std::string::npos) << file;
    EXPECT_NE(text.find("Stand"), std::string::npos) << file;
    EXPECT_NE(text.find("Death"), std::string::npos) << file;
  }
}

// The minimap's player arrow and rim arrow are binary models where its frame looks for
// them; the rim arrow has the four sequences the frame plays (a party member, a point
// above, level with and below the player).
TEST_F(SampleInstall, MinimapArrowModelsAreThere) {
  const struct {
    const char* file;
    std::vector<const char*> sequences;
  } arrows[] = {{"Interface\\Minimap\\MinimapArrow.mdx", {"Stand"}},
                {"Interface\\Minimap\\Rotating-MinimapArrow.mdx", {"Stand", "Death", "Spell", "Stop"}}};
  for (const auto& arrow : arrows) {
    Bytes got;
    ASSERT_TRUE(Load(nullptr, arrow.file, &got)) << arrow.file;
    ASSERT_GT(got.size(), 4u) << arrow.file;
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({'M', 'D', 'L', 'X'})) << arrow.file;
    const std::string text(got.begin(), got.end());
    for (const char* sequence : arrow.sequences) EXPECT_NE(text.find(sequence), std::string::npos) << arrow.file;
  }
}

// The ghost's sky is a binary model where the client looks for it.
TEST_F(SampleInstall, TheGhostsSkyModelIsThere) {
  Bytes got;
  ASSERT_TRUE(Load(nullptr, "Environments\\Stars\\DeathClouds.mdx", &got));
  ASSERT_GT(got.size(), 4u);
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({'M', 'D', 'L', 'X'}));
}

// The game objects' display rows name models that are in the archives.
TEST_F(SampleInstall, GameObjectDisplaysNameTheirModels) {
  const char* const names[] = {"Door", "Chest", "Sign", "Lift", "Ship"};
  if (!g_gameObjectDisplayInfoDB.IsLoaded()) {
    ASSERT_TRUE(ClientDBLoadAll());
  }
  ASSERT_EQ(g_gameObjectDisplayInfoDB.GetNumRecords(), 5);
  for (int32_t id = 1; id <= 5; ++id) {
    const GameObjectDisplayInfoRec* row = g_gameObjectDisplayInfoDB.GetRecord(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(std::string(row->m_col1), std::string("World\\Sample\\GameObjects\\") + names[id - 1] + ".mdx");
    Bytes got;
    ASSERT_TRUE(Load(nullptr, row->m_col1, &got)) << row->m_col1;
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({'M', 'D', 'L', 'X'})) << row->m_col1;
    ASSERT_TRUE(Load(nullptr, (std::string("World\\Sample\\GameObjects\\") + names[id - 1] + ".tga").c_str(), &got));
  }
  ASSERT_NE(g_lockDB.GetRecord(1), nullptr);
  EXPECT_EQ(g_lockDB.GetRecord(1)->m_col1[0], 2);
  ASSERT_NE(g_lockTypeDB.GetRecord(1), nullptr);
  EXPECT_STREQ(g_lockTypeDB.GetRecord(1)->m_col28, "PICKLOCK");
}

// The walking creatures' display: opaque, its model data naming a binary model.
TEST_F(SampleInstall, CreatureDisplayNamesItsModel) {
  if (!g_creatureDisplayInfoDB.IsLoaded()) {
    ASSERT_TRUE(ClientDBLoadAll());
  }
  const CreatureDisplayInfoRec* display = g_creatureDisplayInfoDB.GetRecord(1);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->m_col5 & 0xFF, 255);
  const CreatureModelDataRec* model = g_creatureModelDataDB.GetRecord(display->m_col1);
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->m_col2, "Creature\\Sample\\Walker.mdx");
  Bytes got;
  ASSERT_TRUE(Load(nullptr, model->m_col2, &got));
  EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), Bytes({'M', 'D', 'L', 'X'}));
  EXPECT_TRUE(Load(nullptr, "Creature\\Sample\\Walker.tga", &got));
}

// The full-screen effect's pixel shaders, read by the program's reader and loaded by the
// device: ARB fragment programs for that target, the midtone's tone constant the world
// frame sets; a device of another target finds no code and leaves them off.
TEST_F(SampleInstall, GhostEffectShadersLoadForTheFragmentProgramTarget) {
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDevice* device = GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat());
  ASSERT_NE(device, nullptr);
  device->m_caps = GxTestCaps();
  GxShaderSetFileReader(ClientReadShaderFile);
  const char* const names[] = {"Shaders\\Pixel\\FFXMidtoneMap.bls", "Shaders\\Pixel\\FFXGlow_2.bls",
                               "Shaders\\Pixel\\FFXBlur_2.bls"};
  const int32_t targets[] = {CGxPixelShader::Target_arbfp1, CGxPixelShader::Target_nvrc};
  for (int32_t target : targets) {
    device->m_caps.m_pixelShaderTarget = target;
    for (const char* name : names) {
      CGxPixelShader* shader = nullptr;
      GxPixelShaderCreate(&shader, name);
      ASSERT_NE(shader, nullptr);
      bool arb = target == CGxPixelShader::Target_arbfp1;
      EXPECT_EQ(shader->m_valid, arb ? 1u : 0u) << name << " " << target;
      if (arb) {
        std::string code(shader->m_code.Ptr(), shader->m_code.Ptr() + shader->m_code.Count());
        EXPECT_EQ(code.compare(0, 11, "!!ARBfp1.0\n"), 0) << name;
        EXPECT_NE(code.find("END"), std::string::npos) << name;
      }
      CGxShaderParam* tone = GxShaderParamFind(shader, "tone");
      if (arb && name == names[0]) {
        ASSERT_NE(tone, nullptr);
        EXPECT_EQ(tone->m_type, uint32_t(CGxShaderParam::Type_Vector4));
        EXPECT_EQ(tone->m_constantRegister, 0u);
      } else {
        EXPECT_EQ(tone, nullptr) << name << " " << target;
      }
      GxPixelShaderRelease(&shader);
    }
  }
  GxShaderSetFileReader(nullptr);
  GxDevDestroy(device);
}
