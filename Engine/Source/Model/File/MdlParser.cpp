/*
 * Draws tokens from the scanner, checks them or takes their values, and formats text for output.
 * Nothing here puts a token back, so Accept and ReadOptionalCount hand their caller the token they
 * read beyond their own. Errors go to the status and set MDLPARSE_ERROR in m_flags without
 * stopping the parse, so the flags tell a caller whether a returned 0 is a real value.
 */
#include "Model/File/MdlParser.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

const char* CMdlParser::TokenText(int32_t token) const {
  return token == MDLTOK_UNKNOWN ? m_scanner->Text() : MDLTokenText(token);
}

// The end of the text and a scanner error both come back as 0 with an empty text. MDLPARSE_END
// then keeps the scanner from being called again, so the end is reported once; the scanner reports
// its own errors.
int32_t CMdlParser::NextToken(const char** text) {
  int32_t token = 0;
  if (!(m_flags & MDLPARSE_END)) {
    token = m_scanner->Scan();
    if (token == MDLTOK_END) {
      ReportEndOfFile();
      m_flags |= MDLPARSE_END;
    } else if (token == MDLTOK_ERROR) {
      m_flags |= MDLPARSE_ERROR | MDLPARSE_END;
      token = 0;
    }
  }
  if (text) *text = token ? TokenText(token) : "";
  return token;
}

int32_t CMdlParser::Expect(int32_t token) {
  const char* text = nullptr;
  int32_t read = NextToken(&text);
  return Check(token, read, text);
}

int32_t CMdlParser::Check(int32_t expected, int32_t token, const char* text) {
  if (token != expected) ReportExpectedFound(MDLTokenText(expected), text);
  return token;
}

// Either way *token is the one still to be handled: for a comma and "}" it is the "}", and without
// the comma it is whatever stood in its place.
bool CMdlParser::Accept(int32_t separator, int32_t* token, const char** text) {
  *token = NextToken(text);
  if (*token != separator) return false;
  *token = NextToken(text);
  return true;
}

int32_t CMdlParser::ReadInt() {
  const char* text = nullptr;
  int32_t token = NextToken(&text);
  return IntFromToken(token, text);
}

int32_t CMdlParser::IntFromToken(int32_t token, const char* text) {
  if (token == MDLTOK_LONG) return m_scanner->IntValue();
  ReportExpectedFound("Literal Long", text);
  return 0;
}

float CMdlParser::ReadFloat() {
  const char* text = nullptr;
  int32_t token = NextToken(&text);
  return FloatFromToken(token, text);
}

float CMdlParser::FloatFromToken(int32_t token, const char* text) {
  if (token == MDLTOK_FLOAT) return m_scanner->FloatValue();
  // A whole number will do for a float, but is rounded above 2^24: 16777217 becomes 16777216.
  if (token == MDLTOK_LONG) return float(m_scanner->IntValue());
  ReportExpectedFound("Literal Float", text);
  return 0.0f;
}

const char* CMdlParser::ReadString() {
  const char* text = nullptr;
  int32_t token = NextToken(&text);
  // The result points into the scanner's buffer, so it must be used or copied before the next
  // token is read.
  if (token == MDLTOK_STRING) return m_scanner->Text();
  ReportExpectedFound("Literal String", text);
  return nullptr;
}

int32_t CMdlParser::ReadOptionalCount(int32_t* token, const char** text) {
  *token = NextToken(text);
  if (*token != MDLTOK_LONG) return -1;
  // Saved before the next token is read, which may be a number too and replace the value.
  int32_t count = m_scanner->IntValue();
  *token = NextToken(text);
  return count;
}

void CMdlParser::ReportDuplicate(const char* text) {
  m_status->Add(3, "Error (line %d): Found duplicate \"%s\"\n", LineNumber(), text);
  m_flags |= MDLPARSE_ERROR;
}

void CMdlParser::ReportExpected(const char* text) {
  m_status->Add(3, "Error (line %d): Expected \"%s\"\n", LineNumber(), text);
  m_flags |= MDLPARSE_ERROR;
}

void CMdlParser::ReportUnexpected(const char* text) {
  m_status->Add(3, "Error (line %d): Unexpected token \"%s\"\n", LineNumber(), text);
  m_flags |= MDLPARSE_ERROR;
}

void CMdlParser::ReportExpectedFound(const char* expected, const char* found) {
  m_status->Add(3, "Error (line %d): Expected \"%s\", but found \"%s\"\n", LineNumber(), expected, found);
  m_flags |= MDLPARSE_ERROR;
}

void CMdlParser::ReportEndOfFile() {
  m_status->Add(3, "Error (line %d): Unexpected end of file\n", LineNumber());
  m_flags |= MDLPARSE_ERROR;
}

void CMdlParser::WarnCount(const char* name, int32_t expected, int32_t found) {
  // Leaves m_flags alone: a wrong count does not mark the parse as failed.
  m_status->Add(1, "Warning (line %d): Expected %d \"%s\", but found %d\n", LineNumber(), expected, name, found);
}

uint32_t MDLPrintf(TSGrowableArray<char>& out, const char* format, ...) {
  static char s_piece[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(s_piece, sizeof(s_piece), format, args);
  va_end(args);
  if (n <= 0) return out.Count();
  // vsnprintf returns the length wanted, not the length written: a piece of 1500 characters is cut
  // to 1023, the buffer less its zero.
  uint32_t length = uint32_t(n) > 1023 ? 1023 : uint32_t(n);
  uint32_t at = out.Count();
  // The text grows in steps of 1 MiB.
  if (uint64_t(at) + length > out.Capacity()) out.Reserve(length + 0x100000, false);
  out.SetCount(at + length);
  std::memcpy(out.Ptr() + at, s_piece, length);
  return out.Count();
}
