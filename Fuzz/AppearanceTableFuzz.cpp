// libFuzzer harness of the appearance tables: every input is rows of ChrRaces,
// CharSections and CharacterFacialHairStyles (a row count byte per table, then the
// columns: ids of up to 24 bits, small signed races, sexes, kinds, variations and
// colours), loaded as client tables and built into the section lists, then read by the
// creation screen's counts and the section lookups with the input's remaining bytes as
// arguments. A table the lists cannot be built from must be refused with its reason;
// any crash, fatal assertion, sanitizer report or allocation beyond the limit is a
// fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "CharacterComponent.h"
#include "CharacterComponentInternal.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "FuzzBytes.h"
#include "KdbcWriter.h"

namespace {

const uint32_t kMaxRows = 48;

class Input : public FuzzBytes {
public:
  using FuzzBytes::FuzzBytes;
  // Mostly small values, sometimes any: the lists are indexed by them.
  int32_t Small() {
    uint8_t b = Byte();
    return b == 0x80 ? int32_t(Word()) : int32_t(int8_t(b)) % 12;
  }
};

// Replaces the table with up to kMaxRows rows from the input; texts are empty. Column
// 0 takes an id of up to 24 bits (the loader's largest), the others small values.
template <class T>
void LoadRows(KelClientDB<T>* table, Input* in, bool idColumn) {
  KdbcWriter writer(T::kColumnKinds);
  uint32_t rows = in->Byte() % (kMaxRows + 1);
  for (uint32_t r = 0; r < rows; ++r) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str("");
      else if (c == 0 && idColumn)
        writer.U32(in->Byte() & 1 ? in->Word() & 0x00FFFFFF : in->Byte());
      else
        writer.I32(in->Small());
    }
  }
  FuzzTableReplace(table, writer);
}

// What the creation screen and a component read of the lists.
void ReadLists(Input* in, CharacterComponent* component) {
  while (in->More()) {
    // The section kind is the caller's constant, not the tables'.
    int32_t kind = in->Byte() % NUM_COMPONENT_VARIATIONS;
    int32_t race = in->Small(), sex = in->Small(), variation = in->Small(), color = in->Small();
    component->m_desc.race = race;
    component->m_desc.sex = sex;
    switch (in->Byte() % 8) {
      case 0: CharacterComponentNumHairStyles(race, sex); break;
      case 1: CharacterComponentNumHairColors(race, sex, variation); break;
      case 2: CharacterComponentNumSkinColors(race, sex); break;
      case 3: CharacterComponentNumAllSkinColors(race, sex); break;
      case 4: CharacterComponentNumFaces(race, sex); break;
      case 5: CharacterComponentNumFacialHairStyles(race, sex); break;
      case 6: CharacterComponentGetSectionList(race, sex, kind); break;
      default: CharacterComponentGetSectionRecord(component, kind, variation, color); break;
    }
  }
}

void Teardown() { CharacterComponentDestroy(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  LoadRows(&g_chrRacesDB, &in, true);
  LoadRows(&g_charSectionsDB, &in, true);
  LoadRows(&g_characterFacialHairStylesDB, &in, false);
  if (const char* failure = CharacterComponentBuildSections()) {
    // Refused: the reason names the table, and nothing is left built.
    if (!failure[0] || CharacterComponentIsInitialized()) __builtin_trap();
    return 0;
  }
  CharacterComponent* component = CharacterComponentAlloc();
  ReadLists(&in, component);
  CharacterComponentFree(component);
  CharacterComponentDestroy();
  return 0;
}
