// The shell's own console commands and configuration variables: the system-message
// display and its filters, debug tooltips, gamma, the profanity filter switch, the
// remembered realm and terms-of-service state, the memory report and the report
// commands.
#pragma once

#include <cstdint>

void ClientRegisterCommands();
void ClientUnregisterCommands();
// The change handler of "ErrorFileLog" (registered with the game start).
bool ClientErrorFileLogChanged(class CVar* var, const char* oldValue, const char* newValue, uintptr_t arg);
// The profanity filter's switch, set by "profanityFilter" (on until then).
bool ClientProfanityFilterEnabled();
