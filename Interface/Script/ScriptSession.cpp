// Logging out and quitting. Each request needs the world connection; without one
// (the interface is only loaded in the world) it does nothing.
#include "ClientServices/ClientServices.h"
#include "Evt/EvtApi.h"
#include "GameUIScriptRows.h"

// The connection sends nothing while a logout is pending or outside the world.
int Script_Logout(lua_State*) {
  if (ClientServices_IsInWorld()) ClientServices_RequestLogout(false);
  return 0;
}

int Script_Quit(lua_State*) {
  if (ClientServices_IsInWorld()) ClientServices_Quit();
  return 0;
}

int Script_ForceLogout(lua_State*) {
  if (ClientServices_IsInWorld()) ClientServices_ForceLogout();
  return 0;
}

int Script_CancelLogout(lua_State*) {
  if (ClientServices_IsInWorld()) ClientServices_CancelLogout();
  return 0;
}

int Script_ForceQuit(lua_State*) {
  if (EventGetCurrentContext()) EventPostCloseCurrent();
  return 0;
}
