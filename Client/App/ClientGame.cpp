#include "ClientGame.h"

#include "Base/EngineInit.h"
#include "ClientStandIns.h"
#include "ConsoleCommand.h"
#include "Evt/EvtApi.h"
#include "SErr.h"

int32_t ClientOnInitialize(const void* data, void* param) {
  BRASK_ASSERT(EventIsContextInteractive());
  EngineContextInitialize();
  ConsoleInitialize();
  ClientInitializeGame();
  // A missing script is reported by "run" on the console; start-up goes on.
  ConsoleCommandExecute("run autoexec.ktf", true);
  return 1;
}

int32_t ClientOnDestroy(const void* data, void* param) {
  BRASK_ASSERT(EventIsContextInteractive());
  ClientDestroyGame();
  ConsoleDestroy();
  EngineContextDestroy();
  return 1;
}

void ClientInitializeGame() { SoundInterfaceInitialize(); }

void ClientDestroyGame() { SoundInterfaceShutdown(); }
