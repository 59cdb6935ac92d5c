// Writes the game-object fuzzer's seeds in the harness's input form (selector, u16
// length, body): game objects of several types created, their records answered,
// state changes and the four animation and text messages.
#include <cstdio>
#include <string>

#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::Framed;
using objfuzz::WriteSeed;

namespace {

// A record answer: entry, type, display, four names, ten data words.
Bytes Record(uint32_t entry, uint32_t type, std::initializer_list<uint32_t> data) {
  Bytes o;
  o.u32(entry).u32(type).u32(1);
  const char name[] = "Seed";
  o.raw(name, sizeof(name)).u8(0).u8(0).u8(0);
  uint32_t words[10] = {};
  uint32_t i = 0;
  for (uint32_t d : data) words[i++] = d;
  for (uint32_t w : words) o.u32(w);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  const uint64_t door = 0xF110000000000500ull, chair = door + 1, chest = door + 2;
  // Game-object words follow the 6 object words: display 0, flags 1, state 6, type 14.
  Move at;
  at.x = 3;
  Bytes create = Update({Create(door, 5, at, {{3, 10}, {6, 1}, {12, 1}, {20, 0}}, 0x2),
                         Create(chair, 5, at, {{3, 11}, {6, 1}, {12, 1}, {20, 7}}),
                         Create(chest, 5, at, {{3, 12}, {6, 1}, {12, 1}, {20, 3}})},
                        false);
  Bytes records = Bytes()
                      .add(Framed(1, Record(10, 0, {0, 0, 3})))
                      .add(Framed(1, Record(11, 7, {9, 1})))
                      .add(Framed(1, Record(12, 3, {1, 0, 30})));
  Bytes states = Update({Values(door, {{12, 0}}), Values(chest, {{12, 2}})}, false);
  Bytes anims = Bytes()
                    .add(Framed(2, Bytes().u64(door).u32(2)))
                    .add(Framed(3, Bytes().u64(chest)))
                    .add(Framed(4, Bytes().u64(door)))
                    .add(Framed(5, Bytes().u64(chest)));
  bool ok =
      WriteSeed(dir, "create-records", Bytes().add(Framed(0, create)).add(records)) &&
      WriteSeed(dir, "states-anims", Bytes().add(Framed(0, create)).add(records).add(Framed(0, states)).add(anims)) &&
      WriteSeed(dir, "anims-before-records", Bytes().add(Framed(0, create)).add(anims).add(records));
  return ok ? 0 : 1;
}
