// The shell's answers to the units' overlay questions (UNITOVERLAYHOOKS): their
// floating names and world texts, the windows a unit offers, weapon trails, bow
// strings, the kill's experience line and the melee attack of a right click. The
// program adds the name plates' entries and installs the table before any object is
// seen. Main thread only.
#pragma once

struct UNITOVERLAYHOOKS;

UNITOVERLAYHOOKS ClientWorldUnitOverlayHooks();
