// User-installed interface add-ons: the folders under Interface\AddOns\, their
// tables of contents, the account's disabled list, which add-ons may load, their
// loading after the game's own interface, deleting them, and the script functions
// of the pre-game add-on screen. Also the two interface versions: the code's and
// the one the interface data declares.
//
// Main thread only. The table is empty until AddOnsInitialize and again after
// AddOnsShutdown.
#pragma once

#include <cstdint>

#include "BTPLArray.h"

class CStatus;

// Why AddOnCanLoad refused: LOADABLE when the add-on itself is fine and one of its
// dependencies failed.
enum ADDON_REASON : uint32_t {
  ADDON_REASON_LOADABLE = 0,
  ADDON_REASON_MISSING = 1,
  ADDON_REASON_DISABLED = 2,
  ADDON_REASON_INTERFACE_VERSION = 3,
};

// "LOADABLE", "MISSING", "DISABLED", "INTERFACE_VERSION".
const char* AddOnReasonText(ADDON_REASON reason);

// The interface version this program is written for (26).
uint32_t GetCodeInterfaceVersion();
// The version of Interface\FrameXML\FrameXML.toc's first "## Interface: " line; read
// once and kept, 0 when the file or the line is missing.
uint32_t GetDataInterfaceVersion();
// Reads the data version again (0 when the file or the line is missing).
void AddOnsReadInterfaceVersion();

// Loads one key-binding file into the active set; the game's interface hands it over.
typedef bool (*ADDONBINDINGSLOADER)(const char* path, CStatus* status);
void AddOnsSetBindingsLoader(ADDONBINDINGSLOADER loader);

// Fills the table from the folder listing and the disabled list; nothing while filled.
void AddOnsInitialize();
// Empties the table, writing the disabled list first when save is set.
void AddOnsShutdown(bool save);
void AddOnsLoadDisabledList();
void AddOnsSaveDisabledList();
// Forgets unsaved enable and disable changes.
void AddOnsReset();

// A name not in the table is ignored (set), disabled (query) or has no title/notes.
void AddOnSetDisabled(const char* name, bool disabled);
bool AddOnIsDisabled(const char* name);
const char* AddOnGetTitle(const char* name);
const char* AddOnGetNotes(const char* name);

// Whether the add-on and all it needs may load. The caller zeroes both outputs;
// on a dependency's failure the reason stays LOADABLE and dependencyReason holds
// the dependency's. Ends on dependency cycles.
bool AddOnCanLoad(const char* name, ADDON_REASON* reason, ADDON_REASON* dependencyReason);
// Loads the add-on after its dependencies; true when it is loaded.
bool AddOnLoad(const char* name, CStatus* status);
void AddOnsLoadAll(CStatus* status);
// Empties names and appends every add-on's name in table order; the names are the
// table's and go with it.
void AddOnsGetList(TSGrowableArray<const char*>* names);

// Removes the add-on's record and its folder tree (never following links out of it).
void AddOnDelete(const char* name);
// Removes the loose copy of the game's interface and forgets the data version.
void AddOnsDeleteInterface();

// The add-on screen's nine script functions, registered and removed with the glue's;
// removing them also empties the table, unsaved.
void AddOnsRegisterScriptFunctions();
void AddOnsUnregisterScriptFunctions();
