#include "ClientObjectHooks.h"

#include "ClientServices/ClientServices.h"
#include "GameUI.h"
#include "LoadingScreen.h"
#include "ObjectMgrClient.h"

void ClientActivePlayerCreated(uint64_t) {
  if (!ClntObjMgrGetCreateFlag()) GameUIEnterWorld();
  ClientServices_SetInWorld(1);
  LoadingScreenDisable();
}
