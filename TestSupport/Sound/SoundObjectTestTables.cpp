/*
 * Builds client table rows for the object sound and voice tests, filling the columns a test leaves
 * out. Values go out strictly in column order, so the writer calls must follow the table's layout.
 */
#include "SoundObjectTestTables.h"

#include <string>

#include "SoundTestTables.h"

// A value standing at a text column is skipped but still holds its place, so values[c] lines up
// with column c.
void SoundTestRow(dbtest::KdbcWriter* table, const std::vector<int32_t>& values) {
  table->Row();
  for (size_t c = 0; c < table->Kinds().size(); ++c) {
    if (table->Kinds()[c] == 's')
      table->Str("");
    else
      table->I32(c < values.size() ? values[c] : 0);
  }
}

void SoundTestWriteObjectSounds(dbtest::KdbcWriter* sounds) {
  struct Entry {
    int32_t id;
    const char* name;
    std::vector<std::string> files;
  };
  std::vector<Entry> entries = {
      {SND_WRAPPED_PICKUP, "(DONOTRENAME)WrappedItemPickup", {"Short.wav"}},
      {SND_WRAPPED_DROP, "(DONOTRENAME)WrappedItemDrop", {"Tone44.wav"}},
      {SND_ERROR_NORMAL, "", {"Other.wav"}},
      {SND_ERROR_ANNOYED, "", {"Short.wav", "Tone44.wav", "Tone.wav"}},
      {SND_MACRO, "", {"Loop0.wav", "Loop1.wav"}},
  };
  // k = 3 gives id 203 playing Loop3.wav.
  for (int32_t k = 0; k < 16; ++k) entries.push_back({SND_LOOP0 + k, "", {"Loop" + std::to_string(k) + ".wav"}});
  for (const Entry& e : entries) {
    sounds->Row().I32(e.id).I32(0).Str(e.name);
    // Ten file columns, then ten weights: SND_MACRO writes two names and eight empty ones, then 1,
    // 1 and eight zeros.
    for (size_t i = 0; i < 10; ++i) sounds->Str(i < e.files.size() ? e.files[i] : "");
    for (size_t i = 0; i < 10; ++i) sounds->I32(i < e.files.size() ? 1 : 0);
    sounds->Str("Sound").F32(1.0f).U32(0).F32(27.777779f).F32(83.333336f).I32(0);
  }
}
