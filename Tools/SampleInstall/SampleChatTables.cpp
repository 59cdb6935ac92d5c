#include "SampleChatTables.h"

#include <string>

namespace {

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

}  // namespace

// id, flags (0x1 joined in every zone, 0x10000 hears zone-under-attack notices),
// name format (column 3 on) and short name (column 12 on).
std::vector<SampleRow> SampleChatChannels() {
  SampleRow general = {{0, "1"}, {1, std::to_string(0x10001)}};
  Loc(general, 3, "General - %s");
  Loc(general, 12, "General");
  return {general};
}

// id, name (column 1 on).
std::vector<SampleRow> SampleLanguages() {
  SampleRow orcish = {{0, "1"}};
  Loc(orcish, 1, "Orcish");
  SampleRow common = {{0, "7"}};
  Loc(common, 1, "Common");
  return {orcish, common};
}

// id, language, word: what a listener who does not know the language hears.
std::vector<SampleRow> SampleLanguageWords() {
  const char* const kWords[][2] = {{"1", "ka"}, {"1", "lok"}, {"1", "thrag"}, {"7", "an"}, {"7", "bor"}, {"7", "ras"}};
  std::vector<SampleRow> rows;
  int id = 1;
  for (const auto& w : kWords) rows.push_back({{0, std::to_string(id++)}, {1, w[0]}, {2, w[1]}});
  return rows;
}

// id, command name, emote (0: none), the 16 variant lines (column 3 on): 0 someone at
// someone, 1 at the player, 2 from the player, 4 no target, 6 from the player alone.
std::vector<SampleRow> SampleEmotesText() {
  return {{{0, "1"}, {1, "wave"}, {3, "1"}, {4, "2"}, {5, "3"}, {7, "4"}, {9, "5"}}};
}

// id, text (column 1 on).
std::vector<SampleRow> SampleEmotesTextData() {
  const char* const kTexts[] = {"%s waves at %s.", "%s waves at you.", "You wave at %s.", "%s waves.", "You wave."};
  std::vector<SampleRow> rows;
  int id = 1;
  for (const char* text : kTexts) {
    SampleRow row = {{0, std::to_string(id++)}};
    Loc(row, 1, text);
    rows.push_back(row);
  }
  return rows;
}
