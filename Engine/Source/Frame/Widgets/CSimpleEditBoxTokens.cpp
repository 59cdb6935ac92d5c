// The edit box's token table: one entry per byte, nonzero at the first byte of
// each token of the font system's markup (advance, code and whether it lies in a
// hyperlink), read again only around an edit, and the letter walks over it.
#include <cstring>

#include "BTPLArray.h"
#include "CSimpleEditBox.h"
#include "EditBoxTokens.h"
#include "Gx/Font/GxuFont.h"

namespace {

uint32_t Code(uint32_t entry) { return (entry >> 16) & 0xFF; }
uint32_t Advance(uint32_t entry) { return entry & CSimpleEditBox::TOKEN_ADVANCE; }
bool IsLetter(uint32_t code) {
  return code == CSimpleEditBox::CODE_NEWLINE || code == CSimpleEditBox::CODE_PIPE ||
         code == CSimpleEditBox::CODE_INVALIDCODE;
}

// A link start too long for the table reads as a plain bar (and clears fits).
uint32_t Scan(const char* text, int32_t pos, int32_t length, uint32_t* advance, bool* fits) {
  // Plain ASCII, most of a text, is one letter each: the font system's own answer,
  // without a call per byte.
  const uint8_t first = uint8_t(text[pos]);
  if (first < 0x80 && first != '|' && first != '\n' && first != 0) {
    *advance = 1;
    return GxuFontToken_Char;
  }
  int32_t codePoint = 0;
  uint32_t code = uint32_t(GxuFontScanToken(text + pos, advance, nullptr, 0, &codePoint, uint32_t(length - pos)));
  if (*advance <= CSimpleEditBox::TOKEN_ADVANCE) return code;
  *fits = false;
  *advance = 1;
  return CSimpleEditBox::CODE_INVALIDCODE;
}

// The tokens Retokenize reads on its way to the place where the old table agrees,
// kept for writing them: the storage stays between edits (main thread only).
struct SCANNED {
  uint32_t code;
  uint32_t advance;
};
TSGrowableArray<SCANNED> s_scanned;

// The entry of a token, with the link state before it updated past it.
uint32_t Entry(uint32_t code, uint32_t advance, bool* inLink) {
  if (code == CSimpleEditBox::CODE_HYPERLINKSTART) *inLink = true;
  uint32_t entry = advance | (code << 16) | (*inLink ? CSimpleEditBox::TOKEN_INLINK : 0u);
  if (code == CSimpleEditBox::CODE_HYPERLINKSTOP) *inLink = false;
  return entry;
}

}  // namespace

bool EditBoxTokenize(const char* text, int32_t length, uint32_t* info, int32_t* letters) {
  bool inLink = false, fits = true;
  *letters = 0;
  for (int32_t pos = 0; pos < length;) {
    uint32_t advance = 0;
    uint32_t code = Scan(text, pos, length, &advance, &fits);
    info[pos] = Entry(code, advance, &inLink);
    if (IsLetter(code)) ++*letters;
    pos += int32_t(advance);
  }
  return fits;
}

bool EditBoxTokensFit(const char* text, int32_t length) {
  for (const char* bar = text; (bar = static_cast<const char*>(memchr(bar, '|', size_t(text + length - bar))));) {
    int32_t pos = int32_t(bar - text);
    bool fits = true;
    uint32_t advance = 0;
    if (pos + 1 < length && text[pos + 1] == 'H') Scan(text, pos, length, &advance, &fits);
    if (!fits) return false;
    ++bar;
  }
  return true;
}

void CSimpleEditBox::RebuildTextInfo() {
  memset(m_textInfo, 0, sizeof(uint32_t) * uint32_t(m_textSize));
  EditBoxTokenize(m_text, m_textLength, m_textInfo, &m_letters);
}

bool CSimpleEditBox::Retokenize(int32_t start, int32_t end, bool farBars, bool refuseLong) {
  // Tokens that begin more than 16 bytes before the edit never looked at it, but
  // for a hyperlink start whose link data runs up to a bar at the edit.
  int32_t r = start > 16 ? start - 16 : 0;
  if (farBars && start > 4) {
    const void* bar = memrchr(m_text, '|', size_t(start - 3));
    if (bar) {
      int32_t t = int32_t(static_cast<const char*>(bar) - m_text);
      if (t < r && m_text[t + 1] == 'H') r = t;
    }
  }
  while (r > 0 && !m_textInfo[r]) --r;
  // The link state before r is the one after the token before it: a link start at r
  // may itself lie inside an earlier link.
  const int32_t before = PrevToken(r);
  const bool linkAtR =
      before >= 0 && (m_textInfo[before] & TOKEN_INLINK) && Code(m_textInfo[before]) != CODE_HYPERLINKSTOP;
  // Where the old table (beyond the edit) starts agreeing with the new reading.
  auto agrees = [&](int32_t pos, bool inLink) {
    if (pos < end) return false;
    if (pos >= m_textLength) return true;
    uint32_t old = m_textInfo[pos];
    if (!old) return false;
    return Code(old) == CODE_HYPERLINKSTART || ((old & TOKEN_INLINK) != 0) == inLink;
  };
  bool inLink = linkAtR, fits = true;
  int32_t stop = r;
  s_scanned.SetCount(0);
  while (!agrees(stop, inLink)) {
    uint32_t advance = 0;
    uint32_t code = Scan(m_text, stop, m_textLength, &advance, &fits);
    if (!fits && refuseLong) return false;
    Entry(code, advance, &inLink);
    // Doubling: the array's own steps are fixed, and a paste reads thousands of tokens.
    if (s_scanned.Count() == s_scanned.Capacity()) s_scanned.Reserve(s_scanned.Count() + 16, false);
    *s_scanned.New() = SCANNED{code, advance};
    stop += int32_t(advance);
  }
  for (int32_t i = r; i < stop && i < m_textLength; ++i) {
    if (m_textInfo[i] && IsLetter(Code(m_textInfo[i]))) --m_letters;
    m_textInfo[i] = 0;
  }
  inLink = linkAtR;
  int32_t pos = r;
  for (uint32_t i = 0; i < s_scanned.Count(); ++i) {
    const SCANNED& token = s_scanned[i];
    m_textInfo[pos] = Entry(token.code, token.advance, &inLink);
    if (IsLetter(token.code)) ++m_letters;
    pos += int32_t(token.advance);
  }
  return true;
}

int32_t CSimpleEditBox::PrevToken(int32_t pos) const {
  for (int32_t p = pos - 1; p >= 0; --p) {
    if (m_textInfo[p]) return p;
  }
  return -1;
}

int32_t CSimpleEditBox::CountLetters(int32_t pos, int32_t bytes) const {
  int32_t from = bytes < 0 ? pos + bytes : pos;
  int32_t to = bytes < 0 ? pos : pos + bytes;
  if (from < 0) from = 0;
  if (to > m_textLength) to = m_textLength;
  int32_t letters = 0;
  for (int32_t i = from; i < to; ++i) {
    if (m_textInfo[i] && IsLetter(Code(m_textInfo[i]))) ++letters;
  }
  return letters;
}

int32_t CSimpleEditBox::AdvancePosition(int32_t pos, int32_t count, bool skipLinks) const {
  int32_t p = pos;
  for (; count > 0 && p < m_textLength && m_textInfo[p]; --count) {
    while (p < m_textLength && m_textInfo[p]) {
      uint32_t entry = m_textInfo[p];
      uint32_t code = Code(entry);
      p += int32_t(Advance(entry));
      if (code == CODE_HYPERLINKSTOP) break;
      // With skipLinks every token of a link is passed through its stop.
      if (skipLinks && (entry & TOKEN_INLINK)) continue;
      if (IsLetter(code)) break;
    }
    // Colour ends and link stops cling to the letter before them.
    while (p < m_textLength && m_textInfo[p] &&
           (Code(m_textInfo[p]) == CODE_COLORSTOP || Code(m_textInfo[p]) == CODE_HYPERLINKSTOP))
      p += int32_t(Advance(m_textInfo[p]));
  }
  for (; count < 0 && p > 0; ++count) {
    for (;;) {
      int32_t q = PrevToken(p);
      if (q < 0) {
        p = 0;
        break;
      }
      p = q;
      uint32_t entry = m_textInfo[q];
      uint32_t code = Code(entry);
      if (code == CODE_HYPERLINKSTART || IsLetter(code)) {
        if (!skipLinks || !(entry & TOKEN_INLINK) || code == CODE_HYPERLINKSTART) break;
      }
      if (p == 0) break;
    }
    // Colour starts and link starts cling to the letter after them.
    for (int32_t q; p > 0 && (q = PrevToken(p)) >= 0;) {
      uint32_t code = Code(m_textInfo[q]);
      if (code != CODE_COLORSTART && code != CODE_HYPERLINKSTART) break;
      p = q;
    }
  }
  return p >= pos ? p - pos : pos - p;
}
