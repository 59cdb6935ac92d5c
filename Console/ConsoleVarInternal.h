// Shared between the variable records and their commands; not for other modules.
#pragma once

#include <cstdint>

#include "ConsoleVar.h"

// Every variable, in creation order.
extern TSHashTable<CVar, HASHKEY_STRI> g_cvarTable;

// The command of every variable: shows or sets the variable named by command.
int32_t CVarCommandHandler(const char* command, const char* arguments);
