// The console window: the text panel that slides down from the top of the screen
// on the console key (grave accent), drawn through two screen layers (background
// 6.0, text 7.0) and fed by input handlers of priority 7.0 that run before the
// user interface. It takes over the client's console output (ConsoleWrite).
#pragma once

#include <cstdint>

#include "Quorrel/CImVector.h"

struct CONSOLETEXTHOOKS;

// After the graphics device, the fonts and the screen layers exist.
void ConsoleInitialize();
// The lines' prepared texts in the window's font, for the program's installer
// (ConsoleTextSetHooks).
const CONSOLETEXTHOOKS* ConsoleWindowTextHooks();
void ConsoleDestroy();

void ConsoleSetKey(uint32_t key);
// A class above 8 is ignored; existing lines keep their colour.
void ConsoleSetColor(uint32_t colorClass, NQuorrel::CImVector color);

// Read by tests and by the commands.
float ConsoleGetFontHeight();
float ConsoleGetHeight();
float ConsoleGetBottom();
const char* ConsoleGetFontName();
bool ConsoleIsOpen();
