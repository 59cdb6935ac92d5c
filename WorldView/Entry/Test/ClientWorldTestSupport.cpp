#include "ClientWorldTestSupport.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "ClientObjectPlayerJoins.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ClientWorldInternal.h"
#include "ClientWorldIoDouble.h"
#include "ClntMovement.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBCacheNet.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "LoadingScreen.h"
#include "LoadingScreenDouble.h"
#include "Movement.h"
#include "PlayerClientHooks.h"
#include "SFile.h"
#include "ScriptEvents.h"
#include "Services/Texture/Texture.h"
#include "StepDouble.h"
#include "TestClientDB.h"
#include "WorldEntryDouble.h"

std::vector<std::string> g_steps;
std::vector<SentMessage> g_sent;
std::vector<ArmedTimer> g_timers;

namespace {

void RecordStep(const char* step) { g_steps.push_back(step); }
const STEPDOUBLE kRecorder = {RecordStep};

// A map loader that loads nothing stands in for the world, so entry needs no map files.
bool LoadMap(uint32_t) { return true; }

void NoPresent() {}

int32_t RecordSend(CDataStore* msg) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  msg->GetBufferParams(&data, &size, nullptr);
  g_sent.push_back({std::vector<uint8_t>(data, data + size)});
  return 1;
}

uint32_t RecordTimer(uint32_t delay, EVENTTIMERFUNC handler, uintptr_t param) {
  g_timers.push_back({delay, handler, param});
  return uint32_t(g_timers.size());
}

void LoadMaps() {
  if (g_mapDB.IsLoaded()) return;
  dbtest::KdbcWriter w(MapRec::kColumnKinds);
  w.GenericRow(0).GenericRow(1).GenericRow(530);
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_mapDB.LoadFrom(&file));
}

// The test server's characters are of race 1; a player is made only of a race
// with a display for its sex.
void LoadRaces() {
  if (g_chrRacesDB.IsLoaded()) return;
  dbtest::KdbcWriter w(ChrRacesRec::kColumnKinds);
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str("");
    else
      w.I32(c == 0 || c == 4 || c == 5 ? 1 : 0);
  }
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_chrRacesDB.LoadFrom(&file));
}

// The unit effects bind their twelve hard-coded effect rows at entry.
void LoadEffectNames() {
  if (g_spellVisualEffectNameDB.IsLoaded()) return;
  static const char* const kNames[] = {"HARDCODED Footstep Water Run Spray",
                                       "HARDCODED Footstep Water Walk Spray",
                                       "HARDCODED Breath Underwater",
                                       "HARDCODED Breath Cold",
                                       "HARDCODED Loot Art",
                                       "HARDCODED Unit Level Up",
                                       "HARDCODED Mount Poof",
                                       "HARDCODED Inebriated Bubbles",
                                       "HARDCODED PetLoyalty Up Base",
                                       "HARDCODED PetLoyalty Up Head",
                                       "HARDCODED PetLoyalty Down Base",
                                       "HARDCODED PetLoyalty Down Head"};
  dbtest::KdbcWriter w(SpellVisualEffectNameRec::kColumnKinds);
  int32_t id = 1;
  for (const char* name : kNames) w.Row().I32(id++).Str(name).Str("").I32(0).I32(0);
  dbtest::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(g_spellVisualEffectNameDB.LoadFrom(&file));
}

// The variables the world registers (the client services keep theirs across
// tests) go at the end of the program.
class VariablesEnvironment : public testing::Environment {
public:
  void TearDown() override { CVar_Destroy(); }
};

testing::Environment* const s_variables = testing::AddGlobalTestEnvironment(new VariablesEnvironment);

}  // namespace

void WorldTestBase::SetUp() {
  ConsoleTestBase::SetUp();
  LoadMaps();
  LoadRaces();
  LoadEffectNames();
  // The game interface comes up at entry: an installation without interface files,
  // the console's commands and the script interpreter with the game events.
  ASSERT_TRUE(SFileSetBaseDir((ConsoleTestInstallPath() + "/").c_str()));
  ConsoleCommandInitialize();
  // The loading screen draws on a recording device.
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDeviceRecording* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  ASSERT_TRUE(device);
  device->m_caps.m_numTmus = 2;
  device->m_caps.m_numStreams = 16;
  device->m_caps.m_colorFormat = 1;
  TextureInitialize();
  const LOADINGSCREENDOUBLE frames = {NoPresent};
  LoadingScreenDoubleSet(&frames);
  FrameScript_Initialize();
  ScriptEventNames();
  FrameScript_SetEventNames(g_scriptEventNames, NUM_SCRIPT_EVENTS);
  // The world's message handlers live on the client connection.
  ClientServices_Initialize(nullptr);
  // What the program installs for the modules world entry starts: the caches'
  // link to the connection and the mirror's answers to the movement code.
  const DBCACHEHOOKS caches = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                               ClientServices_ClearMessageHandler};
  DBCacheSetHooks(&caches);
  MovementSetHooks(ClntMovementHooks());
  // The player object's world entry (in-world state, loading screen) goes through the program's table.
  const PLAYERCLIENTHOOKS player = ClientPlayerClientHooks();
  PlayerClientSetHooks(&player);
  g_steps.clear();
  g_sent.clear();
  g_timers.clear();
  StepDoubleSet(&kRecorder);
  const CLIENTWORLDIODOUBLE io = {RecordSend, RecordTimer};
  ClientWorldIoDoubleSet(&io);
  WORLDENTRYDOUBLE world = {};
  world.loadMap = LoadMap;
  WorldEntryDoubleSet(&world);
}

void WorldTestBase::TearDown() {
  ClientLeaveWorld(false, false, false);
  StepDoubleSet(nullptr);
  ClientWorldIoDoubleSet(nullptr);
  WorldEntryDoubleSet(nullptr);
  MovementSetHooks(nullptr);
  PlayerClientSetHooks(nullptr);
  DBCacheSetHooks(nullptr);
  ClientServices_Destroy();
  FrameScript_SetEventNames(nullptr, 0);
  FrameScript_Destroy();
  LoadingScreenDisable();
  LoadingScreenDoubleSet(nullptr);
  TextureDestroy();
  GxDevDestroy(g_theGxDevicePtr);
  ConsoleCommandDestroy();
  ConsoleTestBase::TearDown();
}

void WorldTestBase::RunTimers() {
  std::vector<ArmedTimer> due;
  due.swap(g_timers);
  EVENT_DATA_TIMER data = {};
  for (const ArmedTimer& timer : due) timer.handler(&data, timer.param);
}

void MakeMessage(CDataStore* msg, const std::vector<uint8_t>& body) {
  if (!body.empty()) msg->PutData(body.data(), uint32_t(body.size()));
  msg->Finalize();
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  PutU32(out, uint32_t(v));
  PutU32(out, uint32_t(v >> 32));
}

void PutF32(std::vector<uint8_t>& out, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  PutU32(out, bits);
}

uint32_t ReadU32(const std::vector<uint8_t>& in, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(in.at(at + i)) << (8 * i);
  return v;
}

float ReadF32(const std::vector<uint8_t>& in, size_t at) {
  uint32_t bits = ReadU32(in, at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

uint64_t ReadU64(const std::vector<uint8_t>& in, size_t at) {
  return uint64_t(ReadU32(in, at)) | uint64_t(ReadU32(in, at + 4)) << 32;
}
