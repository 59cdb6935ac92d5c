// The game's start and teardown run their steps in order; the modules not in this
// build are only named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Steps.h"
#include "ClientAppTestEnv.h"
#include "ClientArchives.h"
#include "ClientGame.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"
#include "DBClient.h"
#include "Evt/EvtApi.h"
#include "Gx/CGxDevice/CGxDeviceRecording.h"
#include "Gx/GxApi/GxApi.h"
#include "Gx/GxuLight.h"
#include "Os/OsProp.h"
#include "Os/OsTime.h"
#include "SFile.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"

namespace {

std::vector<std::string> s_steps;
void Record(const char* step) { s_steps.push_back(step); }
const STEPHOOKS kRecorder = {Record};

TEST(ClientGame, StartAndTeardownRunInOrder) {
  AppTestRoot();
  ConsoleCommandInitialize();
  CVar_Initialize("GameTest.ktf");
  // Every client table loads from the installation's archive.
  char baseDir[1024] = {};
  SFileGetBaseDir(baseDir, sizeof(baseDir));
  ASSERT_TRUE(SFileSetBaseDir((AppTestMakeInstallation("game-start") + "/").c_str()));
  ASSERT_TRUE(ClientOpenArchives());
  StepSetHooks(&kRecorder);
  ClientInitializeGame();
  EXPECT_TRUE(g_mapDB.IsLoaded());
  EXPECT_FLOAT_EQ(GxuLightGetBucketSize(), 16.665f);
  EXPECT_GT(g_chrRacesDB.GetNumRecords(), 0);
  const std::vector<std::string> start = {"SysMsgInitialize",         "ErrorDisplayInitialize",
                                          "ClientRegisterCommands",   "ClientDBInitialize",
                                          "LoadingScreenInitialize",  "SoundInterfaceInitialize",
                                          "FrameScript_Initialize",   "FrameXMLRegisterBuiltins",
                                          "RegisterGameFrameTypes",   "GlueScriptEventsInitialize",
                                          "ScriptEventNames",         "CharacterComponentInitialize",
                                          "ClientServicesInitialize", "ZoneDebugInitialize",
                                          "DBCache_RegisterHandlers", "DBCacheInitialize",
                                          "WorldInitialize",          "GxuLightInitialize",
                                          "GxuLightSetBucketSize",    "GlueMgrInitialize",
                                          "SetGlueScreen(login)",     "InputControlInitialize",
                                          "CameraRegisterCVars",      "SpellVisualsInitialize",
                                          "NameFilterInitialize",     "EventRegister(ClientPollNetwork)"};
  EXPECT_EQ(s_steps, start);
  s_steps.clear();
  ClientDestroyGame();
  const std::vector<std::string> end = {"NameFilterDestroy",    "SpellVisualsShutdown", "CameraUnregisterCVars",
                                        "InputControlDestroy",  "GlueMgrDestroy",       "DBCache_UnregisterHandlers",
                                        "DBCacheDestroy",       "ZoneDebugShutdown",    "CharacterComponentDestroy",
                                        "FrameXMLDestroy",      "FrameScript_Destroy",  "SoundInterfaceShutdown",
                                        "LoadingScreenDestroy", "ErrorDisplayDestroy",  "ClientUnregisterCommands",
                                        "ClientDBShutdown",     "SysMsgDestroy"};
  EXPECT_EQ(s_steps, end);
  // The shell's own teardown ends the client services (and their network threads) later.
  ClientServices_Destroy();
  StepSetHooks(nullptr);
  ClientCloseArchives();
  SFileSetBaseDir(baseDir);
  CVar_Destroy();
  ConsoleCommandDestroy();
}

// What the context's handlers saw of the cache timer.
struct CacheSeen {
  uint32_t start = 0, last = 0;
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
// has armed its successor.
int32_t WatchCache(const void*, void*) {
  uint32_t id = ClientCacheTimerId();
  float remaining = id ? EventGetTimerRemaining(id) : 0.0f;
  if (remaining <= 0.0f) s_cache.missing = true;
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
