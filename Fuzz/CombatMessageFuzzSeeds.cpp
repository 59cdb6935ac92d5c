// Writes the melee message fuzzer's seeds: an attack with swings both ways and the
// hit moments, the swing refusals, and environmental damage, in the harness's
// input form, made with the tests' writer.
#include <string>

#include "CombatMessageFuzzInput.h"
#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

const uint8_t kPlayer = 0, kCreature = 1;

Bytes Record(uint8_t kind, uint8_t first, uint8_t second, const Bytes& body) {
  Bytes o;
  o.u8(kind).u8(first).u8(second).u16(uint16_t(body.b.size())).add(body);
  return o;
}

Bytes Message(uint16_t opcode, uint8_t first, uint8_t second, const Bytes& body) {
  return Record(combatfuzz::OpcodeIndex(opcode), first, second, body);
}

Bytes Event(uint32_t index, uint8_t unit) { return Record(uint8_t(combatfuzz::kOpcodeCount + index), unit, 0, {}); }

// A swing's body: its hit flags, then (after the GUIDs) two sub-damages and the rest.
Bytes Swing(uint32_t hitInfo, int32_t damage, uint32_t state, int32_t blocked) {
  Bytes b;
  b.u32(hitInfo).u32(uint32_t(damage)).u8(2);
  b.u32(0).f32(float(damage)).u32(uint32_t(damage)).u32(0);
  b.u32(3).f32(1).u32(1).u32(1);
  b.u32(state).u32(0).u32(0).u32(0).u32(uint32_t(blocked));
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  Bytes fight = Bytes()
                    .add(Message(321, kPlayer, kCreature, {}))
                    .add(Message(328, kPlayer, kCreature, Swing(0x2, 7, 1, 0)))
                    .add(Message(328, kCreature, kPlayer, Swing(0xA, 4, 1, 0)))
                    .add(Event(3, kCreature))
                    .add(Event(0, kPlayer))
                    .add(Event(1, kCreature))
                    .add(Message(328, kCreature, kPlayer, Swing(0x201, 0, 3, 2)))
                    .add(Message(322, kPlayer, kCreature, Bytes().u32(1)));
  Bytes refusals = Bytes()
                       .add(Message(323, kPlayer, kCreature, {}))
                       .add(Message(324, kPlayer, kCreature, {}))
                       .add(Message(325, kPlayer, kCreature, {}))
                       .add(Message(326, kPlayer, kCreature, {}))
                       .add(Message(327, kPlayer, kCreature, {}));
  Bytes world = Bytes()
                    .add(Message(506, kPlayer, 0, Bytes().u8(2).u32(12)))
                    .add(Message(506, kCreature, 0, Bytes().u8(4).u32(3)))
                    .add(Event(5, kCreature))
                    .add(Event(6, kPlayer));
  bool ok = WriteSeed(dir, "fight", fight) && WriteSeed(dir, "refusals", refusals) && WriteSeed(dir, "world", world);
  return ok ? 0 : 1;
}
