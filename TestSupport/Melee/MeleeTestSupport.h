// The melee tests' world: a real object manager fed by update blocks, an
// interpreter with the game-event table and an event recorder, and recorders of
// sent messages, unit sounds, timers and the melee code's sound and effect hooks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Net/NetClient.h"
#include "ScriptEventRecorder.h"
#include "UpdateBuilder.h"

class CGUnit_C;
class CGPlayer_C;

namespace meleetest {

const uint64_t kPlayer = 0x0000000000000007ull;
const uint64_t kBoar = 0xF130000000000200ull;
const uint64_t kWolf = 0xF130000000000300ull;
// UNIT_FIELD_FLAGS of a unit a player controls.
const uint32_t kPlayerControlled = 0x8;

// Records every named event: "NAME" or "NAME:arg1,arg2,...".
struct Timer {
  uint32_t delay;
  int32_t (*handler)(uint64_t);
  uint64_t guid;
};

class MeleeWorld : public ::testing::Test {
public:
  void SetUp() override;
  void TearDown() override;
  // A unit (typeId 3) or player (4) at (x, 0, 1) facing +x, alive with 100 health;
  // the active player is player-controlled.
  CGUnit_C* AddUnit(uint64_t guid, uint8_t typeId, float x, testupdate::Fields fields = {});
  CGPlayer_C* AddActivePlayer(testupdate::Fields fields = {});
  void Dispatch(const testupdate::Bytes& message);
  // The body of SMSG_ATTACKERSTATEUPDATE as the server writes it.
  static testupdate::Bytes Swing(uint32_t hitInfo, uint64_t attacker, uint64_t victim, int32_t damage, uint32_t state,
                                 uint32_t subCount = 1, int32_t blocked = 0, uint32_t specialValue = 0,
                                 uint32_t specialSpell = 0);
  // The opcodes sent, and the bytes of message n.
  std::vector<uint32_t> SentOpcodes() const;
  // Runs the timer with the lowest id; false when none is armed.
  bool FireFirstTimer();
  bool Run(const std::string& code);

  NetClient m_client;
  ScriptEventRecorder m_events;
  std::vector<std::vector<uint8_t>> m_sent;
  std::vector<std::vector<uint8_t>> m_uiSent;  // the game UI's own (selection)
  std::vector<std::string> m_calls;            // "sound GUID TYPE", hook calls
  std::map<uint32_t, Timer> m_timers;
  uint32_t m_nextTimer = 0;
  uint64_t m_uiTarget = 0;
};

}  // namespace meleetest
