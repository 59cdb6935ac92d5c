// The text-entry frame: a UTF-8 text with a cursor, a highlighted range, limits
// in letters and bytes and a ring of history lines, and the one keyboard focus
// shared by every edit box. The text may hold colour and hyperlink codes: a
// per-byte token table lets the cursor, deletion and the letter limit treat a
// colour code as invisible and a whole hyperlink as one letter.
//
// Edits cost in proportion to the change: the token table is re-read only around
// the edit, and the letter count is kept as the table changes.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "CSimpleFrame.h"

class CSimpleFontString;
class CSimpleTexture;
class CObserver;

class CSimpleEditBox : public CSimpleFrame {
public:
  enum : uint32_t {
    EDITBOX_AUTOFOCUS = 0x1,
    EDITBOX_MULTILINE = 0x2,
    EDITBOX_NUMERIC = 0x4,
    EDITBOX_PASSWORD = 0x8,
    EDITBOX_IGNOREARROWS = 0x10
  };
  enum : uint32_t { DIRTY_TEXT = 0x1, DIRTY_HIGHLIGHT = 0x2, DIRTY_CURSOR = 0x4 };
  enum : uint32_t {
    CODE_COLORSTART = 0,
    CODE_COLORSTOP = 1,
    CODE_NEWLINE = 2,
    CODE_PIPE = 3,
    CODE_HYPERLINKSTART = 4,
    CODE_HYPERLINKSTOP = 5,
    CODE_INVALIDCODE = 6
  };
  enum : uint32_t { TOKEN_ADVANCE = 0xFFFF, TOKEN_INLINK = 0x80000000u };
  enum EDITBOX_HANDLER : uint32_t {
    EDIT_ONENTERPRESSED,
    EDIT_ONESCAPEPRESSED,
    EDIT_ONSPACEPRESSED,
    EDIT_ONTABPRESSED,
    EDIT_ONTEXTCHANGED,
    EDIT_ONTEXTSET,
    EDIT_ONFOCUSGAINED,
    EDIT_ONFOCUSLOST,
    NUM_EDIT_HANDLERS
  };
  // The six listener slots follow the first six handlers.
  static constexpr uint32_t kNumListeners = 6;

  static CSimpleEditBox* s_focus;
  static const FrameScript_Class s_class;

  explicit CSimpleEditBox(CSimpleFrame* parent);
  ~CSimpleEditBox() override;
  const FrameScript_Class* GetScriptClass() const override { return &s_class; }
  int FindScriptMethod(lua_State* L, const char* name) override;
  void LoadXML(const XMLNode* node, CStatus* status) override;
  void LoadScripts(const XMLNode* node, CStatus* status) override;
  void RunOnUpdate(float elapsed) override;
  void OnRectChanged(const CRect& rect) override;
  static void RegisterScriptMethods();
  static void UnregisterScriptMethods();

  // ---- text model
  void RebuildTextInfo();
  int32_t AdvancePosition(int32_t pos, int32_t count, bool skipLinks) const;
  int32_t CountLetters(int32_t pos, int32_t bytes) const;
  int32_t NextToken(int32_t pos) const { return pos + int32_t(m_textInfo[pos] & TOKEN_ADVANCE); }
  int32_t PrevToken(int32_t pos) const;
  // False when the text was refused (a link too long for the token table).
  bool Insert(const char* text, bool notify, bool composition);
  void SetText(const char* text);
  void DeleteRange(int32_t start, int32_t end);
  void DeleteChars(int32_t amount);
  void DeleteHighlight() { DeleteRange(m_highlightLeft, m_highlightRight); }
  void MoveCursor(int32_t distance, bool extend);
  // Moves the cursor by a number of bytes, extending the highlight or dropping it.
  void StepCursor(int32_t bytes, bool extend);
  void MoveLeft(bool extend);
  void MoveRight(bool extend);
  void MoveWordLeft(bool extend);
  void MoveWordRight(bool extend);
  void MoveToStart(bool extend);
  void MoveToEnd(bool extend);
  void MoveLineUp(bool extend);
  void MoveLineDown(bool extend);
  void DeleteBackward();
  void DeleteForward();
  void DeleteWordBackward();
  void DeleteWordForward();
  void DeleteToStart();
  void DeleteToEnd();
  void HighlightText(int32_t start, int32_t end);
  void StartHighlight() { m_highlightLeft = m_highlightRight = m_cursorPos; }
  void ExtendHighlight(int32_t delta);
  void ClearHighlight();
  bool HasHighlight() const { return m_highlightLeft != m_highlightRight; }
  void SetHistoryLines(int32_t count);
  void AddHistoryLine(const char* text);
  void HistoryPrevious();
  void HistoryNext();
  void SetMaxLetters(int32_t max) { m_maxLetters = max; }
  void SetMaxBytes(int32_t max);
  void SetAutoFocus(bool on) { SetEditFlag(EDITBOX_AUTOFOCUS, on); }
  void SetMultiLine(bool on);
  void SetNumeric(bool on) { SetEditFlag(EDITBOX_NUMERIC, on); }
  void SetPassword(bool on);
  void SetIgnoreArrows(bool on) { SetEditFlag(EDITBOX_IGNOREARROWS, on); }
  bool IsMultiline() const { return m_editFlags & EDITBOX_MULTILINE; }
  bool IsPassword() const { return m_editFlags & EDITBOX_PASSWORD; }
  const char* GetText() const { return m_text; }
  int32_t GetLetterCount() const { return m_letters; }

  // ---- focus and input
  void SetFocus();
  void ClearFocus();
  void OnFocusChange(bool gained);
  void RunOnShow() override;
  void RunOnHide() override;
  bool OnMouseMove(const CMouseEvent& e) override;
  bool OnChar(const CCharEvent& e) override;
  bool OnKeyDown(const CKeyEvent& e) override;
  bool OnKeyUp(const CKeyEvent& e) override;
  bool OnKeyRepeat(const CKeyEvent& e) override;
  bool OnMouseDown(const CMouseEvent& e) override;
  bool OnMouseUp(const CMouseEvent& e) override;
  // The input method's events (the root's CImeEvent carries their words): word 0
  // the type, word 2 the flags or the index.
  bool OnIMEEvent(const CImeEvent& e) override;
  bool OnIMEEvent(const uint32_t (&words)[4]);
  // The composition's target clause and cursor from the input method.
  void UpdateIMEComposition();
  void InsertChar(uint32_t code);
  void CopyToClipboard();
  // Each character of the clipboard's text as if typed (InsertChar).
  void PasteFromClipboard();
  // The byte position under (x, y); false without a text rectangle.
  bool CharIndexAt(float x, float y, int32_t* position);
  void RunEditHandler(uint32_t handler);

  // ---- layout (the text region's side; without one the text is kept but not shown)
  void UpdateDirty();
  // Insets in layout units.
  void SetTextInsets(float left, float right, float top, float bottom);
  // Lays the text region out in the frame's rectangle (nothing before it has one).
  void LayoutText();
  void LayoutText(const CRect& rect);
  void SetTextColor(uint32_t color);
  void SetHighlightColor(uint32_t color);
  void LoadFontStringXML(const XMLNode* node, CStatus* status);

  uint32_t m_editFlags = EDITBOX_AUTOFOCUS;
  uint32_t m_dirtyFlags = 0;
  CSimpleFontString* m_fontString = nullptr;
  char* m_text = nullptr;
  uint32_t* m_textInfo = nullptr;
  char* m_passwordText = nullptr;
  int32_t m_textLength = 0;
  int32_t m_maxBytes = 0;
  int32_t m_maxLetters = 0;
  int32_t m_textSize = 32;
  int32_t m_visiblePos = 0;
  int32_t m_visibleLen = 0;
  CSimpleTexture* m_highlight[3] = {};
  int32_t m_highlightLeft = 0;
  int32_t m_highlightRight = 0;
  uint32_t m_mouseSelecting = 0;
  CSimpleTexture* m_cursor = nullptr;
  int32_t m_cursorPos = 0;
  float m_blinkSpeed = 0.5f;
  float m_blinkElapsed = 0.0f;
  TSGrowableArray<uint32_t> m_lines;
  int32_t m_historyLines = 0;
  int32_t m_historyPos = 0;
  TSFixedArray<char*> m_history;
  struct LISTENER {
    uint32_t id;
    CObserver* observer;
  } m_listeners[kNumListeners] = {};
  uint32_t m_imeInputMode = 0;
  CSimpleTexture* m_imeComposition = nullptr;
  CSimpleFrame* m_imeCandidates = nullptr;
  CSimpleTexture* m_imeCandidateHighlight = nullptr;
  int32_t m_imeCompositionStart = 0;
  int32_t m_imeCompositionEnd = 0;
  float m_textInsets[4] = {};  // bottom, left, top, right
  int32_t m_editHandlers[NUM_EDIT_HANDLERS] = {};
  // Letters in the token table, kept as it changes.
  int32_t m_letters = 0;
  uint32_t m_textColor = 0xFFFFFFFFu;
  uint32_t m_highlightColor = 0xFF606060u;

private:
  void SetEditFlag(uint32_t flag, bool on);
  // Whether the box may take a key or character: the focus rule.
  bool TakeFocusForInput();
  bool IsSpaceAt(int32_t pos) const;
  // Makes room for bytes more; the buffers grow in steps of 32, by half at least.
  void Reserve(int32_t bytes);
  // Re-reads the token table around the changed bytes [start, end) after the text
  // changed there. farBars: the edit touched a bar, so a link start far before it
  // may change. A link start too long for the table: with refuseLong false (and
  // nothing written), else read as a plain bar.
  bool Retokenize(int32_t start, int32_t end, bool farBars, bool refuseLong);
  // Whether a bar lies within three bytes of pos.
  bool BarNear(int32_t pos) const;
  // The bytes typing code inserts into text (at least 8 bytes), or null when the box
  // takes no such character.
  const char* TypedText(uint32_t code, char* text) const;
  // Pastes text with one insertion where that gives what typing it would: no
  // handler hears the characters, no limit cuts them, and the box holds no bar (the
  // typed bars are escaped, so no code or link can form). False, nothing done,
  // otherwise.
  bool PasteAtOnce(const char* text);
  void TrimToLimits();
  void CreateRegions();
  bool HasFont() const;
  float LineHeight() const;
  // The text as shown: one asterisk per byte in a password box.
  const char* ShownText();
  bool CursorInView() const;
  void UpdateTextLayout();
  void SetSingleLine();
  void ScrollTo(int32_t pos, float offset, float w);
  int32_t LineIndexOf(int32_t pos) const;
  float WidthBetween(int32_t from, int32_t to);
  void PlaceHighlight(CSimpleTexture* texture, int32_t start, int32_t end);
  void UpdateHighlight();
  void UpdateCursor();
};
