// Writes the combat-log message fuzzer's seeds: periodic ticks of every kind, the
// enchantment lines with their item record, kills, resists, dispels and experience,
// and the spell logs with held and delayed misses, in the harness's input form.
#include <string>

#include "CombatLogMessageFuzzInput.h"
#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

// Positions in combatlogfuzz::kUnits, not GUIDs: selector 1 stands for 0xF130000000000100. The
// header has GUID constants with these same names, so a using directive for combatlogfuzz would
// make them ambiguous here.
const uint8_t kPlayer = 0, kCreature = 1, kPet = 2;

// The length counts the body alone and has 16 bits: a body above 65535 bytes would wrap it, and
// the records after it would be read from the wrong place.
Bytes Record(uint32_t kind, uint8_t first, uint8_t second, const Bytes& body) {
  Bytes o;
  o.u8(uint8_t(kind)).u8(first).u8(second).u16(uint16_t(body.b.size())).add(body);
  return o;
}

// An opcode that kOpcodes does not list gets index 0 and would be written as a 588 message without
// any error, so a new opcode has to go into the header first.
Bytes Message(uint16_t opcode, uint8_t first, uint8_t second, const Bytes& body) {
  return Record(combatlogfuzz::OpcodeIndex(opcode), first, second, body);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  const uint32_t kSpell = 133, kItem = 25;
  // Twelve 32-bit words, a 48-byte body. The two GUIDs in front are left out, as the record's
  // selectors name them.
  Bytes periodic = Bytes().u32(kSpell).u32(4);
  periodic.u32(3).u32(12).u32(2).u32(0).u32(8).u32(9).u32(24).u32(0).u32(30).u32(5);
  // Both 469 messages name item 25 before the item record step carries the same id, so they are
  // read while that record is still to come. The second uses unit selector 4, the zero GUID.
  Bytes log = Bytes()
                  .add(Message(588, kCreature, kPlayer, periodic))
                  .add(Message(469, kPlayer, kPlayer, Bytes().u32(kItem).u32(40).u8(1)))
                  .add(Message(469, kPlayer, 4, Bytes().u32(kItem).u32(40).u8(0)))
                  .add(Record(combatlogfuzz::STEP_ITEM_RECORD, 0, 0, Bytes().u32(kItem)))
                  .add(Message(499, kPet, kCreature, {}))
                  .add(Message(606, kPlayer, kCreature, Bytes().u32(kSpell).u8(1).f32(0.5f).f32(0.25f)))
                  .add(Message(608, kPlayer, kCreature, Bytes().u32(kSpell).u32(kSpell + 1)))
                  .add(Message(468, kCreature, kPlayer, Bytes().u32(kSpell).f32(1).f32(2).u32(0).u32(0)))
                  .add(Message(462, kCreature, 0, Bytes().u32(30).u8(0).u32(20)))
                  .add(Record(combatlogfuzz::STEP_DEATH, kCreature, 0, {}))
                  .add(Message(462, kPlayer, 0, Bytes().u32(10).u8(1)));
  // Selectors cover just the GUIDs in front. Those inside a body are written out in full, such as
  // 0xF130000000000100 and 7 in the 585 message. The flush step comes right after that message,
  // before another log is added.
  Bytes spells =
      Bytes()
          .add(Message(585, kPlayer, 0,
                       Bytes()
                           .u32(kSpell)
                           .u8(1)
                           .u8(1)
                           .u32(2)
                           .u64(0xF130000000000100ull)
                           .u8(2)
                           .u32(0)
                           .f32(1)
                           .f32(2)
                           .u64(7)
                           .u8(5)
                           .u32(250)
                           .f32(1)
                           .f32(2)))
          .add(Record(combatlogfuzz::STEP_FLUSH, 0, 0, {}))
          .add(Message(
              586, kPlayer, 0,
              Bytes().u32(kSpell).u32(3).u32(30).u32(1).u64(7).u32(5).u32(0).u32(10).u32(1).u64(7).u32(4).u32(28).u32(
                  2)))
          .add(Message(587, kPlayer, kCreature, Bytes().u32(1024).u32(kSpell).u32(10).u32(20).u8(1)))
          .add(Message(589, kPlayer, kCreature, Bytes().u32(3).u32(2)))
          .add(Message(
              590, kCreature, kPlayer,
              Bytes().u32(kSpell).u32(12).u8(2).u32(3).u8(0).u8(1).u32(4).u32(0x7).u8(1).f32(1).f32(2).f32(3).f32(4)))
          .add(Message(609, kPlayer, kCreature, Bytes().u32(kSpell).u8(1)))
          .add(Message(633, kCreature, 0, Bytes().u32(2).u32(kSpell).u32(kSpell + 1)));
  // A failed first write skips the second. Exit code 1 means a seed was not written, 2 that no
  // folder was available.
  bool ok = WriteSeed(dir, "log", log) && WriteSeed(dir, "spells", spells);
  return ok ? 0 : 1;
}
