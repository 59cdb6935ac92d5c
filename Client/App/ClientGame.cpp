#include "ClientGame.h"

#include "Base/EngineInit.h"
#include "Base/Status.h"
#include "ClientStandIns.h"
#include "ConsoleCommand.h"
#include "Evt/EvtApi.h"
#include "Os/OsTime.h"
#include "SErr.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "Sound/SoundInterface.h"
#include "Services/ScreenInit/ScrnInit.h"

namespace {

uint32_t s_cacheTimerId = 0;

// Every 250 ms: pooled device textures unused for 30 s go, and what the loaders
// reported becomes system messages.
int32_t CacheUpdateHandler(const EVENT_DATA_TIMER* data, uintptr_t param) {
  CStatus status;
  TextureGxCacheAge(OsGetTickCount());
  SysMsgAddStatus(status, SYSMSG_CAT_GENERAL);
  s_cacheTimerId = EventAddTimer(250, CacheUpdateHandler, 0);
  return 1;
}

void CacheUpdateStart() { s_cacheTimerId = EventAddTimer(250, CacheUpdateHandler, 0); }

void CacheUpdateStop() {
  if (s_cacheTimerId)
    EventKillTimer(s_cacheTimerId, reinterpret_cast<const void*>(CacheUpdateHandler), "CacheUpdateHandler");
  s_cacheTimerId = 0;
}

}  // namespace

int32_t ClientOnInitialize(const void* data, void* param) {
  BRASK_ASSERT(EventIsContextInteractive());
  EngineContextInitialize();
  ScrnInitialize(nullptr);
  ConsoleInitialize();
  AsyncFileReadInitialize();
  TextureInitialize();
  CacheUpdateStart();
  ClientInitializeGame();
  // A missing script is reported by "run" on the console; start-up goes on.
  ConsoleCommandExecute("run autoexec.ktf", true);
  return 1;
}

int32_t ClientOnDestroy(const void* data, void* param) {
  BRASK_ASSERT(EventIsContextInteractive());
  ClientDestroyGame();
  CacheUpdateStop();
  AsyncFileReadWaitAll();
  AsyncFileReadDestroy();
  TextureDestroy();
  ConsoleDestroy();
  ScrnDestroy();
  EngineContextDestroy();
  return 1;
}

void ClientInitializeGame() {
  SysMsgInitialize();
  SoundInterfaceInitialize();
}

void ClientDestroyGame() {
  SoundInterfaceShutdown();
  SysMsgDestroy();
}
