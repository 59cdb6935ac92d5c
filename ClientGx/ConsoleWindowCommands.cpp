// The console window's own commands: colours, font, size, lines, spacing, clear,
// settings, defaults, close and repeat.
#include <cstdio>

#include "Base/Handle.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "ConsoleText.h"
#include "ConsoleWindowInternal.h"
#include "SStr.h"

using NQuorrel::CImVector;

namespace {

#define CATEGORY_CONSOLE 2u

bool InByte(int32_t v) { return v >= 0 && v <= 255; }

int32_t ParameterError(const char* command) {
  ConsoleWrite("Invalid number of parameters", ERROR_COLOR);
  ConsoleCommandShowHelp(command);
  return 0;
}

int32_t RangeError() {
  ConsoleWrite("One or more colors are not in the 0 to 255 range or missing.", ERROR_COLOR);
  ConsoleWrite("Make sure to specify the red, green and blue colors.", ERROR_COLOR);
  return 0;
}

int32_t CmdFontColor(const char* command, const char* arguments) {
  char name[64];
  int32_t r, g, b;
  // Empty arguments give EOF, which is below 4 too; %63s leaves room for the terminator in name.
  if (sscanf(arguments, "%63s %d %d %d", name, &r, &g, &b) < 4) return ParameterError(command);
  // The position in this list is the colour class, so its order must match the colour table's.
  // Background and highlight are absent and have their own commands.
  const char* const names[] = {"default", "input", "echo", "error", "warning", "admin", "global"};
  // The table size doubles as "not found", since a match gives 0 to 6.
  uint32_t colorClass = CONSOLE_COLORS;
  for (uint32_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
    if (!SStrCmpI(name, names[i])) colorClass = i;
  if (colorClass == CONSOLE_COLORS) {
    ConsoleWrite("Unknown color class. Choose 'input','echo','warning','admin',or 'global' as the first parameter",
                 ERROR_COLOR);
    return 0;
  }
  if (!InByte(r) || !InByte(g) || !InByte(b)) return RangeError();
  // Blue comes first in CImVector: "warning 255 200 0" sets class 4 to (0, 200, 255, 255). The new
  // entry reaches lines already prepared only through the recolouring that follows.
  g_console.colors[colorClass] = CImVector(uint8_t(b), uint8_t(g), uint8_t(r), 255);
  ConsoleRecolor(colorClass);
  return 1;
}

// Alpha comes first in the arguments: "128 0 0 64" gives CImVector(64, 0, 0, 128). No line needs
// recolouring, since PaintBackground reads these two entries at each paint.
int32_t SetArgb(const char* command, const char* arguments, uint32_t colorClass) {
  int32_t a, r, g, b;
  if (sscanf(arguments, "%d %d %d %d", &a, &r, &g, &b) < 4) return ParameterError(command);
  if (!InByte(a) || !InByte(r) || !InByte(g) || !InByte(b)) return RangeError();
  g_console.colors[colorClass] = CImVector(uint8_t(b), uint8_t(g), uint8_t(r), uint8_t(a));
  return 1;
}

int32_t CmdBgColor(const char* command, const char* arguments) { return SetArgb(command, arguments, BACKGROUND_COLOR); }

int32_t CmdHighlightColor(const char* command, const char* arguments) {
  return SetArgb(command, arguments, HIGHLIGHT_COLOR);
}

// Takes over ownership of font, which may be null: the console then has no font and new lines stay
// unprepared. Callers must follow it with ConsoleTextRebuildStrings, as the existing strings were
// made with the released font.
void ReplaceFont(HTEXTFONT font) {
  if (g_console.font) HandleRelease(g_console.font);
  g_console.font = font;
}

int32_t CmdFontSize(const char*, const char* arguments) {
  float size = 0.0f;
  if (sscanf(arguments, "%f", &size) < 1) size = 0.0f;
  // The argument is in thousandths of the screen height: 20 gives 0.02, while 100 is cut to 0.05
  // and unreadable text, taken as 0, is raised to 0.01.
  float height = size / 1000.0f;
  if (height < 0.01f) height = 0.01f;
  if (height > 0.05f) height = 0.05f;
  g_console.fontHeight = height;
  ReplaceFont(ConsoleMakeFont(g_console.fontName, height));
  // The panel keeps its height, so the line count changes: 0.2 at a font height of 0.04 shows 5.
  g_console.lines = g_console.height / height;
  ConsoleTextRebuildStrings();
  return 1;
}

int32_t CmdFont(const char*, const char* arguments) {
  char name[CONSOLE_FONT_CHARS];
  SStrPrintf(name, sizeof(name), "Fonts\\%s.ttf", arguments);
  // The new font is made before the old one is given up, so a name that yields none leaves the
  // current font and name in place. The argument goes without folder or extension: ARIALN becomes
  // Fonts\ARIALN.ttf.
  if (HTEXTFONT font = ConsoleMakeFont(name, g_console.fontHeight)) {
    ReplaceFont(font);
    SStrCopy(g_console.fontName, name, sizeof(g_console.fontName));
  }
  ConsoleTextRebuildStrings();
  return 1;
}

int32_t CmdConsoleLines(const char* command, const char* arguments) {
  if (!*arguments) {
    ConsoleWrite("Please specify how many lines to display", ERROR_COLOR);
    return 1;
  }
  float lines = 0.0f;
  if (sscanf(arguments, "%f", &lines) < 1) return ParameterError(command);
  // Zero changes nothing; 15 lines at 0.02 set a height of 0.3, to which OnIdle then slides an
  // open panel.
  if (lines == 0.0f) return 0;
  g_console.lines = lines;
  g_console.height = lines * g_console.fontHeight;
  return 1;
}

int32_t CmdClear(const char*, const char*) {
  ConsoleTextClear();
  return 1;
}

int32_t CmdProportional(const char*, const char*) {
  // Flips one flag, so a second call undoes the first; strings keep the flags they were made with
  // until rebuilt.
  g_console.fontFlags ^= 0x10u;
  ConsoleTextRebuildStrings();
  return 1;
}

int32_t CmdSpacing(const char*, const char* arguments) {
  float spacing = 0.0f;
  if (sscanf(arguments, "%f", &spacing) < 1) spacing = 0.0f;
  g_console.spacing = spacing;
  ConsoleTextRebuildStrings();
  return 1;
}

int32_t CmdSettings(const char*, const char*) {
  ConsoleWriteFormat("Font Height is %f", g_console.fontHeight);
  ConsoleWriteFormat("Font Name is %s", g_console.fontName);
  ConsoleWriteFormat("Number of Console Lines %f", g_console.lines);
  return 1;
}

int32_t CmdDefault(const char*, const char*) {
  ConsoleDefaultColors();
  g_console.fontHeight = CONSOLE_DEFAULT_HEIGHT;
  SStrCopy(g_console.fontName, CONSOLE_DEFAULT_FONT, sizeof(g_console.fontName));
  ReplaceFont(ConsoleMakeFont(g_console.fontName, g_console.fontHeight));
  ConsoleTextRebuildStrings();
  g_console.lines = CONSOLE_DEFAULT_LINES;
  g_console.height = CONSOLE_DEFAULT_LINES * CONSOLE_DEFAULT_HEIGHT;
  return 1;
}

int32_t CmdCloseConsole(const char*, const char*) {
  // Only the open state changes here; OnIdle slides the panel away.
  ConsoleTextSetOpen(false);
  return 0;
}

// "5 clear" stores "clear" with the count 5, and OnIdle runs it once per idle event. Empty
// arguments stop a running repeat, while a count of 0 or a missing command leaves it as it was. A
// command beyond 31 characters is cut.
int32_t CmdRepeat(const char*, const char* arguments) {
  if (!*arguments) {
    g_console.repeatCount = 0;
    return 1;
  }
  const char* rest = arguments;
  while (*rest && *rest != ' ' && *rest != '\t') ++rest;
  uint32_t count = SStrToUnsigned(arguments);
  while (*rest == ' ' || *rest == '\t') ++rest;
  if (count > 0 && *rest) {
    SStrCopy(g_console.repeat, rest, sizeof(g_console.repeat));
    g_console.repeatCount = count;
  }
  return 1;
}

struct WINDOWCOMMAND {
  const char* name;
  COMMANDHANDLER handler;
  const char* help;
};

// Registering and unregistering both walk this table, so a new row needs no further code.
const WINDOWCOMMAND s_commands[] = {
    {"fontcolor", CmdFontColor, "[ColorClassName] [Red 0-255] [Green 0-255] [Blue 0-255]"},
    {"bgcolor", CmdBgColor, "[alpha 0-255] [Red 0-255] [Green 0-255] [Blue 0-255]"},
    {"highlightcolor", CmdHighlightColor, "[alpha 0-255] [Red 0-255] [Green 0-255] [Blue 0-255]"},
    {"fontsize", CmdFontSize, "[15-50] arbitrary font size"},
    {"font", CmdFont, "[fontname] make sure to use the .ttf file name"},
    {"consolelines", CmdConsoleLines, "[number] number of lines to show in the console"},
    {"clear", CmdClear, "Clears the console buffer"},
    {"proportionaltext", CmdProportional, "Toggles fixed-width text characters"},
    {"spacing", CmdSpacing, "[float] specifies inter-character spacing, in pixels"},
    {"settings", CmdSettings, "Shows current font and console settings"},
    {"default", CmdDefault, "Resets all the font and console settings"},
    {"closeconsole", CmdCloseConsole, "Closes the Console window"},
    {"repeat", CmdRepeat, "Repeats a command"},
};

}  // namespace

void ConsoleRegisterWindowCommands() {
  for (const WINDOWCOMMAND& c : s_commands) ConsoleCommandRegister(c.name, c.handler, CATEGORY_CONSOLE, c.help);
}

void ConsoleUnregisterWindowCommands() {
  for (const WINDOWCOMMAND& c : s_commands) ConsoleCommandUnregister(c.name);
}
