// The icon names a macro may take: "Ability_" and "Spell_" files of the interface
// archive's icon folder and of the loose folder Data\Interface\Icons\.
#include <cstdlib>

#include "BTPLArray.h"
#include "SMem.h"
#include "SStr.h"
#include "UIMacros.h"

namespace {

const char kIconFolder[] = "Interface\\Icons\\";

// Each entry is a separate SSTR_DUP copy owned by this list, so whatever drops an entry must also
// free it.
TSGrowableArray<char*> s_macroIcons;
UIMACROSARCHIVELIST s_archiveList;

bool IsMacroIconName(const char* name) { return !SStrCmpI(name, "Ability_", 8) || !SStrCmpI(name, "Spell_", 6); }

void AddIcon(const char* name) {
  if (*name) *s_macroIcons.New() = SSTR_DUP(name);
}

int32_t AddArchiveIcon(const char* name, void*) {
  const uint32_t prefix = sizeof(kIconFolder) - 1;
  // The prefix is compared without case and cut off, but the extension stays:
  // "interface\icons\Spell_Fire.blp" is kept as "Spell_Fire.blp".
  if (!SStrCmpI(name, kIconFolder, prefix) && IsMacroIconName(name + prefix)) AddIcon(name + prefix);
  return 1;
}

int32_t AddFolderIcon(const OS_FILE_DATA* entry, void*) {
  if ((entry->attributes & OS_FILE_ATTRIBUTE_DIRECTORY) || !IsMacroIconName(entry->name)) return 0;
  // A compressed loose file lists under the name of the file it holds.
  char name[sizeof(entry->name)];
  SStrCopy(name, entry->name, sizeof(name));
  uint32_t length = SStrLen(name);
  // "Spell_Fire.blp.bz" becomes "Spell_Fire.blp", so it matches the archive's spelling and merges
  // with it as a duplicate below.
  if (length >= 3 && !SStrCmpI(name + length - 3, ".bz")) name[length - 3] = 0;
  AddIcon(name);
  return 0;
}

int CompareNames(const void* a, const void* b) {
  return SStrCmpI(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

}  // namespace

void UIMacrosSetIconArchive(UIMACROSARCHIVELIST list) { s_archiveList = list; }

void UIMacrosBuildIconList() {
  // A filled list counts as built; an empty one is searched for again on the next call.
  if (s_macroIcons.Count()) return;
  s_macroIcons.Reserve(100);
  if (s_archiveList) s_archiveList(AddArchiveIcon, nullptr);
  OsFileList("Data\\Interface\\Icons\\", "*", AddFolderIcon, nullptr, false);
  uint32_t count = s_macroIcons.Count();
  if (count < 2) return;
  qsort(s_macroIcons.Ptr(), count, sizeof(char*), CompareNames);
  // Sorting has put equal names side by side, so comparing with the last kept entry finds every
  // repeat. From A, a, B the second is freed, B moves to slot 1 and kept ends at 2.
  uint32_t kept = 1;
  for (uint32_t i = 1; i < count; ++i) {
    if (!SStrCmpI(s_macroIcons[kept - 1], s_macroIcons[i]))
      SMemFree(s_macroIcons[i], __FILE__, __LINE__, 0);
    else
      s_macroIcons[kept++] = s_macroIcons[i];
  }
  // The slots past kept hold pointers already freed or moved down; leaving them in the count would
  // make UIMacrosFreeIconList free them again.
  s_macroIcons.SetCount(kept);
}

uint32_t UIMacrosIconCount() { return s_macroIcons.Count(); }

const char* UIMacrosIconName(uint32_t position) {
  return position < s_macroIcons.Count() ? s_macroIcons[position] : nullptr;
}

void UIMacrosFreeIconList() {
  for (uint32_t i = 0; i < s_macroIcons.Count(); ++i) SMemFree(s_macroIcons[i], __FILE__, __LINE__, 0);
  s_macroIcons.SetCount(0);
}
