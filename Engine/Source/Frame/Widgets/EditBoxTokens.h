// The token table of an edit box's text, read from scratch: what the box keeps up
// to date around each edit. Tests and the fuzzer compare against it.
#pragma once

#include <cstdint>

// Writes the entries of the tokens of text[0, length) into info (zeroed by the
// caller, at least length entries) and counts the letters. A hyperlink start too
// long for the table (more than 65,535 bytes) is read as a plain bar, and the
// answer is false.
bool EditBoxTokenize(const char* text, int32_t length, uint32_t* info, int32_t* letters);
// Whether every hyperlink start of text fits the table.
bool EditBoxTokensFit(const char* text, int32_t length);
