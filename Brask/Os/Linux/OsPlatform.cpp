/*
 * Linux side of the window, message box, sound memory and hook calls, several of which do nothing
 * here.
 */
#include "Os/OsSystem.h"

#include <SDL.h>

#include <cstdio>

#include "SMem.h"

void OsSetWindowCaption(void* window, const char* title) { SDL_WM_SetCaption(title, "quillmar"); }

// Nobody is asked anything: the flags are ignored and the result is 0. Null strings print as empty
// because %s needs a valid pointer.
int32_t OsMessageBox(void* window, uint32_t flags, const char* text, const char* caption) {
  fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  return 0;
}

uint32_t OsMessageBoxStyle(uint32_t kind) { return 0; }

void* OsSoundMemAlloc(uint32_t size) { return SMemAlloc(size, "FMod", 0); }

void* OsSoundMemRealloc(void* block, uint32_t size) { return SMemReAlloc(block, size, "FMod", 0); }

void OsSoundMemFree(void* block) {
  // Null is filtered out here, so SMemFree is reached with real blocks only.
  if (block) SMemFree(block, "FMod", 0);
}

void OsHookThreadName(const char* name) {}
void OsHookThreadExit() {}
uint32_t OsHookContextCreate(const char* description) { return 0; }
void OsHookContextEnter(uint32_t handle) {}
void OsHookContextLeave(uint32_t handle) {}
void OsHookContextDestroy() {}
void OsClientInitialize() {}
void OsClientDestroy() {}
void OsSetMainWindow(void* window) {}
