/*
 * Fills a VekPackOptions from the command line. VekPackParse walks the leading arguments that
 * start with '-', taking values through ParseNumber, and then requires exactly two more arguments.
 * The options are changed as they are read, so after a false return they may be partly filled.
 */
#include "VekPackOptions.h"

#include <cstdlib>
#include <cstring>

#include "SComp.h"
#include "SFile2Format.h"

namespace {

// A whole number in base from text, nothing else.
bool ParseNumber(const char* text, int base, uint32_t limit, uint32_t* value) {
  char* end = nullptr;
  // strtoul would accept a sign and wrap "-1" to a huge value, and it would read empty text as 0.
  if (!*text || *text == '-' || *text == '+') return false;
  unsigned long v = strtoul(text, &end, base);
  // Trailing characters leave end short of the terminator. An overflowing number comes back as
  // ULONG_MAX, which is above the limits used here.
  if (*end || v > limit) return false;
  *value = uint32_t(v);
  return true;
}

}  // namespace

bool VekPackParse(int argc, const char* const* argv, VekPackOptions* options) {
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; ++arg) {
    const char* a = argv[arg];
    uint32_t value = 0;
    // When -s or -c is the last argument, the arg + 1 test fails and the option ends in the final
    // else as an error.
    if (!strcmp(a, "-s") && arg + 1 < argc) {
      if (!ParseNumber(argv[++arg], 10, 11, &value)) return false;
      options->writer.sectorShift = uint16_t(value);
    } else if (!strcmp(a, "-c") && arg + 1 < argc) {
      if (!ParseNumber(argv[++arg], 16, 0xFF, &value) || !value || (value & ~SCOMP_ALL_METHODS)) return false;
      options->mask = value;
      options->flags |= VEK_FLAG_COMPRESS;
    } else if (!strcmp(a, "-u")) {
      options->flags |= VEK_FLAG_SINGLE_UNIT;
    } else if (!strcmp(a, "-e")) {
      options->flags |= VEK_FLAG_ENCRYPTED;
    } else if (!strcmp(a, "-k")) {
      // The position-keyed form also sets the encrypted flag, because StoreFile enciphers only
      // when that one is present.
      options->flags |= VEK_FLAG_ENCRYPTED | VEK_FLAG_FIX_KEY;
    } else if (!strcmp(a, "-n")) {
      options->writer.listfile = false;
    } else if (!strcmp(a, "-m")) {
      options->writer.attributeFlags |= VEK_ATTR_MD5;
    } else {
      return false;
    }
  }
  if (argc - arg != 2) return false;
  options->folderArg = arg;
  return true;
}
