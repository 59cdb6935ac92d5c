// Positional format engine: works out the type of every argument position, fetches
// the arguments in position order, then formats one directive at a time with
// the C library's snprintf. Every directive is checked against a fixed
// grammar first, so no format text can make snprintf read an argument it was not
// given or write through a pointer.
#include "SStrPos.h"

#include <cstdio>
#include <cstring>

namespace {

const uint32_t kMaxPositions = 256;
const uint32_t kMaxSpecChars = 255;
const uint32_t kMaxFieldNumber = 9999;
const uint32_t kUnboundedSize = 0x100000;

enum ArgType : uint8_t { kInt32 = 0, kPointer = 1, kInt64 = 2, kDouble = 3 };

enum SpecKind : uint8_t {
  kLiteral,   // copied as text: rejected directives and a lone '%' at the end
  kPercent,   // "%%"
  kArgument,  // formats one argument
};

struct Spec {
  SpecKind kind;
  uint32_t length;                  // characters of the format it covers
  uint32_t position;                // argument position (kArgument)
  ArgType type;                     // (kArgument)
  char scratch[kMaxSpecChars + 1];  // the snprintf form (kArgument)
};

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits at p into *value; false when the number exceeds limit.
bool ReadNumber(const char*& p, uint32_t limit, uint32_t* value) {
  uint32_t n = 0;
  bool ok = true;
  for (; IsDigit(*p); ++p) {
    if (n > limit) continue;  // keep consuming; already out of range
    n = n * 10 + static_cast<uint32_t>(*p - '0');
  }
  if (n > limit) ok = false;
  *value = n;
  return ok;
}

// Reads the directive at spec (which points at a '%'). nextPosition is the
// position an unnumbered directive takes.
void ReadSpec(const char* spec, uint32_t nextPosition, Spec* out) {
  const char* p = spec + 1;
  out->kind = kLiteral;
  out->length = 1;
  if (*p == 0) return;  // lone '%' at the end: never read past the terminator
  if (*p == '%') {
    out->kind = kPercent;
    out->length = 2;
    return;
  }

  // The directive ends at its conversion letter or at the first character
  // the grammar does not allow (included, unless it is the terminator).
  auto reject = [&](const char* at) {
    out->kind = kLiteral;
    out->length = static_cast<uint32_t>(at - spec) + (*at ? 1 : 0);
  };

  uint32_t position = nextPosition;
  const char* q = p;
  uint32_t number = 0;
  bool inRange = ReadNumber(q, kMaxPositions, &number);
  if (*q == '$' && q != p) {
    if (!inRange || number > kMaxPositions) return reject(q);
    position = number ? number - 1 : 0;
    p = q + 1;
  }
  if (position >= kMaxPositions) return reject(p);

  // Flags, width and precision are copied to the scratch form as they stand.
  char* s = out->scratch;
  char* const sEnd = out->scratch + kMaxSpecChars;  // room for the terminator kept
  *s++ = '%';
  auto put = [&](char c) {
    if (s >= sEnd) return false;
    *s++ = c;
    return true;
  };
  for (; *p && strchr("-+ #0", *p); ++p)
    if (!put(*p)) return reject(p);
  const char* field = p;
  if (!ReadNumber(p, kMaxFieldNumber, &number)) return reject(p - 1);
  for (; field < p; ++field)
    if (!put(*field)) return reject(p);
  if (*p == '.') {
    if (!put(*p++)) return reject(p - 1);
    field = p;
    if (!ReadNumber(p, kMaxFieldNumber, &number)) return reject(p - 1);
    for (; field < p; ++field)
      if (!put(*field)) return reject(p);
  }

  // Length prefix. A lone 'l' means long, 64 bits on this platform (the compiler
  // checks literal formats against it); it is dropped elsewhere, since "%lc" and
  // "%ls" would take wide characters. 'L' is dropped: doubles are passed.
  bool wide = false;
  bool isLong = false;
  const char* half = nullptr;
  if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
    wide = true;
    p += 3;
  } else if (p[0] == 'l' && p[1] == 'l') {
    wide = true;
    p += 2;
  } else if (p[0] == 'h' && p[1] == 'h') {
    half = "hh";
    p += 2;
  } else if (p[0] == 'h') {
    half = "h";
    p += 1;
  } else if (p[0] == 'l') {
    isLong = sizeof(long) == 8;
    p += 1;
  } else if (p[0] == 'L') {
    p += 1;
  }

  char conversion = *p;
  if (isLong && conversion && strchr("diuxXDU", conversion)) wide = true;
  ArgType type;
  switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X': type = wide ? kInt64 : kInt32; break;
    case 'D':
      conversion = 'd';
      type = wide ? kInt64 : kInt32;
      break;
    case 'U':
      conversion = 'u';
      type = wide ? kInt64 : kInt32;
      break;
    case 'c':
    case 'C':
      if (wide || half) return reject(p);
      conversion = 'c';
      type = kInt32;
      break;
    case 's':
    case 'S':
    case 'p':
    case 'P':
      if (wide || half) return reject(p);
      conversion = conversion == 'S' ? 's' : conversion == 'P' ? 'p' : conversion;
      type = kPointer;
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
      if (wide || half) return reject(p);
      type = kDouble;
      break;
    default: return reject(p);
  }
  if (wide && !(put('l') && put('l'))) return reject(p);
  if (half) {
    for (; *half; ++half)
      if (!put(*half)) return reject(p);
  }
  if (!put(conversion)) return reject(p);
  *s = 0;
  out->kind = kArgument;
  out->length = static_cast<uint32_t>(p + 1 - spec);
  out->position = position;
  out->type = type;
}

union ArgValue {
  uint32_t int32;
  const void* pointer;
  uint64_t int64;
  double real;
};

// Writes the plain "%s" and "%d" directives, which nearly every text uses, without
// a call into snprintf (whose set-up costs more than the copy). Stores what fits in
// room - 1 characters and returns the full length, as snprintf would; false for
// every other directive (and a null string, which snprintf spells out).
bool PutPlain(const Spec& spec, const ArgValue& value, char* dest, size_t room, int* count) {
  if (spec.scratch[2] != 0) return false;
  const char* text;
  size_t length;
  char digits[12];
  if (spec.scratch[1] == 's' && value.pointer) {
    text = static_cast<const char*>(value.pointer);
    length = strlen(text);
  } else if (spec.scratch[1] == 'd') {
    int32_t number = static_cast<int32_t>(value.int32);
    uint32_t magnitude = number < 0 ? 0u - value.int32 : value.int32;
    char* d = digits + sizeof(digits);
    do {
      *--d = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude);
    if (number < 0) *--d = '-';
    text = d;
    length = static_cast<size_t>(digits + sizeof(digits) - d);
  } else {
    return false;
  }
  size_t stored = length < room - 1 ? length : room - 1;
  memcpy(dest, text, stored);
  dest[stored] = 0;
  *count = static_cast<int>(length);
  return true;
}

}  // namespace

uint32_t SStrPosVPrintf(char* buffer, uint32_t size, const char* format, va_list args) {
  if (!size || !buffer || !format) return 0;

  // First pass: the type of every argument position.
  ArgType types[kMaxPositions];
  memset(types, kInt32, sizeof(types));
  uint32_t positions = 0;
  uint32_t nextPosition = 0;
  Spec spec;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    ReadSpec(p, nextPosition, &spec);
    if (spec.kind == kArgument) {
      types[spec.position] = spec.type;
      nextPosition = spec.position + 1;
      if (positions < nextPosition) positions = nextPosition;
    }
    p += spec.length;
  }

  // Fetch in position order at each position's real size.
  ArgValue values[kMaxPositions];
  for (uint32_t i = 0; i < positions; ++i) {
    switch (types[i]) {
      case kInt32: values[i].int32 = va_arg(args, uint32_t); break;
      case kPointer: values[i].pointer = va_arg(args, const void*); break;
      case kInt64: values[i].int64 = va_arg(args, uint64_t); break;
      case kDouble: values[i].real = va_arg(args, double); break;
    }
  }

  // Second pass: the directives are read again (the same way, so they agree
  // with the first pass) instead of being kept in a table of fixed size.
  uint32_t out = 0;
  const uint32_t last = size - 1;  // the last byte is kept for the terminator
  nextPosition = 0;
  for (const char* p = format; *p && out < last;) {
    if (*p != '%') {
      buffer[out++] = *p++;
      continue;
    }
    ReadSpec(p, nextPosition, &spec);
    if (spec.kind == kPercent) {
      buffer[out++] = '%';
    } else if (spec.kind == kLiteral) {
      for (uint32_t i = 0; i < spec.length && out < last; ++i) buffer[out++] = p[i];
    } else {
      nextPosition = spec.position + 1;
      const ArgValue& value = values[spec.position];
      char* dest = buffer + out;
      size_t room = last - out + 1;
      int count = 0;
      if (!PutPlain(spec, value, dest, room, &count)) switch (spec.type) {
          case kInt32: count = snprintf(dest, room, spec.scratch, value.int32); break;
          case kPointer: count = snprintf(dest, room, spec.scratch, value.pointer); break;
          case kInt64: count = snprintf(dest, room, spec.scratch, static_cast<unsigned long long>(value.int64)); break;
          case kDouble: count = snprintf(dest, room, spec.scratch, value.real); break;
        }
      // A failed conversion stores nothing; a cut one stores what fitted.
      if (count < 0) count = 0;
      out += static_cast<uint32_t>(count) < last - out ? static_cast<uint32_t>(count) : last - out;
    }
    p += spec.length;
  }
  buffer[out] = 0;
  return out;
}

uint32_t SStrPosPrintf(char* buffer, uint32_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  uint32_t result = SStrPosVPrintf(buffer, size, format, args);
  va_end(args);
  return result;
}

uint32_t SStrPosVSprintf(char* buffer, const char* format, va_list args) {
  return SStrPosVPrintf(buffer, kUnboundedSize, format, args);
}

uint32_t SStrPosSprintf(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  uint32_t result = SStrPosVPrintf(buffer, kUnboundedSize, format, args);
  va_end(args);
  return result;
}

bool SStrPosCheckArgs(const char* format, const char* kinds) {
  if (!format || !kinds) return false;
  const uint32_t count = static_cast<uint32_t>(strlen(kinds));
  uint32_t nextPosition = 0;
  Spec spec;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      ++p;
      continue;
    }
    ReadSpec(p, nextPosition, &spec);
    // A directive outside the grammar (or a lone '%') would print as text: such a
    // format was not written for these arguments.
    if (spec.kind == kLiteral) return false;
    if (spec.kind == kArgument) {
      const char* q = p + 1;
      uint32_t number = 0;
      if (ReadNumber(q, kMaxPositions, &number) && *q == '$' && number == 0) return false;
      if (spec.position >= count) return false;
      const char kind = kinds[spec.position];
      const char conversion = spec.scratch[strlen(spec.scratch) - 1];
      if (kind == 'I' && spec.type != kInt32) return false;
      if (kind == 'S' && (spec.type != kPointer || conversion != 's')) return false;
      if (kind == 'F' && spec.type != kDouble) return false;
      if (kind != 'I' && kind != 'S' && kind != 'F') return false;
      nextPosition = spec.position + 1;
    }
    p += spec.length;
  }
  return true;
}
