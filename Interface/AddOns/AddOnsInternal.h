// The add-on records and the module's shared state, for the module's own files,
// its tests and its fuzz target.
#pragma once

#include <cstdint>

#include "AddOns.h"
#include "BTPLHash.h"

// Paths of add-on files are built in buffers of this many characters; an add-on
// whose table-of-contents path does not fit is not listed.
#define ADDON_PATH_CHARS 260u
// Lines of the tables of contents and names of the disabled list are cut here.
#define ADDON_LINE_CHARS 1024u
// Dependency names are cut here.
#define ADDON_NAME_CHARS 260u

struct UIADDON : TSHashObject<UIADDON, HASHKEY_STRI> {
  // Frees the title, the notes and every dependency name (the key frees itself).
  ~UIADDON();
  const char* Name() const { return m_key.GetString(); }

  uint32_t m_loadState;  // 0 not loaded, 1 loaded or being loaded
  uint32_t m_interface;  // the "## Interface: " number; 0 without one
  uint8_t m_disabled;
  char* m_title;
  char* m_notes;
  TSGrowableArray<char*> m_dependencies;
  // The dependency check's memo: the check that rated this add-on last, its
  // state in that check and what it found. It keeps cycles finite and shared
  // dependencies rated once.
  uint32_t m_checkPass;
  uint32_t m_checkState;
  ADDON_REASON m_checkReason;
  ADDON_REASON m_checkDependencyReason;
};

typedef TSHashTable<UIADDON, HASHKEY_STRI> ADDONTABLE;

ADDONTABLE& AddOnsTable();

// The locale code Title-xxxx and Notes-xxxx lines are matched against.
const char* AddOnsLocaleCode();

// Applies the "##" lines of a table of contents (size bytes, need not end in 0) to
// the record.
void AddOnReadToc(UIADDON* addOn, const char* text, uint32_t size);
// The number of the first "## Interface: " line; 0 without one.
uint32_t AddOnTocInterfaceVersion(const char* text, uint32_t size);
// Calls found with every name of a disabled list's text (size bytes).
void AddOnsReadDisabledNames(const char* text, uint32_t size, void (*found)(const char* name, void* parameter),
                             void* parameter);
