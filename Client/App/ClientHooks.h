// The program's one installer of the run-time tables between modules: the calls a
// lower module makes into a provider truly above it. Each providing library hands its
// table whole (or its part of one, ClientUnitTables.h), and ClientHooks.cpp names them
// all in one list; an entry a provider leaves null is named in the exceptions file
// with what its null does. Tests install their own tables.
//
// Main thread only.
#pragma once

// Fills every table; once at start-up, before the event loop starts the modules.
void ClientHooksInstall();
// Empties them again (each table back to its documented default), in the reverse
// order; after the modules have shut down.
void ClientHooksRemove();
