// libFuzzer harness of the name plates over the server's unit data: an input is a
// list of steps: units created (creatures or players, near the player or at any
// position the bytes make), any value of the fields a plate shows or depends on
// (health, its maximum, level, flags, faction, owners, display, scale), reactions,
// the plate switches, and the pointer on a plate with its clicks; after each step
// the world frame's plate pass runs (every unit's plate, their layout and an
// update). Any crash, sanitizer report or fatal assertion is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "CSimpleTop.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FrameWidgets.h"
#include "FuzzInterface.h"
#include "FuzzTableRows.h"
#include "GameUITarget.h"
#include "Gx/Font/GxuFont.h"
#include "NamePlateFrame.h"
#include "NamePlateTestHooks.h"
#include "NamePlates.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectFuzzMirror.h"
#include "ObjectMgrClient.h"
#include "ScriptEvents.h"
#include "SimpleFrameRegistry.h"
#include "UnitClient.h"
#include "UnitClientHooks.h"
#include "UnitFieldHandlers.h"
#include "UnitNamePlates.h"
#include "UnitOverlayHooks.h"
#include "UpdateBuilder.h"

namespace {

using namespace testupdate;

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kFirstUnit = 0xF130000000000100ull;
const uint32_t kUnits = 6;
const uint32_t kFields[] = {UNIT_FIELD_HEALTH,          UNIT_FIELD_MAXHEALTH, UNIT_FIELD_LEVEL,     UNIT_FIELD_FLAGS,
                            UNIT_FIELD_FACTIONTEMPLATE, UNIT_FIELD_CREATEDBY, UNIT_FIELD_SUMMON,    UNIT_FIELD_CHARM,
                            UNIT_FIELD_SUMMONEDBY,      UNIT_FIELD_DISPLAYID, OBJECT_FIELD_SCALE_X, UNIT_FIELD_BYTES_0,
                            UNIT_FIELD_TARGET};

int32_t s_standing;  // the active player's with the faction of reputation
CSimpleFrame* s_world = nullptr;

uint8_t Next(const uint8_t*& p, const uint8_t* end) { return p < end ? *p++ : 0; }
uint32_t Next32(const uint8_t*& p, const uint8_t* end) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(Next(p, end)) << (8 * i);
  return v;
}

uint64_t Guid(uint8_t which) { return which % (kUnits + 1) == kUnits ? kPlayer : kFirstUnit + which % (kUnits + 1); }

void Send(const std::vector<Bytes>& blocks) {
  Bytes message = Message(169, Update(blocks, true));
  objfuzz::Dispatch(169, message.b.data() + 2, message.b.size() - 2);
}

void Create(uint8_t step, const uint8_t*& p, const uint8_t* end) {
  Move m;
  if (step & 0x80) {
    // Any position the bytes make, not a number and infinities among them.
    uint32_t bits[3] = {Next32(p, end), Next32(p, end), Next32(p, end)};
    memcpy(&m.x, &bits[0], 4);
    memcpy(&m.y, &bits[1], 4);
    memcpy(&m.z, &bits[2], 4);
  } else {
    m.x = float(int8_t(Next(p, end))) / 4.0f;
    m.y = float(int8_t(Next(p, end))) / 4.0f;
  }
  uint8_t which = Next(p, end);
  Fields fields = {{UNIT_FIELD_HEALTH, 50}, {UNIT_FIELD_MAXHEALTH, 100}, {UNIT_FIELD_LEVEL, Next(p, end)}};
  Send({testupdate::Create(Guid(which), (step & 0x40) ? 4 : 3, m, fields)});
}

void Change(const uint8_t*& p, const uint8_t* end) {
  uint8_t which = Next(p, end);
  uint32_t field = kFields[Next(p, end) % (sizeof(kFields) / sizeof(kFields[0]))];
  Send({Values(Guid(which), {{field, Next32(p, end)}})});
}

void Pointer(CSimpleTop* top, uint8_t step, const uint8_t*& p, const uint8_t* end) {
  EVENT_DATA_MOUSE e = {};
  e.x = Next(p, end) / 255.0f;
  e.y = Next(p, end) / 255.0f;
  top->OnMouseMove(&e);
  if (!(step & 0x80)) return;
  e.button = (step & 0x40) ? 4 : 1;
  e.buttonState = e.button;
  top->OnMouseDown(&e);
  e.buttonState = 0;
  top->OnMouseUp(&e);
}

// The world frame's pass: every unit seen last frame gets its plate placed.
void PlatePass(CSimpleTop* top, float elapsed) {
  for (uint32_t i = 0; i < kUnits; ++i) {
    CGObject_C* object = ClntObjMgrFindObject(kFirstUnit + i);
    if (!object || !object->IsA(TYPEMASK_UNIT)) continue;
    auto* unit = static_cast<CGUnit_C*>(object);
    unit->m_unitStateFlags |= 0x20;
    unit->UpdateNamePlate();
  }
  UnitLayoutNamePlates();
  top->Update(elapsed);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& dir = FuzzStartInterface("NamePlateFuzz");
  FuzzInstallFont(dir, "DejaVuSans.ttf", "Fonts/F.ttf");
  GxuFontInitialize();
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  FrameScript_ExecuteText("NAMEPLATE_FONT = 'Fonts\\\\F.ttf'", "fuzz");
  FrameWidgets_Install();
  // Players are made only of a race the table knows.
  KdbcWriter races(ChrRacesRec::kColumnKinds);
  FuzzTableRow(races, {{0, int32_t(TEST_PLAYER_RACE)}, {2, 2}, {4, TEST_PLAYER_DISPLAY}, {5, TEST_PLAYER_DISPLAY}});
  FuzzTableLoad(&g_chrRacesDB, races);
  objfuzz::StartMirror();
  // The units' field reactions, as in the world: a health loss flashes the plate.
  UnitRegisterFieldHandlers();
  UnitRegisterPetCVars();
  // The reactions of the faction templates the units' changes name: 1 and 2 enemies
  // of each other, 3 neutral, 4 of a faction with reputation (by the standing).
  KdbcWriter templates(FactionTemplateRec::kColumnKinds);
  FuzzTableRow(templates, {{0, 1}, {1, 10}, {2, 0x1}, {4, 0x2}});
  FuzzTableRow(templates, {{0, 2}, {1, 20}, {2, 0x2}, {4, 0x1}});
  FuzzTableRow(templates, {{0, 3}, {1, 30}, {2, 0x4}});
  FuzzTableRow(templates, {{0, 4}, {1, 40}, {2, 0x8}});
  FuzzTableLoad(&g_factionTemplateDB, templates);
  KdbcWriter factions(FactionRec::kColumnKinds);
  FuzzTableRow(factions, {{0, 40}, {1, 2}});
  FuzzTableLoad(&g_factionDB, factions);
  UNITCLIENTHOOKS units = {};
  units.reputationGetStanding = [](uint32_t) { return s_standing; };
  UnitClientSetHooks(&units);
  UNITOVERLAYHOOKS hooks = NamePlateTestOverlayHooks();
  NamePlatesInstall([] { return s_world; });
  hooks.cameraTarget = [] { return kPlayer; };
  // The screen point is the world point's x and y in hundreds of yards from the middle.
  hooks.worldToScreen = [](const NQuorrel::C3Vector& point, float* x, float* y) {
    *x = 0.5f + point.x / 100.0f;
    *y = 0.4f + point.y / 100.0f;
    return true;
  };
  UnitOverlaySetHooks(&hooks);
  atexit([] {
    objfuzz::StopMirror();
    UnitNamePlatesShutdown();
    FrameScript_SetEventNames(nullptr, 0);
    FrameScript_Destroy();
    // The pet plates' setting.
    CVar_Destroy();
    ConsoleCommandDestroy();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSimpleTop* top = new CSimpleTop;
  s_world = new CSimpleFrame(nullptr);
  s_world->SetAllPoints(top, true);
  s_standing = 0;
  UnitGlobalsSetFlagBit0(true);
  Move stand;
  Send({testupdate::Create(kPlayer, 4, stand,
                           {{UNIT_FIELD_HEALTH, 50}, {UNIT_FIELD_LEVEL, 10}, {UNIT_FIELD_FACTIONTEMPLATE, 1}}, 0x1)});
  const uint8_t* p = data;
  const uint8_t* end = data + size;
  while (p < end) {
    uint8_t step = Next(p, end);
    switch (step % 6) {
      case 0: Create(step, p, end); break;
      case 1: Change(p, end); break;
      case 2: s_standing = int32_t(Next32(p, end) % 8000u) - 4000; break;
      case 3: Pointer(top, step, p, end); break;
      case 4:
        UnitGlobalsSetFlagBit0(!(step & 0x08));
        UnitGlobalsSetFlagBit1(step & 0x10);
        UnitGlobalsSetFlagBit2(step & 0x20);
        UnitSetNamePlatesMouseDisabled(step & 0x40);
        break;
      default: GameUISetTarget(Guid(Next(p, end)), false); break;
    }
    PlatePass(top, 0.05f * (step >> 3));
  }
  GameUITargetReset();
  ClntObjMgrFreeAllObjects();
  ClntObjMgrRegisterHandlers();
  UnitNamePlatesShutdown();
  delete s_world;
  s_world = nullptr;
  delete top;
  SimpleFrameRegistry_Destroy();
  UnitGlobalsSetFlagBit1(false);
  UnitGlobalsSetFlagBit2(false);
  return 0;
}
