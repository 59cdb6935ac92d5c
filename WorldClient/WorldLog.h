// "Logs\World.log": one line per problem the world met in outside data (a damaged
// file left out, a position off the map). Main thread only.
#pragma once

void WorldLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
