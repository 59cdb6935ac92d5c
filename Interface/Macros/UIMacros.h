// Macros: named bodies of chat lines with an icon, kept per account as account
// data slot 2. Synchronised macros (m_local 0, at most 40) go to the slot's cache
// file, which follows the account to the server; local ones only to the slot's
// local file. Running a macro hands each body line to the scripts as
// EXECUTE_CHAT_LINE. Ids are unique within one run of the program and never 0.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "Os/OsFile.h"
#include "SFile.h"

#define MACRO_NAME_SIZE 64u
#define MACRO_ICON_SIZE 256u
#define MACRO_BODY_SIZE 1024u
#define MACRO_MAX_SYNCED 40u
#define MACRO_LINE_SIZE 256u

struct MACRONODE : TSHashObject<MACRONODE, HASHKEY_NONE> {
  int32_t m_id;
  char m_name[MACRO_NAME_SIZE];
  char m_icon[MACRO_ICON_SIZE];  // below "Interface\Icons\"; empty for none
  char m_body[MACRO_BODY_SIZE];  // lines separated by LF
  int32_t m_local;
};

// Where the icon list finds the interface archive's names: a function that lists
// them (the archive's listfile) through callback. Null lists none.
typedef void (*UIMACROSARCHIVELIST)(SARCHIVEENUMCALLBACK callback, void* parameter);

// Fills the game UI's macro table and the macros' script-function slot (the
// interface archive's lister is set apart, UIMacrosSetIconArchive).
void UIMacrosInstall();
void UIMacrosRemove();

// The interface load: counts to 0 (entries kept), then the stored macros asked for.
void UIMacrosInitialize();
void UIMacrosLoad();
// The interface unload: every macro, the order and the icon list go.
void UIMacrosShutdown();
void UIMacrosRegisterScriptFunctions();
void UIMacrosUnregisterScriptFunctions();
// Stores the macros (account data slot 2).
void UIMacrosSave();

// The account data's reader and writer of slot 2; either file may be invalid.
void ReadMacros(HOSFILE localFile, HOSFILE cacheFile, void* param);
void WriteMacros(HOSFILE localFile, HOSFILE cacheFile, void* param);
// Reads one stored text (size bytes, no terminator needed) as the reader reads a
// file: macros are added, never deleted. The order is not rebuilt.
void UIMacrosReadText(const char* text, uint32_t size, bool local);

void UIMacrosRun(int32_t id);
// Whether a macro's lines are being run (casting by name acts only then).
bool UIMacrosIsRunning();
MACRONODE* UIMacrosGetById(int32_t id);
// "Interface\Icons\" and the icon name into buffer (also for an empty icon name),
// or an empty buffer when no macro has the id.
void UIMacrosGetIconPath(int32_t id, char* buffer, uint32_t size);

// A missing or empty name creates nothing; the 41st synchronised macro is made local.
void UIMacrosCreate(const char* name, const char* icon, const char* body, int32_t local);
// Null name, icon or body keeps that field; no synchronised limit applies here.
void UIMacrosEdit(int32_t id, const char* name, const char* icon, const char* body, int32_t local);
void UIMacrosDelete(int32_t id);
// The name order (ids sorted by name without case); fires UPDATE_MACROS.
void UIMacrosUpdateOrder();
// 0-based positions of the name order; beyond the count: null, 0 or -1.
MACRONODE* UIMacrosGetByIndex(uint32_t position);
int32_t UIMacrosGetIdByIndex(uint32_t position);
MACRONODE* UIMacrosFindByName(const char* name);
int32_t UIMacrosGetIndexByName(const char* name);
uint32_t UIMacrosCount();
uint32_t UIMacrosSyncedCount();
int32_t UIMacrosLastId();

// The icon names (below "Interface\Icons\"), sorted without case, each once. Built
// on first need from the interface archive and Data\Interface\Icons\.
void UIMacrosBuildIconList();
uint32_t UIMacrosIconCount();
// The name at a 0-based position, or null outside the list.
const char* UIMacrosIconName(uint32_t position);
void UIMacrosFreeIconList();
// The interface archive's lister, the program's (installed at start-up).
void UIMacrosSetIconArchive(UIMACROSARCHIVELIST list);

// For tests: the id counter as a long run of the program leaves it.
void UIMacrosSetLastId(int32_t id);
