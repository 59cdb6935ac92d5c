#include "ComponentTestTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CharacterComponent.h"
#include "ClientDBRead.h"
#include "DBClient.h"
#include "KdbcWriter.h"

namespace {

void Row(KdbcWriter& w, std::map<size_t, int32_t> values, std::map<size_t, std::string> texts = {}) {
  w.Row();
  for (size_t c = 0; c < w.Kinds().size(); ++c) {
    if (w.Kinds()[c] == 's')
      w.Str(texts.count(c) ? texts[c] : "");
    else
      w.I32(values.count(c) ? values[c] : 0);
  }
}

template <class T>
void Load(KelClientDB<T>* table, const KdbcWriter& w) {
  KdbcWriter::Bytes bytes = w.Build();
  CClientDBFile file(bytes.data(), bytes.size());
  ASSERT_TRUE(table->LoadFrom(&file));
}

// CharSections: id, race, sex, kind, variation, colour, three names, flags.
void SectionRow(KdbcWriter& w, int32_t id, int32_t race, int32_t sex, int32_t kind, int32_t variation, int32_t color,
                int32_t flags = 0) {
  Row(w, {{0, id}, {1, race}, {2, sex}, {3, kind}, {4, variation}, {5, color}, {9, flags}});
}

}  // namespace

void ComponentTestLoadTables() {
  KdbcWriter races(ChrRacesRec::kColumnKinds);
  Row(races, {{0, kRace}, {1, 8}}, {{6, "Hu"}});
  Row(races, {{0, kBareFeetRace}, {1, 2}}, {{6, "Ta"}});
  Load(&g_chrRacesDB, races);

  KdbcWriter sections(CharSectionsRec::kColumnKinds);
  // Male race 1: skin variation 0 with two base colours and one flagged; two faces of
  // two colours; two hair styles of two colours; underwear for both base colours.
  int32_t id = 100;
  SectionRow(sections, id++, kRace, 0, COMPONENT_VARIATION_SKIN, 0, 0);
  SectionRow(sections, id++, kRace, 0, COMPONENT_VARIATION_SKIN, 0, 1);
  SectionRow(sections, id++, kRace, 0, COMPONENT_VARIATION_SKIN, 0, 0, 1);
  for (int32_t face = 0; face < 2; ++face)
    for (int32_t color = 0; color < 2; ++color)
      SectionRow(sections, id++, kRace, 0, COMPONENT_VARIATION_FACE, face, color);
  for (int32_t style = 0; style < 2; ++style)
    for (int32_t color = 0; color < 2; ++color)
      SectionRow(sections, id++, kRace, 0, COMPONENT_VARIATION_HAIR, style, color);
  for (int32_t color = 0; color < 2; ++color)
    SectionRow(sections, id++, kRace, 0, COMPONENT_VARIATION_UNDERWEAR, 0, color);
  // A record of a race beyond the table and one of sex 2 have no place and are skipped.
  SectionRow(sections, id++, 9, 0, COMPONENT_VARIATION_SKIN, 0, 0);
  SectionRow(sections, id++, kRace, 2, COMPONENT_VARIATION_SKIN, 0, 0);
  Load(&g_charSectionsDB, sections);

  KdbcWriter styles(CharacterFacialHairStylesRec::kColumnKinds);
  // race, sex, style, geoset values of groups 1, 3 and 2.
  Row(styles, {{0, kRace}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  Row(styles, {{0, kRace}, {1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 3}});
  Load(&g_characterFacialHairStylesDB, styles);

  KdbcWriter hair(CharHairGeosetsRec::kColumnKinds);
  Row(hair, {{0, 1}, {1, kRace}, {2, 0}, {3, 1}, {4, 4}});
  Load(&g_charHairGeosetsDB, hair);

  KdbcWriter items(ItemDisplayInfoRec::kColumnKinds);
  auto item = [&](int32_t itemId, int32_t g1, int32_t g2, int32_t g3) {
    Row(items, {{0, itemId}, {6, g1}, {7, g2}, {8, g3}});
  };
  item(kRobe, 0, 0, 1);
  item(kSleevedChest, 2, 0, 0);
  item(kGloves, 1, 0, 0);
  item(kShirt, 1, 1, 0);
  item(kBoots, 2, 0, 0);
  item(kTrousers, 1, 3, 0);
  item(kTabard, 1, 0, 0);
  item(kCape, 3, 0, 0);
  item(kPlain, 0, 0, 0);
  // Left model, left model texture, the male visibility row 1.
  Row(items, {{0, kHelm}, {12, 1}}, {{1, "Helm.mdx"}, {3, "HelmSkin"}});
  Load(&g_itemDisplayInfoDB, items);

  KdbcWriter helmets(HelmetGeosetVisDataRec::kColumnKinds);
  Row(helmets, {{0, 1}, {1, 1 << kRace}, {2, 1 << kRace}, {3, 1 << kRace}, {4, 1 << kRace}, {5, 1 << kRace}});
  Load(&g_helmetGeosetVisDataDB, helmets);
}
