// Floating world text: the types' parameters and fonts, and the texts' lives.
#include <cstring>

#include "BTPLArray.h"
#include "Base/ScreenUnits.h"
#include "ConsoleVar.h"
#include "FrameScriptEvents.h"
#include "Gx/Font/GxuFont.h"
#include "SStr.h"
#include "WorldTextInternal.h"

namespace {

// Keeps a font and a parameter row for each text type, and a list of every live text.
// WorldTextInitialize fills the tables from kTypes and the console settings and has to run before
// WorldTextCreate, which checks for a nonzero total time. Each text gets its own copy of its
// type's parameters, so filling the tables again leaves existing texts as they were. The list lets
// WorldTextDestroyStrings reach texts that belong to other owners; the destructor takes a text off
// it.
constexpr float kInchesToWorld = 0.027777778f;
constexpr float kZOffset = 0.27777779f;

HTEXTFONT s_fonts[NUM_WORLDTEXTTYPES];
WORLDTEXTPARAMS s_params[NUM_WORLDTEXTTYPES];
NQuorrel::CImVector s_typeColors[NUM_WORLDTEXTTYPES];
bool s_colorsSet = false;
// Every text alive, for leaving the world.
TSGrowableArray<WORLDTEXTSTRING*> s_texts;

struct SETTING {
  const char* name;
  const char* help;
  const char* value;
};
// The rows stand in the order of the enum below, which indexes this table and s_settings alike; a
// new setting needs its row and its enumerator at the same place.
const SETTING kSettings[] = {
    {"DamageFontHeight", "Height to use for drawing damage text", "0.035"},
    {"DamageFontOutline", "outline the damage text", "1"},
    {"DamageFontFadeInTime", "Fadein time for damage text", "200"},
    {"DamageFontTotalTime", "Total time to draw damage text", "1200"},
    {"DamageFontAscendDistance", "world inches to make the damage text rise", "7"},
    {"DamageFontCharSpacing", "character spacing for damage text", "-0.001"},
    {"DamageFontConeAngle", "", "0"},
};
enum { kHeight, kOutline, kFadeIn, kTotal, kAscend, kSpacing, kCone, kNumSettings };
CVar* s_settings[kNumSettings];

// Takes 0xAARRGGBB and passes blue first: 0xFFFF8040 gives blue 64, green 128, red 255 and alpha
// 255.
NQuorrel::CImVector Argb(uint32_t v) {
  return NQuorrel::CImVector(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
}

struct TYPEROW {
  float riseFactor;  // times A
  // Milliseconds from creation. Without WORLDTEXT_CRITICAL, a fade-out time equal to the total
  // means no fade-out. With a total of 0xFFFFFFFF the 32-bit age can never exceed it, so
  // WorldTextIsFinished stays false.
  uint32_t totalTime, fadeInTime, fadeOutTime;
  uint32_t color;
  float zOffset;
  float startHeight, fullHeight;  // times H
  uint32_t flags;
  float fontHeight;  // times H
  uint32_t fontFlags;
};
// Type 3's times come from the settings (its fade-out starts at its fade-in's end,
// the setting both read).
const TYPEROW kTypes[NUM_WORLDTEXTTYPES] = {
    {1, 800, 0, 800, 0xFFFFFFFF, kZOffset, 1, 1, 0x48, 1, 4},
    {1, 800, 0, 800, 0xFFFFFFFF, kZOffset, 1, 1, 0x48, 1, 4},
    {0, 800, 0, 800, 0xFFFFFFFF, kZOffset, 0, 1.5f, 0x10, 1.5f, 4},
    {1, 0, 0, 0, 0xFF00FF00, kZOffset, 1, 1, 0x08, 1, 0},
    {1, 800, 0, 800, 0xFFFFFFFF, kZOffset, 1, 1, 0x48, 1, 4},
    {2, 6000, 500, 400, 0x8094008B, 0, 1, 1, 0, 1, 0},
    {0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFF8040, kZOffset, 1, 1, 0, 1, 0},
};

}  // namespace

WORLDTEXTSTRING::~WORLDTEXTSTRING() {
  if (string) GxuFontDestroyString(&string);
  for (uint32_t i = 0; i < s_texts.Count(); ++i) {
    if (s_texts[i] != this) continue;
    // The last entry fills the gap, so the list's order is not kept; a text that is itself last is
    // written over itself and then cut off.
    s_texts[i] = s_texts[s_texts.Count() - 1];
    s_texts.SetCount(s_texts.Count() - 1);
    break;
  }
}

HTEXTFONT WorldTextFont(uint32_t type) { return type < NUM_WORLDTEXTTYPES ? s_fonts[type] : nullptr; }

const WORLDTEXTPARAMS& WorldTextGetParams(uint32_t type) {
  BRASK_ASSERT(type < NUM_WORLDTEXTTYPES);
  return s_params[type];
}

void WorldTextInitialize() {
  for (uint32_t i = 0; i < kNumSettings; ++i)
    s_settings[i] = CVar_Register(kSettings[i].name, kSettings[i].help, 0, kSettings[i].value, nullptr, 5, false, 0);
  const float h = ScreenNormToDiagonalY(s_settings[kHeight]->m_floatValue);

  const char* fontFile = FrameScript_GetText("DAMAGE_TEXT_FONT", -1, 0);
  if (fontFile && fontFile[0]) {
    for (uint32_t i = 0; i < NUM_WORLDTEXTTYPES; ++i) {
      // Overwriting a filled slot would lose its font, so WorldTextReleaseFonts has to come before
      // another initialisation.
      BRASK_VALIDATE(!s_fonts[i], "!s_worldTextFontHandles[i]");
      s_fonts[i] =
          TextBlockGenerateFont(fontFile, kTypes[i].fontFlags, ScreenDiagonalToNormY(kTypes[i].fontHeight * h));
    }
  }
  if (!s_colorsSet) {
    for (uint32_t i = 0; i < NUM_WORLDTEXTTYPES; ++i) s_typeColors[i] = Argb(kTypes[i].color);
    s_colorsSet = true;
  }

  const uint32_t fadeIn = uint32_t(s_settings[kFadeIn]->m_intValue);
  const uint32_t total = uint32_t(s_settings[kTotal]->m_intValue);
  // The default 7 gives about 0.194 world units, which type 5's factor doubles to 0.389.
  const float a = s_settings[kAscend]->m_floatValue * kInchesToWorld;
  for (uint32_t i = 0; i < NUM_WORLDTEXTTYPES; ++i) {
    const TYPEROW& t = kTypes[i];
    WORLDTEXTPARAMS& p = s_params[i];
    p.rise = t.riseFactor * a;
    p.totalTime = i == 3 ? total : t.totalTime;
    p.fadeInTime = i == 3 ? fadeIn : t.fadeInTime;
    p.fadeOutTime = i == 3 ? fadeIn : t.fadeOutTime;
    p.color = s_typeColors[i];
    p.shadowOffsetX = 0.001f;
    p.shadowOffsetY = -0.001f;
    p.shadowColor = Argb(0x7F000000);
    p.charSpacing = s_settings[kSpacing]->m_floatValue;
    p.zOffset = t.zOffset;
    p.xMargin = 0.0f;
    p.yMargin = 0.03f;
    p.startHeight = t.startHeight * h;
    p.fullHeight = t.fullHeight * h;
    // With both times 0, WorldTextSizeAt goes straight to its shrinking branch; the types that get
    // there have equal start and full heights, so their size stays constant and their string is
    // laid out once.
    p.enlargeTime = 0;
    p.shrinkTime = 0;
    p.flags = t.flags;
  }
}

void WorldTextReleaseFonts() {
  for (HTEXTFONT& font : s_fonts) {
    if (font) HandleRelease(font);
    font = nullptr;
  }
}

void WorldTextDestroyStrings() {
  for (uint32_t i = 0; i < s_texts.Count(); ++i)
    if (s_texts[i]->string) GxuFontDestroyString(&s_texts[i]->string);
}

HWORLDTEXT WorldTextCreate(uint32_t type, const char* text, const NQuorrel::CImVector* color) {
  BRASK_VALIDATE(type < NUM_WORLDTEXTTYPES, "type < NUM_WORLDTEXTTYPES");
  const WORLDTEXTPARAMS& params = s_params[type];
  BRASK_VALIDATE(params.fadeInTime <= params.totalTime, "params->fadeInTime <= params->totalTime");
  BRASK_VALIDATE(params.fadeOutTime <= params.totalTime, "params->fadeOutTime <= params->totalTime");
  auto* w = new WORLDTEXTSTRING;
  *s_texts.New() = w;
  w->worldTextType = int32_t(type);
  w->total = params.totalTime;
  w->params = params;
  if (color) w->params.color = *color;
  // The steps of an update divide by the total time, so it must not be 0.
  BRASK_VALIDATE(w->total, "worldTextPtr->totalTime");
  BRASK_VALIDATE(params.enlargeTime <= params.shrinkTime, "params->enlargeTime <= params->shrinkTime");
  BRASK_VALIDATE(params.shrinkTime <= w->total, "params->shrinkTime <= worldTextPtr->totalTime");
  // The buffer holds 63 characters and the terminator. The "%s" keeps percent signs in the text
  // literal. A null or empty text leaves the buffer empty, and Rebuild then makes no string.
  if (text && text[0]) SStrPrintf(w->text, sizeof(w->text), "%s", text);
  return HandleFromObject<HWORLDTEXT>(w);
}

bool WorldTextIsFinished(HWORLDTEXT text) {
  const WORLDTEXTSTRING* w = WorldTextObject(text);
  // A null handle counts as finished. The comparison is strict because WorldTextUpdate still
  // places a text whose age equals its total.
  return !w || w->elapsed > w->total;
}

void WorldTextSetShown(HWORLDTEXT text, bool shown) {
  if (WORLDTEXTSTRING* w = WorldTextObject(text)) w->hidden = shown ? 0 : 1;
}

void WorldTextRender(HWORLDTEXT text) {
  WORLDTEXTSTRING* w = WorldTextObject(text);
  // The string exists only after WorldTextUpdate has laid it out. The age plays no part here, so
  // the owner has to ask WorldTextIsFinished when to stop drawing.
  if (w && !w->hidden && w->string) GxuFontRenderString(w->string);
}
