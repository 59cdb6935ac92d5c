// The program's one installer of the function tables between modules (the seams
// by which a lower module reaches one above it or one not built yet). Every table
// the program fills is filled here, from the providers this build has; an entry
// left out stays null, which its table documents. Tests install their own tables.
//
// Main thread only.
#pragma once

// Fills every table; once at start-up, before the event loop starts the modules.
void ClientHooksInstall();
// Empties them again (each table back to its documented default); after the
// modules have shut down.
void ClientHooksRemove();
