// The parse context of one top-level block of a text model file and the primitives
// every block parser uses: tokens with their text, expected punctuation, literals,
// optional counts and the error reports (which mark the block as failed).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Status.h"
#include "Model/File/MdlLexer.h"
#include "Model/File/MdlTokens.h"
#include "Model/File/MdlTypes.h"

enum : uint32_t { MDLPARSE_ERROR = 0x1, MDLPARSE_END = 0x2 };

class CMdlParser {
public:
  CMdlParser(CMdlScanner* scanner, CStatus* status) : m_scanner(scanner), m_status(status) {}

  int32_t LineNumber() const { return m_scanner->Line(); }
  bool Failed() const { return (m_flags & MDLPARSE_ERROR) != 0; }
  CStatus* Status() const { return m_status; }
  CMdlScanner* Scanner() const { return m_scanner; }
  void SetFailed() { m_flags |= MDLPARSE_ERROR; }

  int32_t NextToken(const char** text = nullptr);
  int32_t Expect(int32_t token);
  int32_t Check(int32_t expected, int32_t token, const char* text);
  // True when the next token is the separator; the token after it is then read.
  bool Accept(int32_t separator, int32_t* token, const char** text);
  int32_t ReadInt();
  float ReadFloat();
  const char* ReadString();
  int32_t IntFromToken(int32_t token, const char* text);
  float FloatFromToken(int32_t token, const char* text);
  // The integer right after a keyword, with the token after it read; -1 when absent.
  int32_t ReadOptionalCount(int32_t* token, const char** text);

  void ReportDuplicate(const char* text);
  void ReportExpected(const char* text);
  void ReportUnexpected(const char* text);
  void ReportExpectedFound(const char* expected, const char* found);
  void ReportEndOfFile();
  void WarnCount(const char* name, int32_t expected, int32_t found);

  // The current token's text: the word itself for 482, else the token's text.
  const char* TokenText(int32_t token) const;

private:
  CMdlScanner* m_scanner;
  CStatus* m_status;
  uint32_t m_flags = 0;
};

// Appends a value-initialised element; the storage doubles, so long lists from text
// cost linear time.
template <class T>
T& MDLAppend(TSGrowableArray<T>& array) {
  if (array.Count() == array.Capacity()) array.Reserve(array.Count() > 16 ? array.Count() : 16, false);
  return *array.New();
}

// Opens a counted list: the optional count (-1 when absent), the '{' and the first
// token after it.
inline int32_t MDLOpenCountedList(CMdlParser& p, int32_t& token, const char*& text) {
  int32_t count = p.ReadOptionalCount(&token, &text);
  p.Check('{', token, text);
  token = p.NextToken(&text);
  return count;
}

// The items of an opened list: item(token, text) reads each while the token is
// keyword, then the '}'; an announced count (not -1) that differs is warned with
// name. Returns the items read.
template <class Item>
int32_t MDLReadListItems(CMdlParser& p, int32_t count, const char* name, int32_t keyword, int32_t token,
                         const char* text, Item item) {
  int32_t found = 0;
  while (token == keyword) {
    item(token, text);
    ++found;
    token = p.NextToken(&text);
  }
  p.Check('}', token, text);
  if (count != -1 && count != found) p.WarnCount(name, count, found);
  return found;
}

// An optional count, then "{" items opened by keyword "}".
template <class Item>
void MDLReadCountedList(CMdlParser& p, const char* name, int32_t keyword, Item item) {
  const char* text = nullptr;
  int32_t token = 0;
  int32_t count = MDLOpenCountedList(p, token, text);
  MDLReadListItems(p, count, name, keyword, token, text, item);
}

uint32_t MDLPrintf(TSGrowableArray<char>& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
