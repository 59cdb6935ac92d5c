/*
 * Keeps a copy of the hooks it is given; the other portrait calls have empty bodies and change
 * nothing.
 */
#include "Portrait.h"

static PORTRAITHOOKS s_hooks = {};

// Copies the struct, so the caller's may be a temporary.
void PortraitSetHooks(const PORTRAITHOOKS& hooks) { s_hooks = hooks; }

void PortraitSetUnit(CSimpleTexture*, CGUnit_C*) {}

void PortraitSetTemporary(CSimpleTexture*, uint32_t, uint32_t, uint64_t) {}

void PortraitSetFromFile(CSimpleTexture*, const char*) {}

void PortraitMarkDirty(const uint64_t*) {}

void PortraitUpdateDirty() {}

void PortraitRegisterLightCommands() {}

void PortraitShutdown() {}
