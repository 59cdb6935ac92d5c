// libFuzzer harness of the character list in the character screen: an input is the
// realm's characters as the server sends them (their race, class, sex, looks,
// level, flags, rest state, pet, guild and equipment, any values), then steps:
// selections (which make the character's model and appearance and put on its
// items), the scene's per-frame update with the clock moved on (idle animations),
// and the list arriving again. The tables have two races (one without a model),
// their appearance sections, a weapon and a piece of armour, three rest states and
// pet families. Any crash, sanitizer report or fatal assertion is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Base/Handle.h"
#include "Base/Status.h"
#include "CSimpleModel.h"
#include "CSimpleTop.h"
#include "CharacterComponent.h"
#include "CharacterSelection.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameWidgets.h"
#include "FrameXML.h"
#include "FuzzInterface.h"
#include "FuzzTableRows.h"
#include "GlueScriptEvents.h"
#include "Model/Render/ModelRender.h"
#include "ModelDouble.h"
#include "SimpleFrameRegistry.h"
#include "TestTgaWriter.h"

namespace {

using NQuorrel::C3Vector;

uint32_t s_now = 1000;
CSimpleTop* s_top = nullptr;

// Race 1 (displays 11 and 12 for its sexes) has models and sections, race 2 has a
// display without a model. Display 30 is a pet of model 3; 31 a pet whose scale is
// not a number. Items 50 (a weapon model) and 51 (armour textures).
void LoadTables() {
  KdbcWriter races(ChrRacesRec::kColumnKinds);
  FuzzTableRow(races, {{0, 1}, {4, 11}, {5, 12}}, {{6, "Hu"}, {15, "Human"}, {17, "Human"}});
  FuzzTableRow(races, {{0, 2}, {4, 13}, {5, 13}}, {{6, "Gn"}, {15, "Gnome"}, {17, "Gnome"}});
  FuzzTableLoad(&g_chrRacesDB, races);
  KdbcWriter displays(CreatureDisplayInfoRec::kColumnKinds);
  FuzzTableRow(displays, {{0, 11}, {1, 1}, {4, FuzzTableFloat(1.0f)}});
  FuzzTableRow(displays, {{0, 12}, {1, 2}, {4, FuzzTableFloat(1.0f)}});
  FuzzTableRow(displays, {{0, 13}, {1, 99}, {4, FuzzTableFloat(1.0f)}});
  FuzzTableRow(displays, {{0, 30}, {1, 3}, {4, FuzzTableFloat(2.0f)}});
  FuzzTableRow(displays, {{0, 31}, {1, 3}, {4, FuzzTableFloat(std::nanf(""))}});
  FuzzTableLoad(&g_creatureDisplayInfoDB, displays);
  KdbcWriter models(CreatureModelDataRec::kColumnKinds);
  FuzzTableRow(models, {{0, 1}, {4, FuzzTableFloat(1.0f)}}, {{2, "Character\\Male.mdx"}});
  FuzzTableRow(models, {{0, 2}, {4, FuzzTableFloat(1.0f)}}, {{2, "Character\\Female.mdx"}});
  FuzzTableRow(models, {{0, 3}, {4, FuzzTableFloat(0.5f)}}, {{2, "Creature\\Pet.mdx"}});
  FuzzTableLoad(&g_creatureModelDataDB, models);
  // CharSections in race, sex, kind, variation and colour order.
  KdbcWriter sections(CharSectionsRec::kColumnKinds);
  int32_t id = 100;
  for (int32_t sex = 0; sex < 2; ++sex) {
    for (int32_t kind : {COMPONENT_VARIATION_SKIN, COMPONENT_VARIATION_FACE, COMPONENT_VARIATION_HAIR}) {
      for (int32_t variation = 0; variation < 2; ++variation) {
        for (int32_t color = 0; color < 3; ++color)
          FuzzTableRow(sections, {{0, id++}, {1, 1}, {2, sex}, {3, kind}, {4, variation}, {5, color}},
                       {{6, "Character\\Skin.tga"}});
      }
    }
  }
  FuzzTableLoad(&g_charSectionsDB, sections);
  KdbcWriter beards(CharacterFacialHairStylesRec::kColumnKinds);
  for (int32_t style = 0; style < 3; ++style) FuzzTableRow(beards, {{0, 1}, {1, 0}, {2, style}});
  FuzzTableLoad(&g_characterFacialHairStylesDB, beards);
  KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  FuzzTableRow(items, {{0, 50}}, {{1, "Sword.mdx"}});
  FuzzTableRow(items, {{0, 51}, {6, 1}, {7, 2}});
  FuzzTableLoad(&g_itemDisplayInfoDB, items);
  KdbcWriter exhaustion(ExhaustionRec::kColumnKinds);
  FuzzTableRow(exhaustion, {{0, 1}, {2, FuzzTableFloat(200.0f)}});
  FuzzTableRow(exhaustion, {{0, 2}, {2, FuzzTableFloat(50.0f)}});
  FuzzTableRow(exhaustion, {{0, 3}, {2, FuzzTableFloat(0.5f)}});
  FuzzTableLoad(&g_exhaustionDB, exhaustion);
  // Families: minimum scale and level, maximum scale and level (3 spans no levels).
  KdbcWriter families(CreatureFamilyRec::kColumnKinds);
  FuzzTableRow(families, {{0, 1}, {1, FuzzTableFloat(1.5f)}, {2, 10}, {3, FuzzTableFloat(3.0f)}, {4, 20}});
  FuzzTableRow(families, {{0, 2}, {1, FuzzTableFloat(0.25f)}, {2, -5}, {3, FuzzTableFloat(1e30f)}, {4, 0x7FFFFFFF}});
  FuzzTableRow(families, {{0, 3}, {1, FuzzTableFloat(1.25f)}, {2, 10}, {3, FuzzTableFloat(4.0f)}, {4, 10}});
  FuzzTableLoad(&g_creatureFamilyDB, families);
}

HMODEL Geometry(const char* name) {
  const C3Vector positions[3] = {C3Vector(0, 0, 0), C3Vector(1, 0, 0), C3Vector(0, 1, 0)};
  const C3Vector normals[3] = {C3Vector(0, 0, 1), C3Vector(0, 0, 1), C3Vector(0, 0, 1)};
  const float uv[6] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[3] = {0, 1, 2};
  return ModelCreateFromGeometry(name, 3, positions, normals, uv, 0, indices, 3, nullptr, 0, 0, nullptr, 1);
}

// The objects' model layer over the renderer: every model is a triangle; sequences
// start or not as the file name's length says.
MODELDOUBLE Hooks() {
  MODELDOUBLE h = {};
  h.modelCreate = [](const char* file, CStatus*) { return Geometry(file); };
  h.objectCreateModel = [](const char* file, uint32_t, uint32_t) { return Geometry(file); };
  h.modelRelease = [](HMODEL model) { HandleRelease(model); };
  h.modelSetAnimation = [](HMODEL, uint32_t, uint32_t) { return int32_t(1); };
  h.modelSetSequence = [](HMODEL, uint32_t animation, uint32_t) { return int32_t(animation & 1); };
  h.modelSetSequenceCallback = [](HMODEL, uint32_t, ModelSequenceDone, void*) {};
  h.modelAttach = [](HMODEL parent, uint32_t point, HMODEL child, float scale) {
    return ModelAttach(parent, point, child, scale);
  };
  h.modelDetachAllAt = [](HMODEL parent, uint32_t point) { return ModelDetachAllAt(parent, point); };
  return h;
}

uint8_t Next(const uint8_t*& p, const uint8_t* end) { return p < end ? *p++ : 0; }
uint32_t Next16(const uint8_t*& p, const uint8_t* end) { return Next(p, end) | uint32_t(Next(p, end)) << 8; }
uint32_t Next32(const uint8_t*& p, const uint8_t* end) { return Next16(p, end) | Next16(p, end) << 16; }

// The list: a count, then each character's fields (ids two bytes wide, so that the
// tables' rows are found; the rest whole).
void ReadList(const uint8_t*& p, const uint8_t* end) {
  ClientConnection* conn = ClientServices_GetConnection();
  conn->m_characterList.Clear();
  uint32_t count = Next(p, end) % 12;
  conn->m_characterList.SetCount(count);
  for (uint32_t i = 0; i < count; ++i) {
    CHARACTER_INFO& c = conn->m_characterList.Index(i);
    c = CHARACTER_INFO();
    c.guid = 70 + i;
    snprintf(c.name, sizeof(c.name), "Hero%u", i);
    for (uint8_t* field :
         {&c.race, &c.classId, &c.sex, &c.skin, &c.face, &c.hairStyle, &c.hairColor, &c.facialHair, &c.level})
      *field = Next(p, end);
    c.flags = Next32(p, end);
    c.exhaustion = Next(p, end);
    c.petDisplay = Next16(p, end);
    c.petLevel = Next32(p, end);
    c.petFamily = Next(p, end);
    c.guild = Next(p, end);
    uint32_t worn = Next32(p, end);
    for (uint32_t slot = 0; slot < CHARACTER_SLOTS; ++slot) {
      if (!(worn >> slot & 1)) continue;
      c.itemDisplay[slot] = Next16(p, end);
      c.inventoryType[slot] = Next(p, end);
    }
  }
  CharacterSelection::CharacterListReceived();
}

void Teardown() {
  CharacterSelection::Shutdown();
  CharacterSelection::UnregisterScriptFunctions();
  ClientServices_Destroy();
  CVar_Destroy();
  delete s_top;
  FrameXML_FreeDocuments();
  SimpleFrameRegistry_Destroy();
  FrameScript_UnregisterFrameClasses();
  FrameXML_UnregisterFactories();
  GlueScriptEventsUninstall();
  FrameScript_Destroy();
  CharacterComponentDestroy();
  ModelDoubleInstall(nullptr);
  ConsoleCommandDestroy();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& dir = FuzzStartInterface("CharacterListFuzz");
  std::filesystem::create_directories(dir + "/Interface/GlueXML");
  const char layout[] = "<Ui><Model name='CharacterModelFrame'/></Ui>";
  FuzzWriteFile(dir + "/Interface/GlueXML/Scene.xml", reinterpret_cast<const uint8_t*>(layout), sizeof(layout) - 1);
  // The one texture every appearance section names.
  TgaSpec skin;
  skin.width = skin.height = 64;
  skin.depth = 32;
  skin.descriptor = 8;
  skin.data = TgaPattern(64, 64, 4);
  std::filesystem::create_directories(dir + "/Character");
  Bytes tga = TgaBytes(skin);
  FuzzWriteFile(dir + "/Character/Skin.tga", tga.data(), tga.size());
  SFileEnableFileMap(0);
  ConsoleCommandInitialize();
  ModelInitialize();
  LoadTables();
  CharacterComponentInitialize();
  static const MODELDOUBLE hooks = Hooks();
  ModelDoubleInstall(&hooks);
  FrameScript_Initialize();
  GlueScriptEventsInitialize();
  GlueScriptEventsInstall();
  FrameWidgets_Install();
  FrameXMLRegisterBuiltins();
  FrameScript_RegisterFrameClasses();
  s_top = new CSimpleTop;
  CStatus status;
  FrameXMLLoadFile("Interface\\GlueXML\\Scene.xml", &status);
  ClientServices_Initialize(nullptr);
  CharacterSelection::RegisterScriptFunctions();
  CharacterSelection::SetClock([] { return s_now; });
  CharacterSelection::Initialize();
  // The scene: a triangle, so the character and pet points attach nothing.
  auto* frame = static_cast<CSimpleModel*>(SimpleFrameRegistry_FindFrame("CharacterModelFrame", 0));
  HMODEL scene = Geometry("Scene.mdx");
  frame->SetModelHandle(scene);
  HandleRelease(scene);
  FrameScript_ExecuteText("SetCharSelectModelFrame('CharacterModelFrame')", "fuzz");
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  s_now = 1000;
  ReadList(p, end);
  while (p < end) {
    uint8_t step = Next(p, end);
    switch (step % 4) {
      case 0: CharacterSelection::Select(int32_t(step >> 2) - 1); break;
      case 1:
        s_now += 250u * (step >> 2);
        CharacterSelection::UpdateScene();
        break;
      case 2: ReadList(p, end); break;
      default:
        CharacterSelection::ClearList();
        CharacterSelection::DetachScene();
        break;
    }
  }
  CharacterSelection::ClearList();
  CharacterSelection::DetachScene();
  return 0;
}
