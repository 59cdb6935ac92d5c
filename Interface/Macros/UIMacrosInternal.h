// What the macro module's units share.
#pragma once

#include <cstdint>

// Hands each non-empty line of text (split at runs of CR and LF, at most
// MACRO_LINE_SIZE - 1 characters kept) to visit in order.
void UIMacrosForEachLine(const char* text, void (*visit)(const char* line, void* param), void* param);
// Adds an entry (no counts, no order); null when the id is 0 or in use.
struct MACRONODE* UIMacrosAddEntry(int32_t id, const char* name, int32_t local);
void UIMacrosAddToCounts(MACRONODE* macro);
void UIMacrosRaiseLastId(int32_t id);
