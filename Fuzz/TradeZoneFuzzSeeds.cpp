// Writes the trade and zone-map fuzzer's seeds in the harness's input form: a trade
// from request to completion with offers on both sides, a cut offer and a slot past
// the seven, and zone maps that cover the map, stop short of it and run past it.
#include <string>

#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

enum : uint8_t { kStatus = 0, kExtended = 1, kZone = 2 };

Bytes Record(uint8_t selector, const Bytes& body) {
  Bytes o;
  o.u8(selector).u16(uint16_t(body.b.size())).add(body);
  return o;
}

Bytes Slot(uint8_t slot, uint32_t itemId) {
  return Bytes().u8(slot).u32(itemId).u32(1).u32(2).u32(3).u64(4).u32(5).u64(6).u32(7).u32(8).u32(9);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  Bytes trade = Bytes()
                    .add(Record(kStatus, Bytes().u32(1).u64(0x9)))
                    .add(Record(kStatus, Bytes().u32(2)))
                    .add(Record(kExtended, Bytes().u8(0).u32(2).u32(100).u32(0).add(Slot(0, 25))))
                    .add(Record(kExtended, Bytes().u8(1).u32(3).u32(50).u32(7).add(Slot(6, 30)).add(Slot(9, 31))))
                    .add(Record(kStatus, Bytes().u32(4)))
                    .add(Record(kStatus, Bytes().u32(12).u32(4).u8(1).u32(0)))
                    .add(Record(kStatus, Bytes().u32(8)));
  Bytes cut = Bytes()
                  .add(Record(kExtended, Bytes().u8(1).u32(3).u32(50).u32(7).add(Slot(2, 30)).u8(1)))
                  .add(Record(kExtended, Bytes().u8(2).u32(3)))
                  .add(Record(kStatus, Bytes().u32(1)));
  // 256 x 256 cells: one run covers them, the others stop short or run past.
  Bytes zones = Bytes()
                    .add(Record(kZone, Bytes().u8(3).u32(65536)))
                    .add(Record(kZone, Bytes().u8(4).u32(65535)))
                    .add(Record(kZone, Bytes().u8(5).u32(65535).u8(6).u32(2)));
  bool ok = WriteSeed(dir, "trade", trade) && WriteSeed(dir, "cut", cut) && WriteSeed(dir, "zones", zones);
  return ok ? 0 : 1;
}
