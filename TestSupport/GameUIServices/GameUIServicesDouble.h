// A link-time double of what the game UI calls below it: the network (GameUISend and
// the message handlers) and the interface sounds (GameUIPlayUISound ...). A test
// linking GameUIServicesDouble has those calls answered by the tables it sets (the
// linker wraps them). While a table is not set the real provider answers; a set
// table's null entry sends nothing (0), registers nothing or plays nothing (false).
#pragma once

#include <cstdint>

#include "Net/NetClient.h"

class CDataStore;

struct GAMEUINETDOUBLE {
  int32_t (*send)(CDataStore* msg);
  void (*setHandler)(NETMESSAGE msgId, MESSAGE_HANDLER handler, void* param);
  void (*clearHandler)(NETMESSAGE msgId);
};
// Copies the table; null puts the client services back.
void GameUINetDoubleSet(const GAMEUINETDOUBLE* net);

struct GAMEUISOUNDDOUBLE {
  bool (*playUISound)(const char* name);
  void (*suspendUISounds)();
  void (*resumeUISounds)();
  void (*playObjectItemSound)(uint32_t kind, uint64_t item);
  void (*playItemSound)(uint32_t kind, int32_t displayId);
  bool (*playSoundById)(int32_t id);
  bool (*play3DSound)(int32_t id, const float position[3], int32_t channel, float volume);
  void (*playErrorSpeech)(uint32_t sex, uint32_t kind);
};
// Copies the table; null puts the game sound layer back.
void GameUISoundDoubleSet(const GAMEUISOUNDDOUBLE* sound);
