// Start-up and teardown of the base library as a whole.
#pragma once

// Starts the base library, once, right after the OS layer's OsFileInitialize and
// before anything else of the library is used: crash handling (crash log, signal
// handlers), the logs' initialised mark, and the per-user folder of the file system.
void BraskInitialize();

// Stops the base library, once, after the client's own teardown. In order: the
// registry; the crash handling (from here on a crash leaves no report); every log
// still open (flushed, closed, reported as "HSLOG"); the file system's read thread
// (waited for at most 5,000 ms) and file map; every archive-layer file and archive
// still open (reported as "HSFILE" and "HSARCHIVE", then destroyed). The reports
// print when the registry value "Debug Memory" under "Internal" is nonzero.
void BraskDestroy();
