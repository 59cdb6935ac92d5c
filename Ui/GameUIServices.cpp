/*
 * Holds the function tables through which the interface reaches the world, the network and sound.
 * Each setter replaces its whole table, so entries left null in a new one do not fall back to the
 * former ones.
 */
#include "GameUIServices.h"

#include "ClientServices/ClientServices.h"
#include "Sound/SoundInterface.h"

namespace {

GAMEUIWORLDFUNCS s_world = {};

const GAMEUINETFUNCS s_servicesNet = {ClientServices_SendMessage, ClientServices_SetMessageHandler,
                                      ClientServices_ClearMessageHandler};
GAMEUINETFUNCS s_net = s_servicesNet;

const GAMEUISOUNDFUNCS s_gameSound = {SoundInterfacePlayUISound, SoundInterfaceSuppressUISounds,
                                      SoundInterfaceAllowUISounds};
GAMEUISOUNDFUNCS s_sound = s_gameSound;

}  // namespace

// Null empties this table, whereas for network and sound it brings back the client's own
// functions.
void GameUISetWorldFuncs(const GAMEUIWORLDFUNCS* funcs) { s_world = funcs ? *funcs : GAMEUIWORLDFUNCS{}; }

// A reference to the live table; its entries can be null and need a test before the call.
const GAMEUIWORLDFUNCS& GameUIWorld() { return s_world; }

void GameUIStep(const char* name) {
  if (s_world.step) s_world.step(name);
}

void GameUISetNetFuncs(const GAMEUINETFUNCS* funcs) { s_net = funcs ? *funcs : s_servicesNet; }

// Returns 0 when no send function is installed.
int32_t GameUISend(CDataStore* msg) { return s_net.send ? s_net.send(msg) : 0; }

void GameUISetMessageHandler(NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param) {
  if (s_net.setHandler) s_net.setHandler(msgId, handler, param);
}

void GameUIClearMessageHandler(NETMESSAGE msgId) {
  if (s_net.clearHandler) s_net.clearHandler(msgId);
}

void GameUISetSoundFuncs(const GAMEUISOUNDFUNCS* funcs) { s_sound = funcs ? *funcs : s_gameSound; }

const GAMEUISOUNDFUNCS& GameUISound() { return s_sound; }
