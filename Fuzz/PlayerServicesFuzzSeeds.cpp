// Writes the player services fuzzer's seeds in the harness's input form (u16 opcode,
// u16 length, body): the party's messages, a vendor list with purchases and
// failures, a trainer list, a charter offer with signatures, and the small messages
// of aura durations, heals, item pushes and rest.
#include <string>

#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

const uint64_t kPlayer = 0x0000000000000042ull;
const uint64_t kMember = 0x0000000000000051ull;
const uint64_t kVendor = 0xF130000000000500ull;

// The header goes in front of the body's own bytes (GCC 12 at -O3 misreads the
// copy of a body into a fresh store as an overflow).
Bytes Framed(uint16_t opcode, Bytes body) {
  Bytes head;
  head.u16(opcode).u16(uint16_t(body.b.size()));
  body.b.insert(body.b.begin(), head.b.begin(), head.b.end());
  return body;
}

Bytes& Str(Bytes& b, const std::string& s) { return b.raw(s.c_str(), s.size() + 1); }

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  Bytes party;
  Bytes name;
  Str(name, "Bo");
  for (uint16_t opcode : {111, 113, 116, 121}) party.add(Framed(opcode, name));
  Bytes list;
  Str(list.u32(2), "Bo").u64(kMember).u8(1);
  Str(list, "Cy").u64(kMember + 1).u8(0);
  list.u64(kMember).u8(2).u64(kMember);
  party.add(Framed(125, list));
  Bytes stats;
  stats.u64(kMember).u32(50).u32(100).u8(0).u32(10).u32(20).u32(12).u32(0).u32(1).u32(0).u32(0).u32(0).u32(9);
  party.add(Framed(126, stats));
  Bytes vendor;
  vendor.u64(kVendor).u8(3);
  for (uint32_t slot = 1; slot <= 3; ++slot)
    vendor.u32(slot).u32(100 + slot).u32(0).u32(slot - 1).u32(25).u32(0).u32(1);
  Bytes merchant = Framed(413, vendor);
  merchant.add(Framed(418, Bytes().u64(kVendor).u32(2).u32(0)));
  merchant.add(Framed(419, Bytes().u64(kVendor).u32(1).u8(1)));
  merchant.add(Framed(415, Bytes().u64(kVendor).u64(0x4000000000000077ull).u8(5)));
  Bytes trainer;
  trainer.u64(kVendor).u32(0).u32(1).u32(133).u8(0).u32(10).u32(0).u32(0).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0);
  Str(trainer, "Hail");
  Bytes trainers = Framed(431, trainer).add(Framed(434, Bytes().u64(kVendor).u32(133).u32(1)));
  Bytes charters;
  charters.u64(kVendor).u8(1).u32(1).u32(0).u32(0).u32(1000).u32(1);
  Bytes petitions = Framed(442, charters);
  petitions.add(Framed(445, Bytes().u64(7).u64(kMember).u32(9).u8(1).u64(kPlayer).u32(0)));
  petitions.add(Framed(447, Bytes().u64(7).u64(kPlayer).u32(0)));
  petitions.add(Framed(448, Bytes().u64(kMember)));
  Bytes small = Framed(334, Bytes().u32(5)).add(Framed(335, Bytes().u64(kMember).u32(5)));
  small.add(Framed(356, Bytes().u64(kPlayer).u32(0).u32(1).u8(255).u32(6948).u32(0).u32(0)));
  small.add(Framed(309, Bytes().u8(3).u32(4000))).add(Framed(540, Bytes().u32(60)));
  bool ok = WriteSeed(dir, "party", party) && WriteSeed(dir, "merchant", merchant) &&
            WriteSeed(dir, "trainer", trainers) && WriteSeed(dir, "petitions", petitions) &&
            WriteSeed(dir, "small", small);
  return ok ? 0 : 1;
}
