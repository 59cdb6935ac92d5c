#include "SamplePanelSpellTables.h"

#include <string>

#include "SampleSpells.h"

namespace {

std::string Id(uint32_t id) { return std::to_string(id); }

void Loc(SampleRow& row, int first, const std::string& text) {
  for (int i = 0; i < 8; ++i) row[first + i] = text;
}

// A spell with its attribute word (column 5), effect 0's kind (56) and misc value
// (98), its icon (108) and its name (111).
SampleRow SpellRow(uint32_t id, uint32_t attributes, uint32_t effect, uint32_t misc, uint32_t icon, const char* name) {
  SampleRow row = {{0, Id(id)}, {5, Id(attributes)}, {54, "-1"}, {56, Id(effect)}, {98, Id(misc)}, {108, Id(icon)}};
  Loc(row, 111, name);
  return row;
}

}  // namespace

// The attack: an ability (0x10) of effect 78; the passive: attribute 0x40; the
// language: effect 39 of the Common language, passive and in no book (0xC0).
std::vector<SampleRow> SamplePanelSpells() {
  return {SpellRow(SAMPLE_SPELL_ATTACK, 0x10, 78, 0, SAMPLE_SPELL_ICON_ATTACK, "Attack"),
          SpellRow(SAMPLE_SPELL_PASSIVE, 0x40, 6, 0, SAMPLE_SPELL_ICON_ENDURANCE, "Sample Endurance"),
          SpellRow(SAMPLE_SPELL_LANGUAGE_COMMON, 0xC0, 39, SAMPLE_LANGUAGE_COMMON, SAMPLE_SPELL_ICON_LANGUAGE,
                   "Language Common")};
}

// id, bonus bar 0, the name, flags 0, no attack icon.
std::vector<SampleRow> SampleShapeshiftForms() {
  SampleRow form = {{0, Id(SAMPLE_SHAPESHIFT_FORM)}, {1, "0"}, {11, "0"}, {13, "0"}};
  Loc(form, 2, "Sample Form");
  return {form};
}
