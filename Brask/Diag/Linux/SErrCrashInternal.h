// What the crash handler and the diagnostics of the error module share.
#pragma once

#include <cstdint>

// Creates the frame-data key once; any thread, any number of times.
void SErrFrameKeyCreate();
// The calling thread's frame-data text, or null when it has no block.
const char* SErrFrameText();

// Writes "Stack:\naddr2line -f -C -e <program> " and the return addresses of the
// caller's stack (the innermost, inside this routine, left out) into buffer, cut to
// size characters including the terminator.
void SErrWriteOwnStack(char* buffer, uint32_t size);

// The SIGUSR2 handler: answers a pending stack request aimed at the calling thread.
void SErrStackRequestSignal(int signal);
