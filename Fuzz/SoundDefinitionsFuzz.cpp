// libFuzzer harness of the sound definitions: every input is rows of SoundEntries and
// SoundSamplePreferences (a row count byte per table, then the columns: ids of up to
// 24 bits, short file, folder and UI names, any other values), loaded as client tables
// and built by SoundDefinitionsLoad, then read by the definition, reverb and UI sound
// lookups and the file picks with the input's remaining bytes as arguments. Any crash,
// fatal assertion, sanitizer report or allocation beyond the limit is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "ClientDBRead.h"
#include "DBClient.h"
#include "FuzzBytes.h"
#include "KdbcWriter.h"
#include "Sound/SoundDefinitions.h"

namespace {

const uint32_t kMaxRows = 24;

class Input : public FuzzBytes {
public:
  using FuzzBytes::FuzzBytes;
  // Small ids mostly, so that lookups meet rows; sometimes up to the loader's largest.
  uint32_t Id() { return Byte() & 1 ? Word() & 0x00FFFFFF : Byte(); }
  // One of a few short names (empty among them), so that rows share paths.
  std::string Name() {
    uint8_t b = Byte();
    return b % 5 == 0 ? std::string() : std::string(1, char('a' + b % 4)) + (b & 0x80 ? "\\x.wav" : ".wav");
  }
};

// Replaces the table with up to kMaxRows rows from the input.
template <class T>
void LoadRows(KelClientDB<T>* table, Input* in) {
  KdbcWriter writer(T::kColumnKinds);
  uint32_t rows = in->Byte() % (kMaxRows + 1);
  for (uint32_t r = 0; r < rows; ++r) {
    writer.Row();
    for (size_t c = 0; c < writer.Kinds().size(); ++c) {
      if (writer.Kinds()[c] == 's')
        writer.Str(in->Name());
      else if (c == 0)
        writer.U32(in->Id());
      else
        writer.U32(in->Byte() & 1 ? in->Word() : in->Byte());
    }
  }
  FuzzTableReplace(table, writer);
}

void Teardown() { SoundDefinitionsDestroy(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  atexit(Teardown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  LoadRows(&g_soundEntriesDB, &in);
  LoadRows(&g_soundSamplePreferencesDB, &in);
  SoundDefinitionsLoad();
  while (in.More()) {
    uint32_t id = in.Id();
    switch (in.Byte() % 4) {
      case 0: SoundReverbInfoGet(int32_t(id)); break;
      case 1: SoundUILookup(in.Name().c_str()); break;
      default:
        if (SOUNDDEFINITION* def = SoundDefinitionGet(id)) {
          int32_t index = -1;
          const char* name = def->PickFile(in.Byte() & 1, &index, int32_t(int8_t(in.Byte())));
          if (!name || !name[0]) __builtin_trap();
        }
        break;
    }
  }
  SoundDefinitionsDestroy();
  return 0;
}
