// The world of the tests that aim the active player's spells at the ground: the
// spell tests' world with the active player in it at a height, the game UI's view
// of the object manager, a sending that takes every message, and no cast under way
// when it starts or ends.
#pragma once

#include <cstdint>

#include "SpellMessageTestSupport.h"

namespace spelltest {

// The active player, a player of 10 health.
const uint64_t kAimingPlayer = 0x42;

class AimingWorld : public World {
public:
  void SetUp(float height);
  void TearDown();
};

}  // namespace spelltest
