// Shared fakes of the world tests: a Map table, a recorder of the world modules'
// steps, of the messages sent and of the timers armed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Evt/EvtApi.h"
#include "TestConsole.h"

class CDataStore;

struct SentMessage {
  std::vector<uint8_t> bytes;
};

struct ArmedTimer {
  uint32_t delay;
  EVENTTIMERFUNC handler;
  uintptr_t param;
};

extern std::vector<std::string> g_steps;
extern std::vector<SentMessage> g_sent;
extern std::vector<ArmedTimer> g_timers;

// Console captured, the Map table holding rows 0, 1 and 530, the console's
// commands, a recording device with textures (frames are not presented), the
// script interpreter with the game events, every recorder
// installed and empty; the world left again afterwards.
class WorldTestBase : public ConsoleTestBase {
protected:
  void SetUp() override;
  void TearDown() override;
  // Runs and forgets the armed timers, as the next turn would.
  void RunTimers();
};

// A store ready for reading, holding the bytes of the fields written by fill.
void MakeMessage(CDataStore* msg, const std::vector<uint8_t>& body);

// Little-endian field writers for message bodies.
void PutU32(std::vector<uint8_t>& out, uint32_t v);
void PutU64(std::vector<uint8_t>& out, uint64_t v);
void PutF32(std::vector<uint8_t>& out, float v);
uint32_t ReadU32(const std::vector<uint8_t>& in, size_t at);
float ReadF32(const std::vector<uint8_t>& in, size_t at);
uint64_t ReadU64(const std::vector<uint8_t>& in, size_t at);
