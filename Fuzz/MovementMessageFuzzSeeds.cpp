// Writes the movement message fuzzer's seeds: the movement messages of a mover, a
// monster path in both point forms, forced states and a knock-back, in the
// harness's input form, made with the tests' writer.
#include <cstdio>
#include <string>

#include "FuzzSeedFolder.h"
#include "MovementMessageFuzzInput.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

// Builds one record as the harness takes it apart: selector, mover, u16 length, body. The body
// leaves out the GUID, which the harness puts in front itself. An opcode missing from kOpcodes
// would silently become index 0, that is 181.
Bytes Input(uint16_t opcode, uint8_t mover, const Bytes& body) {
  Bytes o;
  o.u8(movefuzz::OpcodeIndex(opcode)).u8(mover).u16(uint16_t(body.b.size())).add(body);
  return o;
}

// The z of 0.5 matches the height at which the harness creates its movers, just above its floor at
// 0.
Bytes Block(uint32_t flags, float x) {
  Move m;
  m.flags = flags;
  m.x = x;
  m.z = 0.5f;
  return m.Info();
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  // Mover 1 selects kCreature in kMovers; the forced messages below use 0, the player.
  Bytes walk = Bytes()
                   .add(Input(181, 1, Block(0x1, 0)))
                   .add(Input(218, 1, Block(0x1, 1)))
                   .add(Input(187, 1, Block(0x1, 2)))
                   .add(Input(183, 1, Block(0, 3)))
                   .add(Input(239, 1, Block(0, 3).f32(1).f32(0).f32(5).f32(7)));
  Bytes packed = Bytes().f32(0).f32(0).f32(0.5f).u32(1).u8(0).u32(0).u32(2000).u32(3);
  // The count of 3 covers one point as three floats and two packed into a u32 each.
  packed.f32(10).f32(0).f32(0.5f).u32(0x00000FFF).u32(0xFFFFFFFF);
  Bytes full = Bytes().f32(0).f32(0).f32(0.5f).u32(2).u8(2).f32(5).f32(5).f32(0).u32(0x200).u32(1000).u32(2);
  full.f32(3).f32(0).f32(0.5f).f32(6).f32(0).f32(0.5f);
  Bytes paths = Bytes().add(Input(221, 1, packed)).add(Input(221, 1, full));
  // An empty body still reaches the handler as the 8 GUID bytes, except that 237 gets no GUID.
  Bytes forced = Bytes()
                     .add(Input(226, 0, Bytes().f32(9)))
                     .add(Input(230, 0, Bytes()))
                     .add(Input(232, 0, Bytes()))
                     .add(Input(199, 0, Block(0, 20)))
                     .add(Input(237, 0, Bytes().f32(0).f32(1).f32(4).f32(6)));
  bool ok = WriteSeed(dir, "walk", walk) && WriteSeed(dir, "paths", paths) && WriteSeed(dir, "forced", forced);
  return ok ? 0 : 1;
}
