// Starting another program detached from the game.
#pragma once

#include <cstdint>

// Words an argument vector holds at most, the program path included.
#define SPROCESS_MAX_ARGS 64u
// Characters (terminator included) a word or the program path keeps at most.
#define SPROCESS_MAX_WORD 1024u
#define SPROCESS_MAX_PATH 16384u

// Appends the words of string to argv from index *count on and raises *count; stops
// at the end of the string or when *count reaches SPROCESS_MAX_ARGS (argv must hold
// that many entries). Words are runs of non-white-space (isspace) characters; a run
// longer than SPROCESS_MAX_WORD - 1 characters continues as the next word. Each word
// is a new block of the C library's allocator, which the caller frees with free().
void SProcessSplitArguments(const char* string, char** argv, uint32_t* count);

// Starts program (searched along PATH when it has no '/') with the words of
// arguments, in a new session apart from the game's terminal, writing "Executing: "
// and the arguments to standard output first. No shell is involved: the words reach
// the program as they are. Returns 1 once the program runs; 0 when no process could
// be created or the program could not be executed (then "Failed!" is written too).
int32_t SProcessLaunch(const char* program, const char* arguments);
