// Writes the spell message fuzzer's seeds: the player's cast from start to result,
// another caster's cast with a delay, a failure and channels, in the harness's
// input form, made with the tests' writer.
#include <string>

#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "SpellMessageFuzzInput.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

// One record of the harness's form. The body must not hold the caster's GUID, since the harness
// puts it in front for the opcodes CasterGuids lists. An opcode missing from kOpcodes gets index 0
// and so turns into a 302 record. Input(480, 0, u32 200) gives index 11, caster 0, length 4 and
// the word.
Bytes Input(uint16_t opcode, uint8_t caster, const Bytes& body) {
  Bytes o;
  o.u8(spellfuzz::OpcodeIndex(opcode)).u8(caster).u16(uint16_t(body.b.size())).add(body);
  return o;
}

// A target block naming the creature, one with every field.
Bytes UnitTarget() { return Bytes().u16(0x2).u64(spellfuzz::kCreature); }
// The mask is 0x2072, followed by two GUIDs, six floats and 128 bytes of text, "Sample" and 122
// zeros.
Bytes FullTarget() {
  Bytes b;
  b.u16(0x2000 | 0x40 | 0x20 | 0x10 | 0x2).u64(spellfuzz::kCreature).u64(5);
  b.f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);
  std::string text = "Sample";
  text.resize(128, '\0');
  return b.raw(text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  // Caster 0 is kPlayer. The bodies of 303 and 304 start at the spell because two GUIDs go in
  // front later.
  Bytes own = Bytes()
                  .add(Input(303, 0, Bytes().u32(133).u16(0).u32(1500).add(UnitTarget())))
                  .add(Input(480, 0, Bytes().u32(200)))
                  .add(Input(304, 0, Bytes().u32(133).u16(0).u8(1).u64(spellfuzz::kCreature).u8(0).add(UnitTarget())))
                  .add(Input(302, 0, Bytes().u32(133).u8(0)))
                  .add(Input(302, 0, Bytes().u32(133).u8(2).u8(46).u32(7)));
  // Caster 1 is kCreature. Its 303 has 0x20 in the u16 and two more words after the target, where
  // the player's has 0 and none.
  Bytes other = Bytes()
                    .add(Input(303, 1, Bytes().u32(134).u16(0x20).u32(2000).add(FullTarget()).u32(5).u32(21)))
                    .add(Input(304, 1,
                               Bytes()
                                   .u32(134)
                                   .u16(0x801)
                                   .u8(1)
                                   .u64(spellfuzz::kPlayer)
                                   .u8(1)
                                   .u8(2)
                                   .u64(spellfuzz::kCreature)
                                   .add(UnitTarget())))
                    .add(Input(305, 1, Bytes().u32(134).u8(31)))
                    .add(Input(497, 1, Bytes().u32(1)))
                    .add(Input(494, 1, Bytes().u64(spellfuzz::kPlayer)));
  // 311 and 312 get no GUID in front.
  Bytes channels = Bytes()
                       .add(Input(311, 0, Bytes().u32(135).u32(3000)))
                       .add(Input(312, 0, Bytes().u32(1200)))
                       .add(Input(311, 0, Bytes().u32(135).u32(0)));
  // The first failed write skips the seeds after it and gives exit code 1.
  bool ok = WriteSeed(dir, "own", own) && WriteSeed(dir, "other", other) && WriteSeed(dir, "channels", channels);
  return ok ? 0 : 1;
}
