// The game's start and teardown run their steps in order; the modules not in this
// build are only named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientAppTestEnv.h"
#include "ClientGame.h"
#include "ClientWorld.h"
#include "ConsoleCommand.h"
#include "ConsoleVar.h"

namespace {

std::vector<std::string> s_steps;
void Record(const char* step) { s_steps.push_back(step); }

TEST(ClientGame, StartAndTeardownRunInOrder) {
  AppTestRoot();
  ConsoleCommandInitialize();
  CVar_Initialize("GameTest.ktf");
  ClientWorldSetStepHook(Record);
  ClientInitializeGame();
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
  ClientWorldSetStepHook(nullptr);
  CVar_Destroy();
  ConsoleCommandDestroy();
}

}  // namespace
