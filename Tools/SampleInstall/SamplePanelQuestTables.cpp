#include "SamplePanelQuestTables.h"

#include <string>

namespace {

// The same text in all eight locale slots from first on.
void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

}  // namespace

// id, name (column 1 on).
std::vector<SampleRow> SampleQuestInfo() {
  SampleRow group = {{0, std::to_string(SAMPLE_QUEST_INFO_GROUP)}};
  Loc(group, 1, "Group");
  return {group};
}

// id, name (column 1 on): a quest's negative sort id names its category.
std::vector<SampleRow> SampleQuestSort() {
  SampleRow errands = {{0, std::to_string(SAMPLE_QUEST_SORT_ERRANDS)}};
  Loc(errands, 1, "Errands");
  return {errands};
}
