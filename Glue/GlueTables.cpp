#include "GlueTables.h"

#include <cstddef>

#include "CGlueMgrInternal.h"
#include "DBClient.h"
#include "SStr.h"

namespace {

// The character models and their looks, which both screens show.
const char* const kModelTables[] = {
    ChrRacesRec::GetFilename(),        ChrClassesRec::GetFilename(),      CreatureModelDataRec::GetFilename(),
    CharSectionsRec::GetFilename(),    CharHairGeosetsRec::GetFilename(), CharacterFacialHairStylesRec::GetFilename(),
    ItemDisplayInfoRec::GetFilename(),
};
// The list's zones, rest state and the pet beside the character.
const char* const kListTables[] = {AreaTableRec::GetFilename(), ExhaustionRec::GetFilename(),
                                   CreatureFamilyRec::GetFilename(), CreatureDisplayInfoRec::GetFilename()};
// Creation's classes by race, starting outfits and factions.
const char* const kCreateTables[] = {CharBaseInfoRec::GetFilename(), CharStartOutfitRec::GetFilename(),
                                     FactionTemplateRec::GetFilename(), FactionGroupRec::GetFilename()};

template <size_t N>
const char* FirstFailure(const char* const (&files)[N]) {
  for (const char* file : files)
    if (const char* failure = ClientDBLoadFailure(file)) return failure;
  return nullptr;
}

}  // namespace

const char* GlueTableFailure(GLUETABLESCREEN screen) {
  if (const char* failure = FirstFailure(kModelTables)) return failure;
  return screen == GLUE_TABLES_CHARACTER_LIST ? FirstFailure(kListTables) : FirstFailure(kCreateTables);
}

void GlueReportTableFailure(GLUETABLESCREEN screen) {
  const char* failure = GlueTableFailure(screen);
  if (!failure) return;
  char text[384];
  SStrPrintf(text, sizeof(text), "%s cannot be shown whole: %s",
             screen == GLUE_TABLES_CHARACTER_LIST ? "The character list" : "Character creation", failure);
  GlueOpenStatus("OKAY", text);
}
