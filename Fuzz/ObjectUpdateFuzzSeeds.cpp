// Writes the object-update fuzzer's seeds: whole messages of every block kind, in the
// harness's input form (selector, u16 length, body), made by the tests' writer.
#include <cstdio>
#include <string>

#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::Framed;
using objfuzz::WriteSeed;

// Exits with 2 when no seed folder is settled, 1 when a write fails and 0 otherwise.
int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  Move plain;
  Move moving;
  moving.flags = 0x1 | 0x10;
  Move full;
  full.flags = 0x1000000 | 0x100000 | 0x1000 | 0x2000000 | 0x200000 | 0x1;
  full.transport = 0x1234;
  full.splineTime = 1500;
  full.splineFlags = 0x70100;
  full.splinePoints = {0, 0, 0, 1, 1, 0, 2, 2, 0, 3, 3, 0};
  const uint64_t player = 7, unit = 0xF130000000000100ull, classP = 0x6000000000000042ull;
  Bytes create = Update({Create(player, 4, plain, {{20, 5}, {400, 9}}, 0x3), Create(unit, 3, full, {{20, 50}}),
                         Create(classP, 5, plain, {{8, 1}}), Create(unit + 1, 3, moving, {})},
                        true);
  // Names only objects that the create message makes, so in a seed it has to follow that message.
  Bytes update = Update({GuidList(3, {unit + 1}), Values(unit, {{26, 99}}), testupdate::Movement(unit, moving),
                         GuidList(4, {unit + 1}), Values(player, {{600, 3}})},
                        true);
  // The body is the bare eight-byte guid of the unit created above.
  Bytes destroy = Bytes().u64(unit);
  // The harness empties its mirror after every input, so each seed carries its own create message.
  // Selectors 0, 1 and 2 index the harness's opcode table: 169, 500 and 170. The && chain stops at
  // the first failed write, leaving later seeds unwritten.
  bool ok = WriteSeed(dir, "create", Framed(0, create)) &&
            WriteSeed(dir, "create-update-destroy",
                      Bytes().add(Framed(0, create)).add(Framed(0, update)).add(Framed(2, destroy))) &&
            WriteSeed(dir, "compressed", Bytes().add(Framed(1, Compressed(create))).add(Framed(0, update)));
  return ok ? 0 : 1;
}
