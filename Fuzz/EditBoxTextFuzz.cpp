// libFuzzer harness of the edit box's text model: the input is read as a list of
// edits (insertions of markup pieces and raw bytes, typed characters, deletions,
// cursor moves with and without Shift, highlights with any numbers, limits, the
// cursor put on any byte, history) and after each one the cursor and highlight
// must lie in the text and the token table and letter count must equal a fresh
// reading of the text. Any crash, sanitizer report or fatal assertion is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CSimpleEditBox.h"
#include "CSimpleTop.h"
#include "EditBoxTokens.h"
#include "FrameScript.h"
#include "FuzzInterface.h"
#include "SimpleFrameRegistry.h"

namespace {

const char* const kPieces[] = {
    "a",  "|",  "||", "|c",       "ffff0000",     "|cff00ff00", "|r",   "|H", "|h", "item:1", "[x]",
    "|n", "\n", " ",  "\xC3\xA9", "\xE2\x82\xAC", "\xC3",       "\x80", "H",  "h",  "c",      "|Hitem:17|h[Stone]|h"};

void Check(CSimpleEditBox* box) {
  int32_t length = box->m_textLength;
  if (box->m_cursorPos < 0 || box->m_cursorPos > length) abort();
  if (box->m_highlightLeft < 0 || box->m_highlightRight > length || box->m_highlightLeft > box->m_highlightRight)
    abort();
  if (box->m_text[length] != 0) abort();
  std::vector<uint32_t> fresh(size_t(box->m_textSize), 0);
  int32_t letters = 0;
  EditBoxTokenize(box->m_text, length, fresh.data(), &letters);
  for (int32_t i = 0; i < box->m_textSize; ++i) {
    if (box->m_textInfo[i] != fresh[size_t(i)]) abort();
  }
  if (letters != box->m_letters) abort();
}

void Start() {
  FuzzStartInterface("EditBoxTextFuzz");
  FrameScript_Initialize();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CSimpleTop* top = new CSimpleTop;
  auto* box = new CSimpleEditBox(nullptr);
  size_t at = 0;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  auto position = [&]() -> int32_t { return int32_t(next()) - 8; };
  while (at < size) {
    uint8_t op = next();
    bool shift = op & 0x80;
    switch (op & 0x1F) {
      case 0:
      case 1:
      case 2: {
        std::string text;
        for (uint8_t n = next() % 4; n > 0; --n) text += kPieces[next() % (sizeof(kPieces) / sizeof(kPieces[0]))];
        box->Insert(text.c_str(), false, shift);
        break;
      }
      case 3: {
        std::string raw;
        for (uint8_t n = next() % 16; n > 0; --n) {
          char c = char(next());
          if (c) raw += c;
        }
        if (shift) {
          box->SetText(raw.c_str());
        } else {
          box->Insert(raw.c_str(), false, false);
        }
        break;
      }
      case 4: {
        int32_t a = position(), b = position();
        if (a >= 0 && b >= a && b <= box->m_textLength) box->DeleteRange(a, b);
        break;
      }
      case 5: box->DeleteBackward(); break;
      case 6: box->DeleteForward(); break;
      case 7: box->DeleteWordBackward(); break;
      case 8: box->DeleteWordForward(); break;
      case 9: box->DeleteToStart(); break;
      case 10: box->DeleteToEnd(); break;
      case 11: box->MoveLeft(shift); break;
      case 12: box->MoveRight(shift); break;
      case 13: box->MoveWordLeft(shift); break;
      case 14: box->MoveWordRight(shift); break;
      case 15: box->MoveToStart(shift); break;
      case 16: box->MoveToEnd(shift); break;
      case 17: box->HighlightText(position(), position()); break;
      case 18: box->InsertChar(uint32_t(next()) | (uint32_t(next()) << 8)); break;
      case 19: box->SetMaxLetters(next() % 24); break;
      case 20: box->SetMaxBytes(next() % 48); break;
      case 21: {
        // Scripts may leave the cursor on any byte.
        int32_t p = next();
        if (p <= box->m_textLength) box->m_cursorPos = p;
        break;
      }
      case 22: box->SetHistoryLines(next() % 4); break;
      case 23: box->AddHistoryLine(box->GetText()); break;
      case 24: box->HistoryPrevious(); break;
      case 25: box->HistoryNext(); break;
      case 26:
        if (box->m_textLength > 400) box->SetText("");
        break;
      default: box->ClearHighlight(); break;
    }
    Check(box);
  }
  delete top;
  SimpleFrameRegistry_Destroy();
  return 0;
}
