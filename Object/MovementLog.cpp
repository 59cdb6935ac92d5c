// The movement and fall logs and the mover's fatal report.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Movement.h"
#include "MovementInternal.h"
#include "SErr.h"

namespace {

// Two optional text logs, toggled separately, and the report that ends the program when a mover's
// state breaks an assumption. The logging calls do nothing while their file is closed or the
// globals do not exist. Flushing after each line keeps the log complete up to a fatal stop.
void WriteLine(FILE* file, const char* format, va_list args) {
  if (!file) return;
  vfprintf(file, format, args);
  fflush(file);
}

// The fall log's name: the path with "__fall" before its extension (the text from
// the last '.', at most 4 characters); a path without one gets "__fall" appended.
void FallLogPath(const char* path, char* out, size_t outChars) {
  // "move.log" becomes "move__fall.log", while "move.json" becomes "move.json__fall" because
  // ".json" has five characters. The limit also rejects most dots that belong to a folder name.
  const char* dot = strrchr(path, '.');
  if (dot && strlen(dot) > 4) dot = nullptr;
  size_t stem = dot ? size_t(dot - path) : strlen(path);
  snprintf(out, outChars, "%.*s__fall%s", int(stem), path, dot ? dot : "");
}

bool Toggle(FILE*& file, const char* path) {
  if (file) {
    fclose(file);
    file = nullptr;
  } else {
    // Opening for writing empties an existing file, so switching a log off and on again starts it
    // afresh. A failed open returns false, the same as a log just closed.
    file = fopen(path, "wt");
  }
  return file != nullptr;
}

}  // namespace

void MovementLog(const char* format, ...) {
  CMovementGlobals* g = MovementGlobalsOrNull();
  if (!g || !g->moveLog) return;
  va_list args;
  va_start(args, format);
  WriteLine(g->moveLog, format, args);
  va_end(args);
}

void MovementFallLog(const char* format, ...) {
  CMovementGlobals* g = MovementGlobalsOrNull();
  if (!g || !g->fallLog) return;
  va_list args;
  va_start(args, format);
  WriteLine(g->fallLog, format, args);
  va_end(args);
}

void MovementLogBoth(const char* format, ...) {
  CMovementGlobals* g = MovementGlobalsOrNull();
  if (!g || (!g->fallLog && !g->moveLog)) return;
  va_list args;
  va_start(args, format);
  va_list copy;
  // vfprintf uses up the argument list it is given, so the second file needs its own copy, made
  // before the first write.
  va_copy(copy, args);
  WriteLine(g->fallLog, format, args);
  WriteLine(g->moveLog, format, copy);
  va_end(copy);
  va_end(args);
}

bool MovementToggleLog() {
  CMovementGlobals& g = MovementGlobals();
  return Toggle(g.moveLog, g.logPath);
}

bool MovementToggleFallLog() {
  CMovementGlobals& g = MovementGlobals();
  char path[300];
  FallLogPath(g.logPath, path, sizeof(path));
  return Toggle(g.fallLog, path);
}

void MovementFatal(const CMovement* m, const char* condition) {
  // SErrFatal must not return here, because the code below reads through m.
  if (!m) SErrFatal("%s", condition);
  CMovementGlobals* g = MovementGlobalsOrNull();
  int32_t simTime = g ? int32_t(g->currentTime - g->lastUpdateTime) : 0;
  uint32_t bits[4];
  const float values[4] = {m->m_position.x, m->m_position.y, m->m_position.z, m->m_facing};
  // The raw bits identify the floats exactly, where seven printed digits can round: 1.0 shows as
  // 0x3F800000.
  memcpy(bits, values, sizeof(bits));
  SErrFatal(
      "\"%s\"\nguid (0x%016llX) (%s)\nloc (%.7g, %.7g, %.7g) facing (%g degrees)\ntransport (0x%016llX)\n"
      "time moved (%u), time fallen (%u), sim time (%d)\nfall start elevation (%.7g), jump velocity (%.7g)\n"
      "(0x%08X, 0x%08X, 0x%08X) (0x%08X)",
      condition, MovementGuidLL(*m), m->m_activeLink.IsLinked() ? "active mover" : "not active mover",
      double(m->m_position.x), double(m->m_position.y), double(m->m_position.z), MovementDegrees(m->m_facing),
      static_cast<unsigned long long>(m->m_transportGUID), m->m_timeMoved, uint32_t(m->m_timeFallen), simTime,
      double(m->m_fallStartElevation), double(m->m_jumpVelocity), bits[0], bits[1], bits[2], bits[3]);
}
