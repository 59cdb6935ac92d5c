/*
 * Cuts a zero-terminated text into tokens, one per call of Scan, which skips blanks and comments,
 * counts lines and leaves number literals to Number. Both pass the token's characters to SetText,
 * which copies them into one buffer and moves the input on, so a token's text lasts only until the
 * next scan. The input text is not copied and must outlive the scanner. Errors go through the
 * virtual Report: the base class prints them to stderr, CMdlScanner adds them to a status.
 */
#include "Model/File/MdlLexer.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Model/File/MdlTokens.h"
#include "SMem.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdent(char c) { return IsIdentStart(c) || IsDigit(c); }
// The punctuation characters that are tokens of their own, as a table by code.
struct PunctTable {
  bool is[256] = {};
  PunctTable() {
    for (const char* p = "(){}[];,.=><!~?:+-|^&*/%"; *p; ++p) is[uint8_t(*p)] = true;
  }
};
const PunctTable s_punct;
bool IsPunct(char c) { return s_punct.is[uint8_t(c)]; }
// Setting bit 0x20 folds upper case into lower: 'A' (0x41) becomes 'a' (0x61) and gives 10.
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Length of an exponent ("e", optional sign, digits) at p, or 0 when none is there.
size_t ExponentLength(const char* p) {
  if (*p != 'e' && *p != 'E') return 0;
  size_t n = 1;
  if (p[n] == '+' || p[n] == '-') ++n;
  if (!IsDigit(p[n])) return 0;
  while (IsDigit(p[n])) ++n;
  return n;
}

bool IsFloatSuffix(char c) { return c == 'f' || c == 'F' || c == 'd' || c == 'D'; }

}  // namespace

mdl_scan::mdl_scan(const char* text, uint32_t bufferSize) : m_input(text), m_bufferSize(bufferSize) {
  m_text = static_cast<char*>(SMEM_ALLOC_ZERO(bufferSize + 1));
  if (!m_text) {
    // Inside the constructor this call reaches the base Report even for a CMdlScanner, so the
    // message goes to stderr and not to a status.
    Report("No space for scanner!");
    std::exit(1);
  }
}

mdl_scan::~mdl_scan() { SMEM_FREE(m_text); }

void mdl_scan::Report(const char* format, ...) {
  if (m_line) std::fprintf(stderr, "%d: ", m_line);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

void mdl_scan::OutputChar(char c) { std::fputc(c, stdout); }

void mdl_scan::Error(const char* message) {
  Report("%s", message);
  m_error = true;
}

void mdl_scan::OutputText() { std::fputs(m_text, stdout); }

int32_t mdl_scan::SetText(const char* start, const char* end, int32_t token) {
  size_t n = size_t(end - start);
  // The scan of an identifier or a number also needs the character after it.
  if (n + 1 > m_bufferSize) {
    m_input = end;
    Error("Token buffer overflow");
    return MDLTOK_ERROR;
  }
  std::memcpy(m_text, start, n);
  m_text[n] = 0;
  m_input = end;
  return token;
}

int32_t mdl_scan::Scan() {
  m_error = false;
  const char* p = m_input;
  while (!m_ended) {
    char c = *p;
    if (!c) {
      m_input = p;
      if (Wrap()) m_ended = true;
      break;
    }
    if (c == ' ' || c == '\t' || c == '\f' || c == '\r' || c == '\n') {
      if (c == '\n') ++m_line;
      ++p;
      continue;
    }
    if (uint8_t(c) == 0xEF && uint8_t(p[1]) == 0xBB && uint8_t(p[2]) == 0xBF) {
      p += 3;
      continue;
    }
    if (c == '/' && p[1] == '/') {
      p += 2;
      while (*p && *p != '\r' && *p != '\n') ++p;
      // With CR LF the comment ends at the CR and the LF is counted as a blank on the next round,
      // so the line counts once.
      if (*p == '\n') ++m_line;
      if (*p) ++p;
      continue;
    }
    if (c == '/' && p[1] == '*') {
      p += 2;
      while (*p && !(p[0] == '*' && p[1] == '/')) {
        if (*p == '\n') ++m_line;
        ++p;
      }
      // An unclosed comment stops at the closing zero, which must not be stepped over.
      if (*p) p += 2;
      continue;
    }
    if (c == '"') {
      const char* q = p + 1;
      while (*q && *q != '"') ++q;
      if (*q == '"') {
        // Both quotes count here, so a size of 255 admits 253 characters. Lines are counted before
        // Error so that the message names the line where the string ends.
        if (size_t(q + 1 - p) > m_bufferSize) {
          for (const char* r = p; r <= q; ++r)
            if (*r == '\n') ++m_line;
          m_input = q + 1;
          Error("Token buffer overflow");
          return MDLTOK_ERROR;
        }
        for (const char* r = p + 1; r < q; ++r)
          if (*r == '\n') ++m_line;
        int32_t token = SetText(p + 1, q, MDLTOK_STRING);
        // SetText leaves the input at the closing quote, which would open a new string on the next
        // scan.
        m_input = q + 1;
        return token;
      }
      // A lone quote matches nothing.
      OutputChar(c);
      ++p;
      continue;
    }
    bool sign = (c == '+' || c == '-');
    // A sign belongs to the number that touches it, so "1-2" gives 1 and then -2.
    const char* digits = sign ? p + 1 : p;
    if (IsDigit(*digits) || (*digits == '.' && IsDigit(digits[1]))) return Number(p);
    if (IsIdentStart(c)) {
      const char* q = p;
      while (IsIdent(*q)) ++q;
      int32_t token = SetText(p, q, MDLTOK_UNKNOWN);
      if (token == MDLTOK_UNKNOWN) token = MDLTokenFromKeyword(m_text);
      return token;
    }
    // The token is the character code, below MDLTOK_FIRST_TOKEN, so it cannot clash with the named
    // tokens.
    if (IsPunct(c)) return SetText(p, p + 1, int32_t(uint8_t(c)));
    OutputChar(c);
    ++p;
  }
  m_input = p;
  m_text[0] = 0;
  return MDLTOK_END;
}

// Tries float, hex, octal and decimal in that order, since the other forms may begin with decimal
// digits too. "1.", ".5", "2e3" and "4f" are floats; "12e" is the integer 12 and leaves "e" for
// the next token.
int32_t mdl_scan::Number(const char* start) {
  const char* p = start;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (IsDigit(*p)) ++p;
  size_t run = size_t(p - digits);
  // A float: digits "." digits, "." digits, or digits with an exponent or a suffix.
  const char* q = p;
  bool isFloat = false;
  if (*q == '.') {
    ++q;
    while (IsDigit(*q)) ++q;
    isFloat = true;
  }
  if (run || isFloat) {
    size_t e = ExponentLength(q);
    if (e) {
      q += e;
      isFloat = true;
    }
    if (run && !isFloat && IsFloatSuffix(*q)) isFloat = true;
    if (isFloat) {
      const char* end = IsFloatSuffix(*q) ? q + 1 : q;
      int32_t token = SetText(start, end, MDLTOK_FLOAT);
      if (token != MDLTOK_FLOAT) return token;
      char number[256];
      // The copy for strtof drops a plus sign and the suffix. At the model reader's size of 255,
      // SetText lets at most 254 characters through, which fit here with their zero.
      size_t n = size_t(q - (start + (*start == '+' ? 1 : 0)));
      std::memcpy(number, start + (*start == '+' ? 1 : 0), n);
      number[n] = 0;
      m_float = std::strtof(number, nullptr);
      return token;
    }
  }
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') && IsHex(digits[2])) {
    uint32_t value = 0;
    q = digits + 2;
    while (IsHex(*q)) value = value * 16 + uint32_t(HexValue(*q++));
    if (*q == 'l' || *q == 'L') ++q;
    int32_t token = SetText(start, q, MDLTOK_LONG);
    m_int = int32_t(negative ? 0u - value : value);
    return token;
  }
  // A leading zero means octal: 010 is 8, while 08 gives 0 and then 8 as a token of its own.
  if (digits[0] == '0') {
    int64_t value = 0;
    q = digits + 1;
    while (*q >= '0' && *q <= '7') {
      // Further digits are dropped once the next step could overflow 64 bits; the value is then
      // far beyond INT_MAX, so the clamp below decides the result.
      if (value <= INT64_MAX / 8) value = value * 8 + (*q - '0');
      ++q;
    }
    if (*q == 'l' || *q == 'L') ++q;
    int32_t token = SetText(start, q, MDLTOK_LONG);
    if (negative) value = -value;
    m_int = int32_t(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value);
    return token;
  }
  uint32_t value = 0;
  for (q = digits; IsDigit(*q); ++q) value = value * 10 + uint32_t(*q - '0');
  if (*q == 'l' || *q == 'L') ++q;
  int32_t token = SetText(start, q, MDLTOK_LONG);
  // Decimal and hex values wrap at 32 bits where octal ones are clamped: 4294967295 gives -1.
  m_int = int32_t(negative ? 0u - value : value);
  return token;
}

CMdlScanner::CMdlScanner(const char* text, uint32_t bufferSize, CStatus* status)
    : mdl_scan(text, bufferSize), m_status(status), m_length(uint32_t(std::strlen(text))) {}

void CMdlScanner::Report(const char* format, ...) {
  // Longer messages are cut to 255 characters.
  char message[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  m_status->Add(3, "Error (line %d): %s\n", m_line, message);
}
