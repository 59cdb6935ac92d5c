// Writes the player message fuzzer's seeds: the small messages with whole bodies,
// the module's own messages, timers and item times, and changes of the player's
// money, skills and rest state, in the harness's input form.
#include <string>

#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

Bytes Record(uint16_t selector, const Bytes& body) {
  Bytes o;
  o.u16(selector).u16(uint16_t(body.b.size())).add(body);
  return o;
}

// A change of one of the player's words (absolute word index).
Bytes Field(uint16_t word, uint32_t value) { return Record(0xFFFF, Bytes().u16(word).u32(value)); }

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  Bytes levelUp;
  levelUp.u32(10).u32(20);
  for (uint32_t i = 0; i < 10; ++i) levelUp.u32(i);
  Bytes dispatch = Bytes()
                       .add(Record(27, Bytes().u32(0x5).u32(0x80000)))
                       .add(Record(35, Bytes().u8(1)))
                       .add(Record(272, Bytes().u8(1).u32(12).u64(0x100).u64(0x200).u8(4)))
                       .add(Record(273, Bytes().u64(0x42)))
                       .add(Record(339, Bytes().f32(1).f32(2).f32(3).u32(0).u32(12)))
                       .add(Record(342, Bytes().u64(0xF130000000000200ull).u32(12)))
                       .add(Record(440, Bytes().u32(1)))
                       .add(Record(466, levelUp))
                       .add(Record(502, Bytes().u32(12).u32(50)))
                       .add(Record(505, Bytes().u32(1).u32(100).u32(42).u64(0x77)))
                       .add(Record(516, Bytes().u32(2)))
                       .add(Record(528, Bytes().u32(6).raw("help\0", 5).u8(2)))
                       .add(Record(534, Bytes().u32(9)))
                       .add(Record(537, Bytes().u32(1)))
                       .add(Record(628, Bytes().u64(0x77).u8(3)));
  Bytes module = Bytes()
                     .add(Record(293, Bytes().u8(3).u32(0x10)))
                     .add(Record(345, Bytes().u64(0x77).u8(1)))
                     .add(Record(275, Bytes().u64(0x77)))
                     .add(Record(332, {}))
                     .add(Record(592, {}))
                     .add(Record(471, Bytes().u32(1).u32(30).u32(60).u32(0xFFFFFFFF).u8(0).u32(0)))
                     .add(Record(472, Bytes().u32(1).u8(1)))
                     .add(Record(473, Bytes().u32(1)))
                     .add(Record(488, Bytes().u64(0x300).u32(2592000)))
                     .add(Record(489, Bytes().u64(0x300).u32(7).u32(60)));
  // The player block starts after the 6 object words and the 158 unit words.
  const uint16_t kPlayerWord = 6 + 158;
  Bytes fields = Bytes()
                     .add(Field(kPlayerWord + 2568 / 4, 50))
                     .add(Field(kPlayerWord + 628 / 4 + 1, 5 | 10u << 16))
                     .add(Field(kPlayerWord + 28 / 4, 0x01000010))
                     .add(Field(kPlayerWord + 48 / 4 + 30, 0x300))
                     .add(Field(6 + 132, 0x00050000));
  bool ok =
      WriteSeed(dir, "dispatch", dispatch) && WriteSeed(dir, "module", module) && WriteSeed(dir, "fields", fields);
  return ok ? 0 : 1;
}
