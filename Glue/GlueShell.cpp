// What the glue manager asks of the shell when it enters the world. Its own object,
// so a test's double can take its place at link time.
#include "CGlueMgr.h"
#include "ClientWorld.h"
#include "LoadingScreen.h"
#include "Model/Render/ModelRender.h"
#include "Services/AsyncFileRead/AsyncFileRead.h"
#include "Services/Texture/Texture.h"

void GlueShellLoadingScreenEnable(int32_t mapId) { LoadingScreenEnable(mapId); }

bool GlueShellLoadingScreenIsShown() { return LoadingScreenIsShown(); }

void GlueShellLoadingScreenDisable() { LoadingScreenDisable(); }

bool GlueShellEnterWorld(uint32_t mapId, const float position[3]) { return ClientEnterWorld(mapId, position); }

bool GlueShellReadsPending() { return AsyncFileReadIsBusy(); }

void GlueShellFlushCaches() {
  ModelCacheFlush();
  TextureFlushHook();
  TextureGxCacheFlush();
}
