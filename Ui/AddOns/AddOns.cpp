// The add-on table and its life cycle.
#include "AddOns.h"

namespace {

// Indexed by ADDON_REASON, so the order must follow the values of that enum.
const char* const kReasonTexts[] = {"LOADABLE", "MISSING", "DISABLED", "INTERFACE_VERSION"};

}  // namespace

// A value above the last reason gets the text "LOADABLE" instead of reading past the table.
const char* AddOnReasonText(ADDON_REASON reason) {
  return reason <= ADDON_REASON_INTERFACE_VERSION ? kReasonTexts[reason] : kReasonTexts[0];
}

uint32_t GetCodeInterfaceVersion() { return 26; }

uint32_t GetDataInterfaceVersion() { return 0; }

void AddOnsReadInterfaceVersion() {}

void AddOnsSetBindingsLoader(ADDONBINDINGSLOADER) {}

void AddOnsInitialize() {}

void AddOnsShutdown(bool) {}

void AddOnsLoadDisabledList() {}

void AddOnsSaveDisabledList() {}

void AddOnsReset() {}

void AddOnSetDisabled(const char*, bool) {}

bool AddOnIsDisabled(const char*) { return true; }

const char* AddOnGetTitle(const char*) { return nullptr; }

const char* AddOnGetNotes(const char*) { return nullptr; }

// Always refuses with ADDON_REASON_MISSING. The first reason pointer is written without a test and
// must not be null; the second is left untouched, so callers cannot read a result from it.
bool AddOnCanLoad(const char*, ADDON_REASON* reason, ADDON_REASON*) {
  *reason = ADDON_REASON_MISSING;
  return false;
}

bool AddOnLoad(const char*, CStatus*) { return false; }

void AddOnsLoadAll(CStatus*) {}

// Empties the caller's array, so names from an earlier use do not remain.
void AddOnsGetList(TSGrowableArray<const char*>* names) { names->SetCount(0); }

void AddOnDelete(const char*) {}

void AddOnsDeleteInterface() {}

void AddOnsRegisterScriptFunctions() {}

void AddOnsUnregisterScriptFunctions() {}
