// The game's start brings its modules up after those they work through, its
// teardown takes them down before them, and the shell's loop keeps a cache timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientAppTestEnv.h"
#include "ClientArchives.h"
#include "ClientGame.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "FrameScript.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/GxuLight.h"
#include "Os/OsProp.h"
#include "Os/OsTime.h"
#include "SFile.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "StepDouble.h"
#include "World.h"
#include "WorldVideoOptions.h"

namespace {

std::vector<std::string> s_steps;
void Record(const char* step) { s_steps.push_back(step); }
const STEPDOUBLE kRecorder = {Record};

// Where a step was seen, or -1.
int Seen(const std::string& step) {
  for (size_t i = 0; i < s_steps.size(); ++i)
    if (s_steps[i] == step) return int(i);
  return -1;
}

// A module and what it starts and ends with (null: not ended by the game's teardown).
struct Module {
  const char* start;
  const char* stop;
};
const Module kSysMsg = {"SysMsgInitialize", "SysMsgDestroy"};
const Module kErrors = {"ErrorDisplayInitialize", "ErrorDisplayDestroy"};
const Module kTables = {"ClientDBInitialize", "ClientDBShutdown"};
const Module kSound = {"SoundInterfaceInitialize", "SoundInterfaceShutdown"};
const Module kScript = {"FrameScript_Initialize", "FrameScript_Destroy"};
const Module kFrameXml = {"FrameXMLRegisterBuiltins", "FrameXMLDestroy"};
const Module kGameFrames = {"RegisterGameFrameTypes", nullptr};
const Module kGlueEvents = {"GlueScriptEventsInitialize", nullptr};
const Module kServices = {"ClientServicesInitialize", nullptr};
const Module kCacheHandlers = {"DBCache_RegisterHandlers", "DBCache_UnregisterHandlers"};
const Module kGlue = {"GlueMgrInitialize", "GlueMgrDestroy"};
const Module kLoginScreen = {"SetGlueScreen(login)", nullptr};
const Module kPoll = {"EventRegister(ClientPollNetwork)", nullptr};

// A module that works through another: it starts after it and, when the game's
// teardown ends both, ends before it.
struct Needs {
  Module module, needed;
  const char* why;
};
const Needs kNeeds[] = {
    {kErrors, kSysMsg, "the error display shows the system messages"},
    {kSound, kTables, "the sounds are defined by the client tables"},
    {kFrameXml, kScript, "the frame types live in the script interpreter"},
    {kGameFrames, kScript, "the game's frame types too"},
    {kGlueEvents, kScript, "the glue events are script events"},
    {kCacheHandlers, kServices, "the caches' handlers go onto the world connection"},
    {kGlue, kScript, "the glue screens are scripts"},
    {kGlue, kFrameXml, "and frames"},
    {kGlue, kGameFrames, "of the game's types"},
    {kGlue, kGlueEvents, "that receive the glue events"},
    {kGlue, kTables, "and read the client tables"},
    {kGlue, kServices, "the glue manager reports through the client services"},
    {kLoginScreen, kGlue, "the glue manager shows the screen"},
    {kPoll, kServices, "the poll applies the services' network events"},
};

TEST(ClientGame, StartAndTeardownBringModulesUpAndDownInTheirDependencyOrder) {
  AppTestRoot();
  ConsoleCommandInitialize();
  CVar_Initialize("GameTest.ktf");
  // Every client table loads from the installation's archive.
  char baseDir[1024] = {};
  SFileGetBaseDir(baseDir, sizeof(baseDir));
  ASSERT_TRUE(SFileSetBaseDir((AppTestMakeInstallation("game-start") + "/").c_str()));
  ASSERT_TRUE(ClientOpenArchives());
  // The world starts with the device's video options and makes its textures on it.
  GxDevSetFactory(GxDeviceRecordingCreate);
  ASSERT_TRUE(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  WorldRegisterVideoOptions();
  StepDoubleSet(&kRecorder);
  ClientInitializeGame();
  EXPECT_TRUE(g_mapDB.IsLoaded());
  EXPECT_GT(g_chrRacesDB.GetNumRecords(), 0);
  // The world's light management replaced the default one and keeps its own buckets.
  EXPECT_FLOAT_EQ(GxuLightGetBucketSize(), 33.33f);
  EXPECT_NE(ClientServices_GetCurrentConnection(), nullptr);
  EXPECT_NE(FrameScript_GetContext(), nullptr);
  for (const Needs& need : kNeeds) {
    int module = Seen(need.module.start), needed = Seen(need.needed.start);
    EXPECT_GE(needed, 0) << need.needed.start;
    EXPECT_GT(module, needed) << need.module.start << " after " << need.needed.start << ": " << need.why;
  }
  s_steps.clear();
  ClientDestroyGame();
  for (const Needs& need : kNeeds) {
    if (!need.module.stop || !need.needed.stop) continue;
    int module = Seen(need.module.stop), needed = Seen(need.needed.stop);
    EXPECT_GE(module, 0) << need.module.stop;
    EXPECT_GT(needed, module) << need.module.stop << " before " << need.needed.stop << ": " << need.why;
  }
  // The shell's own teardown ends the client services (and their network threads) later.
  EXPECT_NE(ClientServices_GetCurrentConnection(), nullptr);
  ClientServices_Destroy();
  StepDoubleSet(nullptr);
  CWorld::Destroy();
  GxDevDestroy(g_theGxDevicePtr);
  ClientCloseArchives();
  SFileSetBaseDir(baseDir);
  CVar_Destroy();
  ConsoleCommandDestroy();
}

// What the context's handlers saw of the cache timer.
struct CacheSeen {
  uint32_t start = 0, last = 0, due = 0;
  bool firstPending = false, missing = false, rearmed = false, lastGoneAtEnd = false, ended = false;
} s_cache;

int32_t StartCache(const void*, void*) {
  ClientCacheUpdateStart();
  s_cache.start = OsGetTickCount();
  s_cache.last = ClientCacheTimerId();
  s_cache.firstPending = s_cache.last != 0 && EventGetTimerRemaining(s_cache.last) > 0.0f;
  return 1;
}
// Timers run before the idle event of a turn, so at every idle the timer that fired
// has armed its successor. One may fall due between the turn's timers and its idle
// (a slow run): it is run before the next idle, so only the same timer still not
// pending there is missing.
int32_t WatchCache(const void*, void*) {
  uint32_t id = ClientCacheTimerId();
  float remaining = id ? EventGetTimerRemaining(id) : 0.0f;
  if (!id || (remaining <= 0.0f && id == s_cache.due)) s_cache.missing = true;
  s_cache.due = remaining <= 0.0f ? id : 0;
  if (OsGetTickCount() - s_cache.start > 300 && remaining > 0.0f) s_cache.rearmed = true;
  s_cache.last = id;
  return 1;
}
int32_t StopCache(const void*, void*) {
  ClientCacheUpdateStop();
  s_cache.lastGoneAtEnd = ClientCacheTimerId() == 0 && EventGetTimerRemaining(s_cache.last) == 0.0f;
  s_cache.ended = true;
  return 1;
}
int32_t RegisterWatch(const void* data, void* param) {
  EventRegister(EVENT_ID_IDLE, WatchCache);
  return StartCache(data, param);
}

TEST(ClientGame, OneCacheTimerIsPendingFromStartUntilTeardown) {
  static bool s_props = (PropInitialize(), true);
  (void)s_props;
  AppTestRoot();
  GxDevSetFactory(GxDeviceRecordingCreate);
  CGxDeviceRecording* device = static_cast<CGxDeviceRecording*>(GxDevCreate(GxApi_OpenGl, nullptr, CGxFormat()));
  ASSERT_TRUE(device);
  TextureInitialize();
  SysMsgInitialize();
  IEvtSchedulerInitialize(1, 0);
  EvtSchedulerThreadBegin();
  HEVENTCONTEXT context = EvtContextCreate(1, RegisterWatch, StopCache, 10, 0);
  ASSERT_TRUE(context);
  // Past a few firings of the 250 ms timer.
  uint32_t until = OsGetTickCount() + 800;
  while (int32_t(until - OsGetTickCount()) > 0) EvtSchedulerThreadStep(1);
  EXPECT_TRUE(s_cache.firstPending);
  EXPECT_FALSE(s_cache.missing);
  EXPECT_TRUE(s_cache.rearmed);
  EventPostClose(context);
  for (int i = 0; i < 10 && !s_cache.ended; ++i) EvtSchedulerThreadStep(0);
  EXPECT_TRUE(s_cache.ended);
  EXPECT_TRUE(s_cache.lastGoneAtEnd);
  EXPECT_EQ(ClientCacheTimerId(), 0u);
  IEvtSchedulerShutdown();
  while (EvtSchedulerThreadStep(0)) {
  }
  EvtSchedulerThreadEnd();
  IEvtSchedulerDestroy();
  SysMsgDestroy();
  TextureDestroy();
  GxDevDestroy(g_theGxDevicePtr);
}

}  // namespace
