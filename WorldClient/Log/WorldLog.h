// The world's log, "Logs\World.log": one line per piece of map data left out (a
// damaged file, chunk or record) and per refused map, so a damaged installation
// shows what was skipped while the world goes on without it.
#pragma once

#include <cstdint>

// Writes one line (printf format). The log is created at the first line.
void WorldLogWrite(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Lines written since the program started; the tests count left-out data with it.
uint32_t WorldLogLineCount();
// Writes the buffered lines to the file.
void WorldLogFlush();
