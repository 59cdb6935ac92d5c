// The add-on table: filling it from the folders, the checks of what may load,
// loading, deleting and the interface versions.
#include "AddOns.h"

#include "AddOnsInternal.h"
#include "FrameXML.h"
#include "Os/OsFile.h"
#include "SFile.h"
#include "SStr.h"

namespace {

const char kAddOnsFolder[] = "Interface\\AddOns\\";
const char kFrameXMLToc[] = "Interface\\FrameXML\\FrameXML.toc";
const char kFrameXMLFolder[] = "Interface\\FrameXML";
const char* const kReasonTexts[] = {"LOADABLE", "MISSING", "DISABLED", "INTERFACE_VERSION"};

// Check states kept in a record's memo during one AddOnCanLoad.
enum : uint32_t { CHECK_RUNNING = 0, CHECK_LOADABLE = 1, CHECK_REFUSED = 2 };

ADDONTABLE s_addOnTable;
bool s_addOnsInitialized = false;
uint32_t s_dataInterfaceVersion = 0;
uint32_t s_checkPass = 0;
ADDONBINDINGSLOADER s_bindingsLoader = nullptr;

// Paths of one add-on; false when one does not fit: the caller then leaves the
// add-on alone rather than reach a cut name. Names are at most 259 characters, so
// the wide buffer never cuts.
struct ADDONPATH {
  char text[ADDON_PATH_CHARS];
};

bool Fits(const char* wide, uint32_t length, ADDONPATH* path) {
  if (length >= ADDON_PATH_CHARS) return false;
  SStrCopy(path->text, wide, sizeof(path->text));
  return true;
}

bool TocPath(const char* name, ADDONPATH* path) {
  char wide[3 * ADDON_PATH_CHARS];
  return Fits(wide, SStrPrintf(wide, sizeof(wide), "Interface\\AddOns\\%s\\%s.toc", name, name), path);
}

bool BindingsPath(const char* name, ADDONPATH* path) {
  char wide[3 * ADDON_PATH_CHARS];
  return Fits(wide, SStrPrintf(wide, sizeof(wide), "Interface\\AddOns\\%s\\Bindings.xml", name), path);
}

bool FolderPath(const char* name, ADDONPATH* path) {
  char wide[3 * ADDON_PATH_CHARS];
  return Fits(wide, SStrPrintf(wide, sizeof(wide), "Interface\\AddOns\\%s", name), path);
}

// The add-on folder of the installation the data file system reads: the program
// may run from elsewhere (its data directory chosen on the command line), and the
// OS layer's roots are then the per-user folder and the program's. False when the
// file system has no absolute base folder or it is one of the OS layer's roots.
bool InstalledFolder(char* buffer, uint32_t size) {
  char base[ADDON_PATH_CHARS];
  SFileGetBaseDir(base, sizeof(base));
  if (base[0] != '/') return false;
  uint32_t length = SStrLen(base);
  if (length > 1 && base[length - 1] == '/') base[--length] = '\0';
  char data[ADDON_PATH_CHARS];
  OsCopyDataPath(data, sizeof(data));
  if (!SStrCmp(base, data) || !SStrCmp(base, OsGetPrefPath())) return false;
  return SStrPrintf(buffer, size, "%s/Interface/AddOns/", base) + 1 < size;
}

// A folder name a game path reaches again as one folder of Interface\AddOns\.
bool IsFolderName(const char* name) { return name[0] && name[0] != '.' && !SStrChr(name, '\\') && !SStrChr(name, '/'); }

int32_t LoadAddOnTocs(const OS_FILE_DATA* entry, void*) {
  if (!(entry->attributes & OS_FILE_ATTRIBUTE_DIRECTORY) || !IsFolderName(entry->name)) return 0;
  // The per-user root is listed first; its folder hides the installation's.
  if (s_addOnTable.Ptr(entry->name)) return 0;
  ADDONPATH path;
  if (!TocPath(entry->name, &path)) return 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(path.text, &buffer, &size, 1, nullptr)) return 0;
  UIADDON* addOn = s_addOnTable.New(entry->name);
  addOn->m_title = SStrDup(entry->name, __FILE__, __LINE__);
  AddOnReadToc(addOn, static_cast<const char*>(buffer), size);
  SFileUnloadFile(buffer);
  return 0;
}

UIADDON* Find(const char* name) { return name ? s_addOnTable.Ptr(name) : nullptr; }

// Rates one add-on within the check numbered s_checkPass. An add-on met again
// while its own check still runs is part of a cycle and counts as loadable, as it
// does for loading; one met again after its check gives the same answer.
bool CanLoad(const char* name, ADDON_REASON* reason, ADDON_REASON* dependencyReason) {
  UIADDON* addOn = Find(name);
  if (!addOn) {
    *reason = ADDON_REASON_MISSING;
    return false;
  }
  if (addOn->m_checkPass == s_checkPass) {
    if (addOn->m_checkState == CHECK_RUNNING) return true;
    *reason = addOn->m_checkReason;
    *dependencyReason = addOn->m_checkDependencyReason;
    return addOn->m_checkState == CHECK_LOADABLE;
  }
  addOn->m_checkPass = s_checkPass;
  addOn->m_checkState = CHECK_RUNNING;
  addOn->m_checkReason = ADDON_REASON_LOADABLE;
  addOn->m_checkDependencyReason = ADDON_REASON_LOADABLE;
  bool loadable = true;
  if (addOn->m_interface != GetCodeInterfaceVersion()) {
    addOn->m_checkReason = ADDON_REASON_INTERFACE_VERSION;
    loadable = false;
  } else if (addOn->m_disabled) {
    addOn->m_checkReason = ADDON_REASON_DISABLED;
    loadable = false;
  } else {
    for (uint32_t i = 0; i < addOn->m_dependencies.Count() && loadable; ++i) {
      ADDON_REASON ownReason = ADDON_REASON_LOADABLE;
      ADDON_REASON deeperReason = ADDON_REASON_LOADABLE;
      if (CanLoad(addOn->m_dependencies[i], &ownReason, &deeperReason)) continue;
      // A dependency refused only for one of its own gives that one's reason.
      addOn->m_checkDependencyReason = ownReason != ADDON_REASON_LOADABLE ? ownReason : deeperReason;
      loadable = false;
    }
  }
  addOn->m_checkState = loadable ? CHECK_LOADABLE : CHECK_REFUSED;
  *reason = addOn->m_checkReason;
  *dependencyReason = addOn->m_checkDependencyReason;
  return loadable;
}

}  // namespace

UIADDON::~UIADDON() {
  if (m_title) SMemFree(m_title, __FILE__, __LINE__, 0);
  if (m_notes) SMemFree(m_notes, __FILE__, __LINE__, 0);
  for (uint32_t i = 0; i < m_dependencies.Count(); ++i) SMemFree(m_dependencies[i], __FILE__, __LINE__, 0);
}

ADDONTABLE& AddOnsTable() { return s_addOnTable; }

const char* AddOnReasonText(ADDON_REASON reason) {
  return reason <= ADDON_REASON_INTERFACE_VERSION ? kReasonTexts[reason] : kReasonTexts[0];
}

uint32_t GetCodeInterfaceVersion() { return 26; }

uint32_t GetDataInterfaceVersion() {
  if (!s_dataInterfaceVersion) AddOnsReadInterfaceVersion();
  return s_dataInterfaceVersion;
}

void AddOnsReadInterfaceVersion() {
  s_dataInterfaceVersion = 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(kFrameXMLToc, &buffer, &size, 1, nullptr)) return;
  s_dataInterfaceVersion = AddOnTocInterfaceVersion(static_cast<const char*>(buffer), size);
  SFileUnloadFile(buffer);
}

void AddOnsSetBindingsLoader(ADDONBINDINGSLOADER loader) { s_bindingsLoader = loader; }

void AddOnsInitialize() {
  if (s_addOnsInitialized) return;
  OsFileList(kAddOnsFolder, "*", LoadAddOnTocs, nullptr, false);
  char installed[2 * ADDON_PATH_CHARS];
  if (InstalledFolder(installed, sizeof(installed))) OsFileList(installed, "*", LoadAddOnTocs, nullptr, false);
  AddOnsLoadDisabledList();
  s_addOnsInitialized = true;
}

void AddOnsShutdown(bool save) {
  if (!s_addOnsInitialized) return;
  if (save) AddOnsSaveDisabledList();
  s_addOnTable.Clear();
  s_addOnsInitialized = false;
}

void AddOnsReset() {
  for (UIADDON* addOn = s_addOnTable.Head(); addOn; addOn = s_addOnTable.Next(addOn)) addOn->m_disabled = 0;
  AddOnsLoadDisabledList();
}

void AddOnSetDisabled(const char* name, bool disabled) {
  if (UIADDON* addOn = Find(name)) addOn->m_disabled = disabled ? 1 : 0;
}

bool AddOnIsDisabled(const char* name) {
  UIADDON* addOn = Find(name);
  return !addOn || addOn->m_disabled;
}

const char* AddOnGetTitle(const char* name) {
  UIADDON* addOn = Find(name);
  return addOn ? addOn->m_title : nullptr;
}

const char* AddOnGetNotes(const char* name) {
  UIADDON* addOn = Find(name);
  return addOn ? addOn->m_notes : nullptr;
}

bool AddOnCanLoad(const char* name, ADDON_REASON* reason, ADDON_REASON* dependencyReason) {
  // Each check has its own number, so memos of an earlier one never count; at the
  // wrap every memo is cleared.
  if (++s_checkPass == 0) {
    for (UIADDON* addOn = s_addOnTable.Head(); addOn; addOn = s_addOnTable.Next(addOn)) addOn->m_checkPass = 0;
    s_checkPass = 1;
  }
  return CanLoad(name, reason, dependencyReason);
}

bool AddOnLoad(const char* name, CStatus* status) {
  UIADDON* addOn = Find(name);
  if (!addOn || addOn->m_interface != GetCodeInterfaceVersion()) return false;
  // Loaded already, or still loading further up the same chain.
  if (addOn->m_loadState || addOn->m_disabled) return addOn->m_loadState == 1;
  addOn->m_loadState = 1;
  for (uint32_t i = 0; i < addOn->m_dependencies.Count(); ++i) {
    if (!AddOnLoad(addOn->m_dependencies[i], status)) {
      addOn->m_loadState = 0;
      return false;
    }
  }
  status->Add(0, "Loading add-on %s", addOn->Name());
  ADDONPATH path;
  if (TocPath(addOn->Name(), &path)) FrameXMLLoadTOC(path.text, status);
  if (s_bindingsLoader && BindingsPath(addOn->Name(), &path) && SFileFileExists(path.text))
    s_bindingsLoader(path.text, status);
  return addOn->m_loadState == 1;
}

void AddOnsLoadAll(CStatus* status) {
  for (UIADDON* addOn = s_addOnTable.Head(); addOn; addOn = s_addOnTable.Next(addOn)) AddOnLoad(addOn->Name(), status);
}

void AddOnsGetList(TSGrowableArray<const char*>* names) {
  names->SetCount(0);
  for (UIADDON* addOn = s_addOnTable.Head(); addOn; addOn = s_addOnTable.Next(addOn)) *names->New() = addOn->Name();
}

void AddOnDelete(const char* name) {
  UIADDON* addOn = Find(name);
  if (!addOn) return;
  // The record's name came from the folder listing; the path is built before the
  // record (and its name) goes.
  ADDONPATH folder;
  bool removable = IsFolderName(addOn->Name()) && FolderPath(addOn->Name(), &folder);
  char installed[3 * ADDON_PATH_CHARS];
  bool inInstallation = removable && InstalledFolder(installed, 2 * ADDON_PATH_CHARS);
  if (inInstallation) SStrAppend(installed, addOn->Name(), sizeof(installed));
  s_addOnTable.Delete(addOn);
  if (!removable) return;
  OsRemoveDirectoryTree(folder.text);
  // A copy in the installation would list the add-on again.
  if (inInstallation && OsDirectoryExists(installed)) OsRemoveDirectoryTree(installed);
}

void AddOnsDeleteInterface() {
  OsRemoveDirectoryTree(kFrameXMLFolder);
  s_dataInterfaceVersion = 0;
}
