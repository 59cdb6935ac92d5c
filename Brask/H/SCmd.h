// The process-wide command-line option table.
//
// Subsystems register named switches and positional arguments under numeric
// ids, ask for a command line (or any string of arguments) to be parsed, and
// later query each option by id. A word beginning with '@' names a response
// file whose text supplies further words. Registration and parsing run on the
// main thread during start-up; the table has no lock.
//
// Registration mistakes are fatal assertions; the parsed text is outside data
// and only ever makes a parse fail (result 0, and a report to the error
// callback when one is given).
#pragma once

#include <cstdint>

#include "BTPLList.h"

// Flag options: the option starts set and naming it clears it. Number options:
// the value is parsed as signed. (One bit, two meanings.)
#define CMD_DEFAULT_ON 0x1u
#define CMD_SIGNED 0x1u
// The name is compared case-sensitively (otherwise ignoring case).
#define CMD_CASE_SENSITIVE 0x100u

// Value types; CMD_TYPE_MASK itself is invalid and makes every use of the option fail.
#define CMD_TYPE_FLAG 0x0u
#define CMD_TYPE_NUMBER 0x10000u
#define CMD_TYPE_STRING 0x20000u
#define CMD_TYPE_MASK 0x30000u

// Kinds: a switch, an optional or a required positional argument.
#define CMD_KIND_NAMED 0x0u
#define CMD_KIND_OPTIONAL 0x1000000u
#define CMD_KIND_REQUIRED 0x2000000u
#define CMD_KIND_MASK 0x3000000u

// Error codes reported to the error callback (and to SErrSetLastError).
#define CMD_ERROR_INVALID_ARGUMENT 0x85100065u  // "Invalid argument: %s"
#define CMD_ERROR_SYNTAX 0x8510006Du            // "The syntax of the command is incorrect."
#define CMD_ERROR_RESPONSE_FILE 110u            // "Unable to open response file: %s"
#define CMD_ERROR_RESPONSE_DEPTH 1921u          // "Response files nested too deeply: %s"

// Response files may name further response files down to this depth; a deeper
// one (for instance a file naming itself) fails the parse.
#define CMD_MAX_RESPONSE_DEPTH 16

// Words longer than this many characters are cut.
#define CMD_MAX_WORD 255

// What an option's callback is told after a value was applied.
struct CMDPARAMS {
  uint32_t flags;
  uint32_t id;
  const char* name;
  void* variableptr;
  uint32_t setvalue;
  uint32_t setmask;
  uint32_t value;  // bits of a flag option, the number of a number option, 0 for a string option
};

// What the error callback is told.
struct CMDERROR {
  uint32_t errorcode;
  const char* itemstring;   // the offending text
  const char* errorstring;  // the formatted message, "\n"-terminated
};

// An option's callback gets the option and the text its value came from; 0 fails the word.
typedef int32_t (*CMDCALLBACK)(const CMDPARAMS* params, const char* text);
// Gets each positional word no positional option is left for; 0 fails the word.
typedef int32_t (*CMDEXTRACALLBACK)(const char* word);
// Gets each report of a failing parse; the result is ignored.
typedef int32_t (*CMDERRORCALLBACK)(const CMDERROR* error);

// One row of a registration list.
struct ARGLIST {
  uint32_t flags;
  uint32_t id;
  const char* name;
  CMDCALLBACK callback;
};

// One registered option.
struct CMDDEF : public TSLinkedNode<CMDDEF> {
  uint32_t flags;
  uint32_t id;
  char name[16];
  int32_t namelength;
  uint32_t setvalue;  // flag option: the bits the option sets
  uint32_t setmask;   // flag option: the bits the option owns
  void* variableptr;  // caller's variable updated on every change, or null
  uint32_t variablebytes;
  CMDCALLBACK callback;
  int32_t given;  // 1 once the option appeared on a parsed line
  union {
    uint32_t num;
    char* string;  // string options: a private copy, or null
  } value;
};

// Registers an option; returns 1. name may be null (the empty name) and must
// have at most 15 characters; a switch needs a name, a flag option's variable is
// one 32-bit word, and no required positional argument may follow an optional
// one (each a fatal assertion). The caller's variable is not touched here.
int32_t SCmdRegisterOption(uint32_t flags, uint32_t id, const char* name, void* variableptr, uint32_t variablebytes,
                           uint32_t setvalue, uint32_t setmask, CMDCALLBACK callback);
// Registers count rows, each as (flags, id, name, null, 0, 1, 0xFFFFFFFF, callback). Returns 1.
int32_t SCmdRegisterOptionList(const ARGLIST* listptr, uint32_t count);

// Parses cmdline (skipfirst drops its first word, the program's name). Either
// callback may be null. 1 on success; 0 at the first failing word (options
// applied before it keep their values) or when a required positional argument
// is left unfilled.
int32_t SCmdParse(const char* cmdline, int32_t skipfirst, CMDEXTRACALLBACK extracallback,
                  CMDERRORCALLBACK errorcallback);
// SCmdParse on the OS layer's command line, skipping the program's name.
int32_t SCmdParseCommandLine(CMDEXTRACALLBACK extracallback, CMDERRORCALLBACK errorcallback);

// The value of the first record with the id (positional options first), 0 when
// there is none or it is a string option.
uint32_t SCmdGetNum(uint32_t id);
int32_t SCmdGetBool(uint32_t id);
// 1 when the first record with the id appeared on a parsed line.
int32_t SCmdIsGiven(uint32_t id);
// Copies the first such record's string (at most bufferchars - 1 characters;
// empty when it has none or is no string option). 1 when the id exists, else 0.
int32_t SCmdGetString(uint32_t id, char* buffer, uint32_t bufferchars);
// Frees every record and string; the table is empty afterwards. Returns 1.
int32_t SCmdDestroy();
