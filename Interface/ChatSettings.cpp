// The chat settings of account data slot 4: the version, the custom channels, the
// zone channel mask, the colours and one section per window, as keyword lines.
#include "ChatWindows.h"

#include <cstdarg>

#include "AccountData/AccountData.h"
#include "ChatChannels.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "SMem.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

// Turns the chat state into keyword lines and back again. Saving goes from SaveChatSettings
// through WriteChatSettings to ChatSettingsWriteText; loading goes from LoadChatSettings through
// ReadChatSettings to ChatSettingsReadText, which cuts the text into lines and hands them one by
// one to ReadLine. READSTATE carries the current section and window from line to line, so the
// order of the lines matters. A load with nothing usable ends in ReadNothing, and both outcomes
// signal EVENT_UPDATE_CHAT_WINDOWS before they finish with ChatChannelsSettingsRead.
const uint32_t kChatSettingsSlot = 4;
// A settings file larger than the largest account-data message is no settings file.
const uint64_t kMaxStoredSettings = 8u << 20;
const uint32_t kLineSize = 128;
// Twice kLineSize, so a word taken from a split line is never cut.
const uint32_t kWordSize = 256;

// A VERSION line replaces this and a save writes it back unchanged. Stored message groups are
// applied only while it is 1.
int32_t s_chatSettingsVersion = 1;

// TOP and WINDOW have parsers of their own. The other four are plain lists ended by END, which
// leads back to WINDOW for the two window lists and to TOP for the rest.
enum SECTION { TOP, CHANNELS, COLORS, WINDOW, WINDOW_CHANNELS, WINDOW_MESSAGES };

struct READSTATE {
  SECTION section;
  // Null until a WINDOW line with a valid number is read. ReadTopLine sets it before the section
  // becomes WINDOW, so the window sections use it without a check.
  ChatWindow* window;
  TSGrowableArray<char*> savedChannels;  // owned; the channel list joins them after the read
};

// Adds the characters without a terminator, so Count() stays the exact number of bytes to write.
void Append(TSGrowableArray<char>* out, const char* text) {
  uint32_t length = SStrLen(text);
  uint32_t at = out->Count();
  out->SetCount(at + length);
  for (uint32_t i = 0; i < length; ++i) (*out)[at + i] = text[i];
}

void AppendFormat(TSGrowableArray<char>* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(TSGrowableArray<char>* out, const char* format, ...) {
  char line[kWordSize + 64];
  va_list args;
  va_start(args, format);
  SStrVPrintf(line, sizeof(line), format, args);
  va_end(args);
  Append(out, line);
}

// Whether a slot has exactly that name (without case) and is joined or suspended.
bool HasLiveSlot(const char* name) {
  // A slot whose number is 0 never matches, whatever its state.
  for (uint32_t i = 0; i < ChatChannelCount(); ++i) {
    const ChatChannel* c = ChatChannelAt(i);
    bool live = c->state == CHATCHANNEL_JOINED || c->state == CHATCHANNEL_SUSPENDED;
    if (c->number && live && !SStrCmpI(c->name, name)) return true;
  }
  return false;
}

// Id 1 gives bit 0 and id 32 gives bit 31. Other ids give 0, which also keeps the shift within the
// width of the type.
uint32_t ZoneBit(int32_t id) { return id >= 1 && id <= 32 ? 1u << (id - 1) : 0; }

void WriteWindow(TSGrowableArray<char>* out, uint32_t n, const ChatWindow& w) {
  AppendFormat(out, "WINDOW %u\n", n);
  if (w.name[0]) AppendFormat(out, "NAME %s\n", w.name);
  AppendFormat(out, "SIZE %d\n", w.size);
  AppendFormat(out, "COLOR %d %d %d %d\n", w.r, w.g, w.b, w.a);
  AppendFormat(out, "LOCKED %d\nDOCKED %d\nSHOWN %d\n\n", w.locked ? 1 : 0, w.docked, w.shown ? 1 : 0);
  Append(out, "MESSAGES\n");
  for (uint32_t g = 0; g < NUM_MESSAGE_GROUPS; ++g) {
    if (w.messageGroups[g]) AppendFormat(out, "%s\n", ChatMessageGroupName(g));
  }
  Append(out, "END\n\nCHANNELS\n");
  // Collects the bits of this window's zone channels, even those without a live slot. The names,
  // by contrast, are written only for live slots.
  uint32_t mask = 0;
  for (uint32_t i = 0; i < w.channels.Count(); ++i) {
    const char* entry = w.channels[i];
    if (!entry) continue;
    mask |= ZoneBit(w.channelIds[i]);
    if (HasLiveSlot(entry)) AppendFormat(out, "%s\n", entry);
  }
  Append(out, "END\n\n");
  // Limited to zones that are also in the global mask: window bits 20 (ids 3 and 5) with global
  // mask 7 give 4. Printed as signed, so a mask holding id 32 shows as a negative number.
  AppendFormat(out, "ZONECHANNELS %d\n\n", int32_t(mask & ChatChannelsGetZoneMask()));
  // The END before ZONECHANNELS closed the channel list; this one closes the window. ZONECHANNELS
  // must stand between them, because there ReadWindowLine applies it to the window and not to the
  // global mask.
  Append(out, "END\n\n");
}

// The next word of *p (separators space, CR, LF; at most kWordSize - 1 kept).
void NextWord(const char** p, char* out) {
  while (**p == ' ' || **p == '\r' || **p == '\n') ++*p;
  uint32_t n = 0;
  for (; **p && **p != ' ' && **p != '\r' && **p != '\n'; ++*p) {
    // Characters beyond the limit are still consumed, so an overlong word does not spill into the
    // next call.
    if (n + 1 < kWordSize) out[n++] = **p;
  }
  out[n] = 0;
}

// Moves *p past the word, so consecutive calls read consecutive numbers of a line.
int32_t NextNumber(const char** p) {
  char word[kWordSize];
  NextWord(p, word);
  return SStrToInt(word);
}

void ReadColor(const char* line) {
  const char* p = line;
  char word[kWordSize];
  NextWord(&p, word);
  ChatColorInfo* row = nullptr;
  // Type names are tried first and with case, so plain "CHANNEL" means the chat type and never a
  // numbered channel.
  for (uint32_t t = 0; t < NUM_SLASH_CMDS && !row; ++t) {
    if (!SStrCmp(ChatTypeColor(t).name, word)) row = ChatTypeColorRow(t);
  }
  if (!row && !SStrCmp(word, "CHANNEL", 7)) {
    // The names count from 1 and the rows from 0: "CHANNEL3" selects ChatChannelColor(2).
    int32_t n = SStrToInt(word + 7);
    if (n >= 1) row = ChatChannelColor(uint32_t(n - 1));
  }
  if (!row) return;
  // Values are reduced to a byte: 256 is stored as 0.
  row->r = uint8_t(NextNumber(&p));
  row->g = uint8_t(NextNumber(&p));
  row->b = uint8_t(NextNumber(&p));
  ChatWindowsSignalColor(row->name, *row);
}

// Turns bits back into names of the current locale, so a stored mask does not depend on the
// language it was saved under. Rows with ids outside 1 to 32 have no bit and are passed over.
void AddZoneChannels(ChatWindow* w, uint32_t mask) {
  for (int32_t i = 0; i < g_chatChannelsDB.GetNumRecords(); ++i) {
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecordByIndex(i);
    if (!(mask & ZoneBit(row->m_ID))) continue;
    const char* shortName = row->m_col12[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
    if (shortName && *shortName) ChatWindowAddChannel(w, shortName, row->m_ID);
  }
}

// The text after the line's first word and the one separator behind it.
const char* RestOfLine(const char* line) {
  // "NAME My Window" gives "My Window", and a line with only one word gives the empty end of the
  // line. Just one separator is skipped, so further leading spaces belong to the value.
  const char* p = line;
  while (*p == ' ') ++p;
  while (*p && *p != ' ') ++p;
  return *p ? p + 1 : p;
}

void ReadWindowLine(READSTATE* state, const char* line) {
  ChatWindow* w = state->window;
  if (!SStrCmpI(line, "CHANNELS")) return void(state->section = WINDOW_CHANNELS);
  if (!SStrCmpI(line, "MESSAGES")) return void(state->section = WINDOW_MESSAGES);
  if (!SStrCmpI(line, "END")) return void(state->section = TOP);
  const char* p = line;
  char word[kWordSize];
  NextWord(&p, word);
  if (!SStrCmpI(word, "NAME")) {
    // Takes the rest of the line because a window name may hold spaces, where NextWord would stop.
    SStrCopy(w->name, RestOfLine(line), sizeof(w->name));
  } else if (!SStrCmpI(word, "SIZE")) {
    w->size = NextNumber(&p);
  } else if (!SStrCmpI(word, "COLOR")) {
    w->r = uint8_t(NextNumber(&p));
    w->g = uint8_t(NextNumber(&p));
    w->b = uint8_t(NextNumber(&p));
    w->a = uint8_t(NextNumber(&p));
  } else if (!SStrCmpI(word, "LOCKED")) {
    w->locked = NextNumber(&p);
  } else if (!SStrCmpI(word, "DOCKED")) {
    w->docked = NextNumber(&p);
  } else if (!SStrCmpI(word, "SHOWN")) {
    w->shown = NextNumber(&p);
  } else if (!SStrCmpI(word, "ZONECHANNELS")) {
    AddZoneChannels(w, uint32_t(SStrToInt(RestOfLine(line))));
  }
}

void ReadTopLine(READSTATE* state, const char* line) {
  if (!SStrCmpI(line, "CHANNELS")) return void(state->section = CHANNELS);
  if (!SStrCmpI(line, "COLORS")) return void(state->section = COLORS);
  uint32_t length = SStrLen(line);
  // "WINDOW 3" has its number at index 7, so at least 8 characters are needed before line + 7 is
  // worth reading.
  if (!SStrCmpI(line, "WINDOW", 6) && length >= 8) {
    int32_t n = SStrToInt(line + 7);
    if (n >= 1 && n <= int32_t(NUM_CHAT_WINDOWS)) {
      state->window = ChatWindowGet(uint32_t(n));
      state->section = WINDOW;
    }
    return;
  }
  if (!SStrCmpI(line, "ZONECHANNELS", 12)) {
    const char* p = line + 12;
    int32_t mask = NextNumber(&p);
    ChatChannelsSetZoneMask(uint32_t(mask));
  }
}

void ReadLine(READSTATE* state, const char* line) {
  char word[kWordSize];
  const char* p = line;
  switch (state->section) {
    case TOP: return ReadTopLine(state, line);
    case WINDOW: return ReadWindowLine(state, line);
    default: break;
  }
  if (!SStrCmpI(line, "END")) {
    // Ending a list inside a window must not end the window, whose remaining lines still follow.
    state->section = state->section == WINDOW_CHANNELS || state->section == WINDOW_MESSAGES ? WINDOW : TOP;
    return;
  }
  NextWord(&p, word);
  if (state->section == CHANNELS) {
    // Only the first word counts. The copy belongs to the read state until ChatSettingsReadText
    // frees it.
    if (*word) *state->savedChannels.New() = SSTR_DUP(word);
  } else if (state->section == COLORS) {
    ReadColor(line);
  } else if (state->section == WINDOW_CHANNELS) {
    // Id 0 marks an entry stored by name; zone ids come in through AddZoneChannels.
    if (*word) ChatWindowAddChannel(state->window, word, 0);
  } else if (s_chatSettingsVersion == 1) {
    // Lines here only switch groups on; ChatSettingsReadText has cleared them all beforehand.
    // Unknown names are ignored.
    int32_t group = ChatMessageGroupIndex(word);
    if (group >= 0) state->window->messageGroups[group] = 1;
  }
}

// Announces the windows and every colour as they stand, since no COLORS line will do it.
void ReadNothing() {
  FrameScript_SignalEvent(EVENT_UPDATE_CHAT_WINDOWS);
  for (uint32_t t = 0; t < NUM_SLASH_CMDS; ++t) ChatWindowsSignalColor(ChatTypeColor(t).name, ChatTypeColor(t));
  for (uint32_t i = 0; ChatChannelColor(i); ++i)
    ChatWindowsSignalColor(ChatChannelColor(i)->name, *ChatChannelColor(i));
  // The last step of every read: the zone channels may be set up.
  ChatChannelsSettingsRead(nullptr, 0);
}

}  // namespace

int32_t ChatSettingsVersion() { return s_chatSettingsVersion; }

void ChatSettingsWriteText(TSGrowableArray<char>* out) {
  // Has to come first: the reader accepts VERSION only on the first line.
  AppendFormat(out, "VERSION %d\n\n", s_chatSettingsVersion);
  Append(out, "CHANNELS\n");
  for (uint32_t i = 0; i < ChatChannelCount(); ++i) {
    const ChatChannel* c = ChatChannelAt(i);
    // Zone channels are left out here because the mask below carries them.
    if (c->number && c->state == CHATCHANNEL_JOINED && c->zoneChannelId == 0) AppendFormat(out, "%s\n", c->name);
  }
  Append(out, "END\n\n");
  AppendFormat(out, "ZONECHANNELS %d\n\n", int32_t(ChatChannelsGetZoneMask()));
  Append(out, "COLORS\n");
  for (uint32_t t = 0; t < NUM_SLASH_CMDS; ++t) {
    const ChatColorInfo& c = ChatTypeColor(t);
    AppendFormat(out, "%s %d %d %d\n", c.name, c.r, c.g, c.b);
  }
  for (uint32_t i = 0; const ChatColorInfo* c = ChatChannelColor(i); ++i)
    AppendFormat(out, "%s %d %d %d\n", c->name, c->r, c->g, c->b);
  Append(out, "END\n\n");
  for (uint32_t n = 1; n <= NUM_CHAT_WINDOWS; ++n) WriteWindow(out, n, *ChatWindowGet(n));
}

void ChatSettingsReadText(const char* text, uint32_t size) {
  // Lines split at CR and LF, empty ones dropped, each cut to 127 characters.
  TSGrowableArray<char*> lines;
  char line[kLineSize];
  for (uint32_t i = 0; i < size && text[i];) {
    while (i < size && (text[i] == '\r' || text[i] == '\n')) ++i;
    uint32_t n = 0;
    for (; i < size && text[i] && text[i] != '\r' && text[i] != '\n'; ++i) {
      if (n + 1 < kLineSize) line[n++] = text[i];
    }
    line[n] = 0;
    if (n) *lines.New() = SSTR_DUP(line);
  }
  uint32_t first = 0;
  if (lines.Count() && !SStrCmpI(lines[0], "VERSION", 7)) {
    // Points at the separator behind the keyword, which NextWord skips.
    const char* p = lines[0] + 7;
    s_chatSettingsVersion = NextNumber(&p);
    first = 1;
  }
  // Stored lists name only the groups that are on. Without this clearing, a group on by default
  // but switched off by the player would come back with each load.
  if (s_chatSettingsVersion == 1) {
    for (uint32_t n = 1; n <= NUM_CHAT_WINDOWS; ++n) {
      for (uint8_t& group : ChatWindowGet(n)->messageGroups) group = 0;
    }
  }
  READSTATE state = {TOP, nullptr, {}};
  for (uint32_t i = first; i < lines.Count(); ++i) ReadLine(&state, lines[i]);
  for (uint32_t i = 0; i < lines.Count(); ++i) SMemFree(lines[i], __FILE__, __LINE__, 0);
  FrameScript_SignalEvent(EVENT_UPDATE_CHAT_WINDOWS);
  // The names passed here are freed right after the call.
  ChatChannelsSettingsRead(state.savedChannels.Ptr(), state.savedChannels.Count());
  for (uint32_t i = 0; i < state.savedChannels.Count(); ++i) SMEM_FREE(state.savedChannels[i]);
}

// A missing, empty, oversized or short-read file leaves the defaults in force.
void ReadChatSettings(HOSFILE, HOSFILE cacheFile, void*) {
  uint64_t size = cacheFile != HOSFILE_INVALID ? OsGetFileSize(cacheFile) : 0;
  if (size == 0 || size > kMaxStoredSettings) return ReadNothing();
  // No room for a terminator is needed, because ChatSettingsReadText stops at the given size.
  char* text = static_cast<char*>(SMemAlloc(uint32_t(size), __FILE__, __LINE__, 0));
  uint32_t total = 0;
  // A read may deliver less than asked for, so reading repeats until the size is reached, a read
  // fails or one yields 0 bytes.
  uint32_t read = 0;
  while (total < size && OsReadFile(cacheFile, text + total, uint32_t(size) - total, &read) && read) total += read;
  if (total != size) {
    SMemFree(text, __FILE__, __LINE__, 0);
    return ReadNothing();
  }
  ChatSettingsReadText(text, total);
  SMemFree(text, __FILE__, __LINE__, 0);
}

void WriteChatSettings(HOSFILE, HOSFILE cacheFile, void*) {
  if (cacheFile == HOSFILE_INVALID) return;
  TSGrowableArray<char> text;
  ChatSettingsWriteText(&text);
  uint32_t written = 0;
  if (text.Count()) OsWriteFile(cacheFile, text.Ptr(), text.Count(), &written);
}

void LoadChatSettings() { AccountDataLoad(kChatSettingsSlot, ReadChatSettings, nullptr); }

void SaveChatSettings() {
  ChatChannelsSaveDone();
  AccountDataSave(kChatSettingsSlot, WriteChatSettings, nullptr);
}
