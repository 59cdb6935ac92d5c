// The program's one installer of the function tables between modules (the seams
// by which a lower module reaches one above it). Every table the program fills is
// filled from here, directly or by the install function of the library that
// provides it; an entry left out stays null, which its table documents. Tests
// install their own tables.
//
// Main thread only.
#pragma once

// Fills every table; once at start-up, before the event loop starts the modules.
void ClientHooksInstall();
// Empties them again (each table back to its documented default); after the
// modules have shut down.
void ClientHooksRemove();
