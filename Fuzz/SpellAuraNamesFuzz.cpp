// libFuzzer harness of the aura effects' names: every input edits the whole table
// (one row per number 0..130, in reverse) by its bytes, two an edit: drop a row,
// repeat one, add a number past the last, swap two rows; the rows are loaded as the
// client table and indexed by SpellAuraNamesBuild, then every number up to 255 is
// looked up. A table the index cannot be built from must be refused with its reason
// and leave every lookup answering the invalid name; any crash, fatal assertion or
// sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "FuzzBytes.h"
#include "KdbcWriter.h"
#include "SpellAuraNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  std::vector<int32_t> numbers;
  for (int32_t n = int32_t(NUM_SPELL_AURA_EFFECTS) - 1; n >= 0; --n) numbers.push_back(n);
  while (in.More() && numbers.size() < 512) {
    uint8_t kind = in.Byte();
    size_t at = numbers.empty() ? 0 : in.Byte() % numbers.size();
    switch (kind % 4) {
      case 0:
        if (!numbers.empty()) numbers.erase(numbers.begin() + long(at));
        break;
      case 1:
        if (!numbers.empty()) numbers.push_back(numbers[at]);
        break;
      case 2: numbers.push_back(int32_t(NUM_SPELL_AURA_EFFECTS) + (kind >> 2)); break;
      default:
        if (!numbers.empty()) std::swap(numbers[at], numbers[(at + kind) % numbers.size()]);
        break;
    }
  }
  KdbcWriter writer(SpellAuraNamesRec::kColumnKinds);
  for (int32_t n : numbers) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str(c == 2 ? "AURA_" + std::to_string(n) : std::string());
      else
        writer.U32(c == 0 ? uint32_t(n) : 0);
    }
  }
  FuzzTableReplace(&g_spellAuraNamesDB, writer);
  bool built = SpellAuraNamesBuild() == nullptr;
  for (uint32_t n = 0; n < 256; ++n) {
    const char* name = SpellAuraGetInternalName(n);
    bool valid = std::strcmp(name, "INVALID_SPELL_AURA_EFFECT") != 0;
    if (valid != (built && n < NUM_SPELL_AURA_EFFECTS)) __builtin_trap();
    if (valid && name != "AURA_" + std::to_string(n)) __builtin_trap();
    SpellAuraGetDisplayName(n);
  }
  SpellAuraNamesShutdown();
  return 0;
}
