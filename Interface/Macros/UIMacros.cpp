// The macro table, its name order and running a macro.
#include "UIMacros.h"
#include "UIMacrosInternal.h"

#include <cstdlib>

#include "BTPLArray.h"
#include "FrameScriptEvents.h"
#include "GameUIServices.h"
#include "GameUISpellPanelHooks.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

// Keyed by the macro's id and holding the nodes themselves, so a node pointer is good only until
// its macro is deleted or the table cleared.
TSHashTable<MACRONODE, HASHKEY_NONE> s_macros;
uint32_t s_numMacros;
uint32_t s_numSyncedMacros;
// Outlives UIMacrosShutdown and UIMacrosInitialize on purpose of the id rule: an id given out
// before a reload is not given out again right after it.
int32_t s_lastMacroId;
// Holds ids, not nodes, so an entry whose macro is gone looks up as null until UIMacrosUpdateOrder
// rebuilds the list.
TSFixedArray<int32_t> s_macroOrder;
int32_t s_runningMacro;

// The ids after id: past the largest id they start again at 1, never 0.
int32_t NextId(int32_t id) { return id == INT32_MAX ? 1 : id + 1 == 0 ? 1 : id + 1; }

// A name without '"': the stored form ends a name at a quote, so one kept would
// read back as another name.
void CopyName(char* out, const char* name) {
  uint32_t n = 0;
  // One place is kept for the terminator, so a long name is cut. Dropped quotes take no room.
  for (const char* p = name; *p && n + 1 < MACRO_NAME_SIZE; ++p) {
    if (*p != '"') out[n++] = *p;
  }
  out[n] = 0;
}

// Does not check for null, so every id being sorted must be in the table.
int CompareByName(const void* a, const void* b) {
  const MACRONODE* x = UIMacrosGetById(*static_cast<const int32_t*>(a));
  const MACRONODE* y = UIMacrosGetById(*static_cast<const int32_t*>(b));
  return SStrCmpI(x->m_name, y->m_name);
}

// The line is player text, so it goes through "%s" and a percent sign in it stays plain.
void FireLine(const char* line, void*) { FrameScript_SignalEventArgs(EVENT_EXECUTE_CHAT_LINE, "%s", line); }

}  // namespace

void UIMacrosForEachLine(const char* text, void (*visit)(const char* line, void* param), void* param) {
  char line[MACRO_LINE_SIZE];
  for (const char* p = text; *p;) {
    while (*p == '\r' || *p == '\n') ++p;
    uint32_t n = 0;
    for (; *p && *p != '\r' && *p != '\n'; ++p) {
      // A line too long for the buffer is cut, but the loop still runs to its end, so the rest is
      // not taken for another line.
      if (n + 1 < sizeof(line)) line[n++] = *p;
    }
    line[n] = 0;
    // Line ends at the close of the text leave an empty line, which is not visited.
    if (n) visit(line, param);
  }
}

// Returns null for id 0 or one already in use, so the first macro read under an id wins. It leaves
// the counts alone: the caller follows with UIMacrosAddToCounts or counts the macro itself.
MACRONODE* UIMacrosAddEntry(int32_t id, const char* name, int32_t local) {
  if (!id || UIMacrosGetById(id)) return nullptr;
  MACRONODE* macro = s_macros.New(uint32_t(id));
  macro->m_id = id;
  CopyName(macro->m_name, name);
  macro->m_local = local;
  return macro;
}

void UIMacrosAddToCounts(MACRONODE* macro) {
  ++s_numMacros;
  // The limit is tested before the macro is counted, so one over it turns local and leaves the
  // synchronised count as it was.
  if (s_numSyncedMacros >= MACRO_MAX_SYNCED) macro->m_local = 1;
  if (!macro->m_local) ++s_numSyncedMacros;
}

void UIMacrosRaiseLastId(int32_t id) {
  if (id > s_lastMacroId) s_lastMacroId = id;
}

void UIMacrosInitialize() {
  s_numMacros = 0;
  s_numSyncedMacros = 0;
  s_runningMacro = 0;
  UIMacrosFreeIconList();
}

void UIMacrosShutdown() {
  s_macros.Clear();
  s_macroOrder.SetCount(0);
  UIMacrosFreeIconList();
  s_numMacros = 0;
  s_numSyncedMacros = 0;
}

void UIMacrosCreate(const char* name, const char* icon, const char* body, int32_t local) {
  if (!name || !*name) return;
  char stripped[MACRO_NAME_SIZE];
  CopyName(stripped, name);
  // A name made only of quotes is empty once stripped and creates nothing.
  if (!*stripped) return;
  // Must come before the node is made, since both its flag and the count below use this value.
  if (s_numSyncedMacros >= MACRO_MAX_SYNCED) local = 1;
  int32_t id = NextId(s_lastMacroId);
  while (UIMacrosGetById(id)) id = NextId(id);
  s_lastMacroId = id;
  MACRONODE* macro = UIMacrosAddEntry(id, stripped, local);
  if (icon) SStrCopy(macro->m_icon, icon, sizeof(macro->m_icon));
  if (body) SStrCopy(macro->m_body, body, sizeof(macro->m_body));
  ++s_numMacros;
  if (!local) ++s_numSyncedMacros;
  UIMacrosUpdateOrder();
}

void UIMacrosEdit(int32_t id, const char* name, const char* icon, const char* body, int32_t local) {
  MACRONODE* macro = UIMacrosGetById(id);
  if (!macro) return;
  // A null argument keeps the old text, whereas the local flag is always replaced.
  if (name) CopyName(macro->m_name, name);
  if (icon) SStrCopy(macro->m_icon, icon, sizeof(macro->m_icon));
  if (body) SStrCopy(macro->m_body, body, sizeof(macro->m_body));
  bool wasLocal = macro->m_local != 0;
  macro->m_local = local;
  // Only a change of side moves the count; going from 1 to 2 stays local and changes nothing.
  if (wasLocal && !local) ++s_numSyncedMacros;
  if (!wasLocal && local) --s_numSyncedMacros;
  UIMacrosUpdateOrder();
  // The action bar redraws its first button that holds the macro.
  GameUIStep("ActionBarMacroChanged");
  if (GameUISpellPanels().actionBarMacroChanged) GameUISpellPanels().actionBarMacroChanged(uint32_t(id));
}

void UIMacrosDelete(int32_t id) {
  MACRONODE* macro = UIMacrosGetById(id);
  if (!macro) return;
  --s_numMacros;
  // The flag is read before the node is deleted.
  if (!macro->m_local) --s_numSyncedMacros;
  s_macros.Delete(macro);
  // The action bar empties its first button that holds the macro and tells the server.
  GameUIStep("ActionBarMacroDeleted");
  if (GameUISpellPanels().actionBarMacroDeleted) GameUISpellPanels().actionBarMacroDeleted(uint32_t(id));
  UIMacrosUpdateOrder();
}

void UIMacrosUpdateOrder() {
  // Sized from the count, so the counts must be up to date before this is called.
  s_macroOrder.SetCount(s_numMacros);
  uint32_t n = 0;
  for (MACRONODE* m = s_macros.Head(); m && n < s_numMacros; m = s_macros.Next(m)) s_macroOrder[n++] = m->m_id;
  // Names that compare equal may land in either order, as qsort is not stable.
  if (n) qsort(s_macroOrder.Ptr(), n, sizeof(int32_t), CompareByName);
  FrameScript_SignalEvent(EVENT_UPDATE_MACROS);
}

void UIMacrosRun(int32_t id) {
  MACRONODE* macro = UIMacrosGetById(id);
  // One flag covers all macros, so a line that starts a different macro is ignored as well.
  if (!macro || s_runningMacro) return;
  s_runningMacro = 1;
  // The scripts may delete the macro while its lines run: they run from a copy.
  char body[MACRO_BODY_SIZE];
  SStrCopy(body, macro->m_body, sizeof(body));
  UIMacrosForEachLine(body, FireLine, nullptr);
  s_runningMacro = 0;
}

bool UIMacrosIsRunning() { return s_runningMacro != 0; }

MACRONODE* UIMacrosGetById(int32_t id) { return id ? s_macros.Ptr(uint32_t(id)) : nullptr; }

void UIMacrosGetIconPath(int32_t id, char* buffer, uint32_t size) {
  if (!buffer || !size) return;
  buffer[0] = 0;
  // With an unknown id the buffer stays the empty string set above.
  if (const MACRONODE* macro = UIMacrosGetById(id))
    SStrPrintf(buffer, size, "%s%s", "Interface\\Icons\\", macro->m_icon);
}

MACRONODE* UIMacrosGetByIndex(uint32_t position) {
  return position < s_numMacros && position < s_macroOrder.Count() ? UIMacrosGetById(s_macroOrder[position]) : nullptr;
}

int32_t UIMacrosGetIdByIndex(uint32_t position) {
  const MACRONODE* macro = UIMacrosGetByIndex(position);
  return macro ? macro->m_id : 0;
}

// Walks the table, not the name order, so with duplicate names it may find another macro than
// UIMacrosGetIndexByName does.
MACRONODE* UIMacrosFindByName(const char* name) {
  if (!name) return nullptr;
  for (MACRONODE* m = s_macros.Head(); m; m = s_macros.Next(m)) {
    if (!SStrCmpI(m->m_name, name)) return m;
  }
  return nullptr;
}

// Positions count from 0, so a missing name answers -1.
int32_t UIMacrosGetIndexByName(const char* name) {
  if (!name) return -1;
  for (uint32_t i = 0; i < s_numMacros && i < s_macroOrder.Count(); ++i) {
    const MACRONODE* m = UIMacrosGetById(s_macroOrder[i]);
    if (m && !SStrCmpI(m->m_name, name)) return int32_t(i);
  }
  return -1;
}

uint32_t UIMacrosCount() { return s_numMacros; }
uint32_t UIMacrosSyncedCount() { return s_numSyncedMacros; }
int32_t UIMacrosLastId() { return s_lastMacroId; }
void UIMacrosSetLastId(int32_t id) { s_lastMacroId = id; }
