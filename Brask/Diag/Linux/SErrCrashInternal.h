// What the crash handler and the diagnostics of the error module share.
#pragma once

#include <cstdint>

// Creates the frame-data key once; any thread, any number of times.
void SErrFrameKeyCreate();
// The calling thread's frame-data text, or null when it has no block.
const char* SErrFrameText();

// Writes the stack text of frames (return addresses, innermost first) into buffer,
// cut to size characters including the terminator: one line
// "addr2line -f -C -e <module> <offset> ..." per run of frames in one module (lines
// joined by "\n", no final one), each offset in lower-case hexadecimal relative to
// where its module was loaded, so the line resolves as it stands. A frame outside
// any known module is listed under "??" by address. Returns the characters written.
// Safe in a signal handler that did not interrupt the dynamic loader.
uint32_t SErrWriteFrames(char* buffer, uint32_t size, void* const* frames, int count);

// Writes "Stack:\n", the stack text of the caller's stack (the innermost frame,
// inside this routine, left out) and "\n" into buffer, cut to size characters
// including the terminator.
void SErrWriteOwnStack(char* buffer, uint32_t size);

// The SIGUSR2 handler: answers a pending stack request aimed at the calling thread.
void SErrStackRequestSignal(int signal);
