// Writes the guild message fuzzer's seeds in the harness's input form (selector, u16
// length, body): invitations, refusals, information, events of every kind with 0 to
// 5 strings, command results, emblem results, the tabard vendor and emblem saves.
#include <initializer_list>
#include <string>

#include "FuzzSeedFolder.h"
#include "ObjectFuzzSeeds.h"
#include "UpdateBuilder.h"

using namespace testupdate;
using objfuzz::WriteSeed;

namespace {

// The length is cast to 16 bits while the whole body is appended, so a body must stay within 65535
// bytes or the harness would take its tail for further records.
Bytes Record(uint8_t selector, const Bytes& body) {
  Bytes o;
  o.u8(selector).u16(uint16_t(body.b.size())).add(body);
  return o;
}

// The extra byte is the terminator that c_str() guarantees; returning b lets calls be chained.
Bytes& Str(Bytes& b, const std::string& s) { return b.raw(s.c_str(), s.size() + 1); }

// Selector 3 is the harness's entry for message 146. The count byte is taken from the list, so it
// always agrees with the strings that follow.
Bytes Event(uint8_t type, std::initializer_list<const char*> strings) {
  Bytes b;
  b.u8(type).u8(uint8_t(strings.size()));
  for (const char* s : strings) Str(b, s);
  return Record(3, b);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (!FuzzSeedFolder(argc, argv, &dir)) return 2;
  Bytes invite;
  Str(Str(invite, "Bo"), "Owls");
  Bytes decline;
  Str(decline, "Bo");
  Bytes info;
  Str(info, "Owls").u32(1).u32(2).u32(3).u32(4).u32(5);
  Bytes messages = Bytes().add(Record(0, invite)).add(Record(1, decline)).add(Record(2, info));
  Bytes events;
  for (uint8_t type = 0; type <= 14; ++type) events.add(Event(type, {"Bo", "Cy"}));
  events.add(Event(0, {})).add(Event(1, {"a", "b", "c", "d", "e"})).add(Event(10, {"3", "Elder"}));
  // The temporary string lives until the whole statement ends, so its pointer is still valid while
  // Event copies it.
  events.add(Event(12, {std::string(300, 'x').c_str()}));
  Bytes results;
  for (uint32_t result = 0; result <= 19; ++result) {
    Bytes body;
    // Every fourth result is paired with a leading 3, the others with their own number: 8 gives 3,
    // "Owls", 8 and 5 gives 5, "Owls", 5.
    Str(body.u32(result % 4 == 0 ? 3 : result), "Owls").u32(result);
    results.add(Record(4, body));
  }
  Bytes tabard;
  for (uint32_t result = 0; result <= 8; ++result) tabard.add(Record(5, Bytes().u32(result)));
  tabard.add(Record(6, Bytes().u64(0xF130000000000500ull)));
  // Five words make the 20 bytes below which the harness skips a save.
  tabard.add(Record(7, Bytes().u32(1).u32(2).u32(3).u32(4).u32(5)));
  tabard.add(Record(7, Bytes().u32(169).u32(16).u32(6).u32(16).u32(50)));
  bool ok = WriteSeed(dir, "messages", messages) && WriteSeed(dir, "events", events) &&
            WriteSeed(dir, "results", results) && WriteSeed(dir, "tabard", tabard);
  return ok ? 0 : 1;
}
