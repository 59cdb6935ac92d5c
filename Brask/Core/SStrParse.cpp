// Tokenizer and decimal number parsers of the string module.
#include "SStr.h"

#include <cmath>
#include <cstring>

#include "SErr.h"

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// fraction[i][d] = d * 10^-(i+1): the first 20 digits after a decimal point.
struct FractionTable {
  double value[20][10];
  FractionTable() {
    for (int i = 0; i < 20; ++i)
      for (int d = 0; d < 10; ++d) value[i][d] = d * pow(10.0, -(i + 1));
  }
};

const FractionTable& Fractions() {
  // Built on first use; the function-local static makes the first call safe from
  // any thread.
  static const FractionTable table;
  return table;
}

}  // namespace

void SStrTokenize(const char** string, char* buffer, uint32_t bufferchars, const char* whitespace, int32_t* quoted) {
  BRASK_VALIDATE(string, "string");
  BRASK_VALIDATE(*string, "*string");
  BRASK_VALIDATE(buffer || !bufferchars, "buffer || !bufferchars");
  BRASK_VALIDATE(whitespace, "whitespace");
  const bool quoting = strchr(whitespace, '"') != nullptr;
  auto isSeparator = [whitespace](char c) { return c && strchr(whitespace, c) != nullptr; };

  const char* p = *string;
  bool inQuote = false;
  bool sawQuote = false;
  while (isSeparator(*p)) {
    if (quoting && *p == '"') {
      inQuote = !inQuote;
      sawQuote = true;
      ++p;
      // An opening quote starts the token; a closing one (an empty quoted run)
      // lets the skipping go on.
      if (inQuote) break;
      continue;
    }
    ++p;
  }

  uint32_t stored = 0;
  uint32_t taken = 0;
  while (*p) {
    char c = *p;
    if (quoting && c == '"') {
      // A quote right after unquoted text belongs to the next token.
      if (taken && !inQuote) break;
      inQuote = !inQuote;
      sawQuote = true;
      ++p;
      if (!inQuote) break;
      continue;
    }
    ++p;
    if (!inQuote && isSeparator(c)) break;
    ++taken;
    if (stored + 1 < bufferchars) buffer[stored++] = c;
  }

  if (bufferchars) buffer[stored] = 0;
  *string = p;
  if (quoted) *quoted = sawQuote ? 1 : 0;
}

int32_t SStrToInt(const char* string) {
  BRASK_VALIDATE(string, "string");
  bool negative = *string == '-';
  if (negative) ++string;
  uint32_t value = 0;
  for (; IsDigit(*string); ++string) value = value * 10 + static_cast<uint32_t>(*string - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

uint32_t SStrToUnsigned(const char* string) {
  BRASK_VALIDATE(string, "string");
  uint32_t value = 0;
  for (; IsDigit(*string); ++string) value = value * 10 + static_cast<uint32_t>(*string - '0');
  return value;
}

int64_t SStrToInt64(const char* string) {
  BRASK_VALIDATE(string, "string");
  bool negative = *string == '-';
  if (negative) ++string;
  uint64_t value = 0;
  for (; IsDigit(*string); ++string) value = value * 10 + static_cast<uint64_t>(*string - '0');
  return static_cast<int64_t>(negative ? 0u - value : value);
}

double SStrToDouble(const char* string) {
  BRASK_VALIDATE(string, "string");
  const FractionTable& fractions = Fractions();
  bool negative = *string == '-';
  if (negative) ++string;

  // Digits gather in a 32-bit word, folded into the double before it can
  // overflow (value * 10 + 9 stays below 2^32 while value <= 429,496,728).
  uint32_t value = 0;
  double folded = 0.0;
  int32_t digitsSinceFold = 0;
  for (; IsDigit(*string); ++string) {
    value = value * 10 + static_cast<uint32_t>(*string - '0');
    ++digitsSinceFold;
    if (value > 429496728u) {
      folded = folded * pow(10.0, digitsSinceFold) + value;
      value = 0;
      digitsSinceFold = 0;
    }
  }
  double result = folded != 0.0 ? folded * pow(10.0, digitsSinceFold) + value : static_cast<double>(value);

  if (*string == '.') {
    ++string;
    for (int32_t i = 0; IsDigit(*string); ++string, ++i) {
      int digit = *string - '0';
      result += i < 20 ? fractions.value[i][digit] : digit * pow(10.0, -(i + 1));
    }
  }
  if (*string == 'e' || *string == 'E') {
    ++string;
    if (*string == '+') ++string;
    result *= pow(10.0, SStrToInt(string));
  }
  return negative ? -result : result;
}

float SStrToFloat(const char* string) {
  BRASK_VALIDATE(string, "string");
  return static_cast<float>(SStrToDouble(string));
}
