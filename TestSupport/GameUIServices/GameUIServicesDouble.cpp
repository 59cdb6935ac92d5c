/*
 * Sends each call to the game UI's network and sound functions either to the program's own version
 * or to a callback a test has set. Each __wrap_ function checks its group's flag on every call:
 * while it is false the arguments go on to __real_, otherwise to the table's entry if there is
 * one. Network and sound have a table and a flag each, so a test can replace one and keep the
 * other real. Both are static and stay set from one test to the next until the setter is called
 * again.
 */
#include "GameUIServicesDouble.h"

namespace {

// The flag is kept beside the table because a table of null entries is a valid setting: it
// silences the calls, while no table at all lets them through.
GAMEUINETDOUBLE s_net = {};
bool s_netSet = false;
GAMEUISOUNDDOUBLE s_sound = {};
bool s_soundSet = false;

}  // namespace

// The copy means the caller's struct may be a local, but whatever its functions point at must live
// until the table is replaced.
void GameUINetDoubleSet(const GAMEUINETDOUBLE* net) {
  s_net = net ? *net : GAMEUINETDOUBLE{};
  s_netSet = net != nullptr;
}

void GameUISoundDoubleSet(const GAMEUISOUNDDOUBLE* sound) {
  s_sound = sound ? *sound : GAMEUISOUNDDOUBLE{};
  s_soundSet = sound != nullptr;
}

// The linker's names of the wrapped functions (see CMakeLists.txt); __real_ is the
// program's own.
extern "C" {

// These are mangled names, so the parameter types are part of them: changing a wrapped function's
// signature changes its symbol, and the __real_ and __wrap_ names here must change with it.
int32_t __real__Z10GameUISendP10CDataStore(CDataStore* msg);
void __real__Z23GameUISetMessageHandler10NETMESSAGEPFiPvS_jP10CDataStoreES0_(NETMESSAGE msgId, MESSAGE_HANDLER handler,
                                                                             void* param);
void __real__Z25GameUIClearMessageHandler10NETMESSAGE(NETMESSAGE msgId);
bool __real__Z17GameUIPlayUISoundPKc(const char* name);
void __real__Z21GameUISuspendUISoundsv();
void __real__Z20GameUIResumeUISoundsv();
void __real__Z25GameUIPlayObjectItemSoundjm(uint32_t kind, uint64_t item);
void __real__Z19GameUIPlayItemSoundji(uint32_t kind, int32_t displayId);
bool __real__Z19GameUIPlaySoundByIdi(int32_t id);
bool __real__Z17GameUIPlay3DSoundiPKfif(int32_t id, const float* position, int32_t channel, float volume);
void __real__Z21GameUIPlayErrorSpeechjj(uint32_t sex, uint32_t kind);

int32_t __wrap__Z10GameUISendP10CDataStore(CDataStore* msg) {
  if (!s_netSet) return __real__Z10GameUISendP10CDataStore(msg);
  return s_net.send ? s_net.send(msg) : 0;
}

void __wrap__Z23GameUISetMessageHandler10NETMESSAGEPFiPvS_jP10CDataStoreES0_(NETMESSAGE msgId, MESSAGE_HANDLER handler,
                                                                             void* param) {
  if (!s_netSet)
    __real__Z23GameUISetMessageHandler10NETMESSAGEPFiPvS_jP10CDataStoreES0_(msgId, handler, param);
  else if (s_net.setHandler)
    s_net.setHandler(msgId, handler, param);
}

void __wrap__Z25GameUIClearMessageHandler10NETMESSAGE(NETMESSAGE msgId) {
  if (!s_netSet)
    __real__Z25GameUIClearMessageHandler10NETMESSAGE(msgId);
  else if (s_net.clearHandler)
    s_net.clearHandler(msgId);
}

bool __wrap__Z17GameUIPlayUISoundPKc(const char* name) {
  if (!s_soundSet) return __real__Z17GameUIPlayUISoundPKc(name);
  // The && tests the entry before calling it, so a null entry gives false without a call through a
  // null pointer.
  return s_sound.playUISound && s_sound.playUISound(name);
}

void __wrap__Z21GameUISuspendUISoundsv() {
  if (!s_soundSet)
    __real__Z21GameUISuspendUISoundsv();
  else if (s_sound.suspendUISounds)
    s_sound.suspendUISounds();
}

void __wrap__Z20GameUIResumeUISoundsv() {
  if (!s_soundSet)
    __real__Z20GameUIResumeUISoundsv();
  else if (s_sound.resumeUISounds)
    s_sound.resumeUISounds();
}

void __wrap__Z25GameUIPlayObjectItemSoundjm(uint32_t kind, uint64_t item) {
  if (!s_soundSet)
    __real__Z25GameUIPlayObjectItemSoundjm(kind, item);
  else if (s_sound.playObjectItemSound)
    s_sound.playObjectItemSound(kind, item);
}

void __wrap__Z19GameUIPlayItemSoundji(uint32_t kind, int32_t displayId) {
  if (!s_soundSet)
    __real__Z19GameUIPlayItemSoundji(kind, displayId);
  else if (s_sound.playItemSound)
    s_sound.playItemSound(kind, displayId);
}

bool __wrap__Z19GameUIPlaySoundByIdi(int32_t id) {
  if (!s_soundSet) return __real__Z19GameUIPlaySoundByIdi(id);
  return s_sound.playSoundById && s_sound.playSoundById(id);
}

bool __wrap__Z17GameUIPlay3DSoundiPKfif(int32_t id, const float* position, int32_t channel, float volume) {
  if (!s_soundSet) return __real__Z17GameUIPlay3DSoundiPKfif(id, position, channel, volume);
  return s_sound.play3DSound && s_sound.play3DSound(id, position, channel, volume);
}

void __wrap__Z21GameUIPlayErrorSpeechjj(uint32_t sex, uint32_t kind) {
  if (!s_soundSet)
    __real__Z21GameUIPlayErrorSpeechjj(sex, kind);
  else if (s_sound.playErrorSpeech)
    s_sound.playErrorSpeech(sex, kind);
}

}  // extern "C"
