// The lexer of the text model form: keywords, integer, float and string literals and
// punctuation from a zero-terminated text held in memory, with comments skipped and
// lines counted. Longest match wins; a keyword wins over an identifier of its text.
#pragma once

#include <cstdint>

#include "Base/Status.h"

enum {
  MDLTOK_END = 0,
  MDLTOK_ERROR = -2,
  MDLTOK_FIRST_TOKEN = 256,
  MDLTOK_LONG = 256,
  MDLTOK_FLOAT = 257,
  MDLTOK_STRING = 258,
  MDLTOK_UNKNOWN = 482,
};

class mdl_scan {
public:
  // bufferSize is the largest token the scanner holds (the model reader uses 255).
  mdl_scan(const char* text, uint32_t bufferSize);
  mdl_scan(const mdl_scan&) = delete;
  mdl_scan& operator=(const mdl_scan&) = delete;
  virtual ~mdl_scan();

  virtual int32_t Wrap() { return 1; }
  virtual void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual void OutputChar(char c);
  virtual void Error(const char* message);
  virtual void OutputText();

  int32_t Scan();
  // The current token's characters (a string's without its quotes).
  const char* Text() const { return m_text; }
  int32_t IntValue() const { return m_int; }
  float FloatValue() const { return m_float; }
  int32_t Line() const { return m_line; }

protected:
  int32_t m_line = 1;

private:
  int32_t Number(const char* start);
  int32_t SetText(const char* start, const char* end, int32_t token);

  const char* m_input;
  uint32_t m_bufferSize;
  char* m_text;
  bool m_error = false;
  bool m_ended = false;
  int32_t m_int = 0;
  float m_float = 0.0f;
};

// The lexer whose reports go to a status as errors with the current line.
class CMdlScanner : public mdl_scan {
public:
  CMdlScanner(const char* text, uint32_t bufferSize, CStatus* status);
  void Report(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  CStatus* Status() const { return m_status; }
  // Characters of the whole text: no count or id in it can exceed them.
  uint32_t TextLength() const { return m_length; }

private:
  CStatus* m_status;
  uint32_t m_length;
};
