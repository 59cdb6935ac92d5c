// Names over units and the floating texts that follow them.
#include "PlayerNameInternal.h"

#include <cmath>

#include "BTPLArray.h"
#include "Base/Handle.h"
#include "ConsoleVar.h"
#include "FrameScript.h"
#include "Gx/Font/GxuFont.h"
#include "SStr.h"
#include "WorldFrameHooks.h"
#include "WorldText.h"

namespace {

// Draws a name and floating texts at a point on each unit's model. PlayerNameCreate ties a record
// to the model through a geoset, and PlayerNameModelCallback receives that record with the point's
// world matrix, refreshes what is dirty and draws the name. PlayerNameBeginFrame has to precede a
// frame's callbacks and PlayerNameEndFrame has to follow them, because the frame number tells
// which records were reached. Settings and setters mark records dirty, and the rebuild waits until
// the name is shown.
constexpr uint32_t kNameAttachment = 22;
constexpr uint32_t kMountedNameAttachment = 23;
constexpr float kLineHeight = 0.2f;
constexpr uint32_t kTextChars = 260;

// The handle is the record's address, so a null handle gives a null record, which the callers
// test.
PLAYERNAMEDESC* Record(HPLAYERNAME name) { return reinterpret_cast<PLAYERNAMEDESC*>(name); }

struct CVARINFO {
  const char* name;
  const char* help;
  uint32_t* mask;
  uint32_t bit;
};
uint32_t s_playerMask = 0xFFFFFFFFu;
uint32_t s_unitMask = 0xFFFFFFFFu;
// A row's index is handed to its console variable and comes back in ShowSettingChanged, so the
// order of the rows matters at registration. The row without a name registers nothing, and its bit
// stays set in the player mask.
const CVARINFO s_cvarInfo[] = {
    {"UnitNamePlayerName", "Toggles showing your name in worldname", &s_playerMask, 0},
    {"UnitNamePlayerGuild", "Toggles showing your guild in worldname", &s_playerMask, 1},
    {"UnitNamePlayerTitle", "Toggles showing your title in worldname", &s_playerMask, 2},
    {nullptr, nullptr, &s_playerMask, 3},
    {"UnitNameUnitName", "Toggles showing units' names in worldname", &s_unitMask, 0},
    {"UnitNameUnitGuild", "Toggles showing units' guilds in worldname", &s_unitMask, 1},
    {"UnitNameUnitTitle", "Toggles showing units' titles in worldname", &s_unitMask, 2},
    {"UnitNameUnitSummonedBy", "Toggles showing units' owners in worldname", &s_unitMask, 3},
};

TSGrowableArray<PLAYERNAMEDESC*> s_names;
CGxFont* s_font = nullptr;
CVar* s_unitShowMode = nullptr;
uint32_t s_frame = 0;

bool ShowSettingChanged(CVar*, const char*, const char* newValue, uintptr_t index) {
  BRASK_VALIDATE(index < sizeof(s_cvarInfo) / sizeof(s_cvarInfo[0]),
                 "index < (sizeof(s_cvarInfo) / sizeof(s_cvarInfo[0]))");
  const CVARINFO& info = s_cvarInfo[index];
  // Names are rebuilt if the mask really changed. Setting index 5 to "0" clears bit 1 of
  // s_unitMask, from 0xFFFFFFFF to 0xFFFFFFFD; a second "0" dirties nothing. A null value counts
  // as off.
  const uint32_t before = *info.mask;
  if (newValue && SStrToInt(newValue) != 0)
    *info.mask |= 1u << info.bit;
  else
    *info.mask &= ~(1u << info.bit);
  if (*info.mask != before)
    for (uint32_t i = 0; i < s_names.Count(); ++i) s_names[i]->flags |= NAME_TEXT_DIRTY;
  return true;
}

NQuorrel::CImVector FromArgb(uint32_t v) {
  // The lowest byte goes first: 0xFF102030 is passed as 0x30, 0x20, 0x10, 0xFF.
  return NQuorrel::CImVector(uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
}

// Rows: the right axis in the ground plane, the up axis, the view direction.
NQuorrel::C44Matrix FacingMatrix(NQuorrel::C3Vector d) {
  NQuorrel::C44Matrix b;
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (len > 0.0f) d = {d.x / len, d.y / len, d.z / len};
  b.c0 = d.x;
  b.c1 = d.y;
  b.c2 = d.z;
  // (y, -x) is perpendicular to the view in the ground plane, which keeps the text level. Looking
  // along (1, 0, 0) gives right (0, -1, 0) and, from the cross product of right and view below, up
  // (0, 0, 1).
  float rx = d.y;
  float ry = -d.x;
  const float rlen = std::sqrt(rx * rx + ry * ry);
  if (rlen > 0.0f) {
    rx /= rlen;
    ry /= rlen;
  } else {
    // Looking straight up or down: any ground axis will do.
    rx = 1.0f;
    ry = 0.0f;
  }
  b.a0 = rx;
  b.a1 = ry;
  b.a2 = 0.0f;
  b.b0 = ry * d.z;
  b.b1 = -rx * d.z;
  b.b2 = rx * d.y - ry * d.x;
  return b;
}

void BuildText(PLAYERNAMEDESC* r) {
  // The old string goes first, so a unit whose text has become empty, or a missing font, leaves no
  // string behind.
  if (r->string) GxuFontDestroyString(&r->string);
  r->heightOffset = 0.0f;
  char text[kTextChars];
  text[0] = '\0';
  const uint32_t lines = PlayerNameUnitNameText(r->m_unitPtr, s_playerMask, s_unitMask, text, kTextChars);
  text[kTextChars - 1] = '\0';
  // The name is raised by its own height so that more lines grow upwards: three lines give 0.6.
  r->heightOffset = kLineHeight * float(lines);
  if (s_font && text[0]) {
    const NQuorrel::C3Vector origin;
    GxuFontCreateString(s_font, text, kLineHeight, &origin, 100000.0f, 100000.0f, 0.0f, &r->string, 2, 1, 0xC8,
                        &r->color);
  }
  // Cleared even when no string was made, so the build is not retried each frame; the next change
  // marks it again.
  r->flags &= ~NAME_TEXT_DIRTY;
}

}  // namespace

PLAYERNAMEDESC::~PLAYERNAMEDESC() {
  if (string) GxuFontDestroyString(&string);
  // The geoset was added with a pointer to this record, so it has to leave the model before the
  // record is gone. A negative id means there is none to remove.
  if (m_unitPtr && geosetId >= 0) {
    if (HMODEL model = PlayerNameUnitModel(m_unitPtr)) {
      PlayerNameRemoveGeoset(model, uint32_t(geosetId));
      PlayerNameReleaseModel(model);
    }
  }
  for (HWORLDTEXT& t : texts) {
    if (t) HandleRelease(t);
    t = nullptr;
  }
  for (uint32_t i = 0; i < s_names.Count(); ++i) {
    if (s_names[i] != this) continue;
    // The last entry fills the gap, so the list's order is not kept. Each record is entered once,
    // at creation, so the search can stop here.
    s_names[i] = s_names[s_names.Count() - 1];
    s_names.SetCount(s_names.Count() - 1);
    break;
  }
}

void PlayerNameInitialize() {
  // A repeated initialisation would otherwise lose the earlier font. If no font file is named,
  // s_font stays null and BuildText makes no strings.
  PlayerNameShutdown();
  const char* fontFile = nullptr;
  if (FrameScript_GetGlobalString("UNIT_NAME_FONT", &fontFile) && fontFile && fontFile[0])
    GxuFontCreateFont(fontFile, 0.99f, &s_font, 4);
  s_unitShowMode = CVar_Lookup("UnitNameRenderMode");
  for (uintptr_t i = 0; i < sizeof(s_cvarInfo) / sizeof(s_cvarInfo[0]); ++i)
    if (s_cvarInfo[i].name)
      CVar_Register(s_cvarInfo[i].name, s_cvarInfo[i].help, 0, "1", ShowSettingChanged, 1, false, i);
}

// Releases the font alone; existing records and their strings stay.
void PlayerNameShutdown() {
  if (s_font) GxuFontDestroyFont(&s_font);
  s_font = nullptr;
}

HPLAYERNAME PlayerNameCreate(CGUnit_C* unit) {
  BRASK_VALIDATE(unit, "unitPtr");
  // The model first: a unit without one gets no record at all.
  HMODEL model = PlayerNameUnitModel(unit);
  if (!model) return nullptr;
  auto* r = new PLAYERNAMEDESC;
  r->m_unitPtr = unit;
  // Starting the clock here keeps the first text update from counting time before the record
  // existed.
  r->tick = PlayerNameTickCount();
  *s_names.New() = r;
  // A mounted unit's name hangs from a different attachment. If the model lacks the attachment,
  // the zero point is used.
  const uint32_t attachment = PlayerNameUnitMountDisplayId(unit) > 0 ? kMountedNameAttachment : kNameAttachment;
  NQuorrel::C3Vector point;
  if (!PlayerNameAttachmentPosition(model, attachment, &point)) point = NQuorrel::C3Vector();
  // If no id is written, geosetId becomes -1, which PlayerNameSetPosition and the destructor take
  // as no geoset.
  uint32_t id = uint32_t(-1);
  PlayerNameAddGeoset(model, &point, r, &id);
  r->geosetId = int32_t(id);
  PlayerNameReleaseModel(model);
  return HandleFromObject<HPLAYERNAME>(r);
}

void PlayerNameSetTextDirty(HPLAYERNAME name) {
  if (PLAYERNAMEDESC* r = Record(name)) r->flags |= NAME_TEXT_DIRTY;
}

void PlayerNameSetColorDirty(HPLAYERNAME name) {
  if (PLAYERNAMEDESC* r = Record(name)) r->flags |= NAME_COLOR_DIRTY;
}

// Does nothing for a null handle or a record without a geoset. The model is fetched for this call
// and released again at its end.
void PlayerNameSetPosition(HPLAYERNAME name, const NQuorrel::C3Vector* position) {
  PLAYERNAMEDESC* r = Record(name);
  if (!r || !r->m_unitPtr || r->geosetId < 0) return;
  HMODEL model = PlayerNameUnitModel(r->m_unitPtr);
  BRASK_VALIDATE(model, "charModel");
  PlayerNameSetGeosetPosition(model, uint32_t(r->geosetId), position);
  PlayerNameReleaseModel(model);
}

// The attachment is looked up on the model passed in, but the point is set on the unit's own
// model. A null model or missing attachment moves the name to the zero point.
void PlayerNameSetAnchor(HPLAYERNAME name, HMODEL model, uint32_t attachment) {
  NQuorrel::C3Vector point;
  if (!model || !PlayerNameAttachmentPosition(model, attachment, &point)) point = NQuorrel::C3Vector();
  PlayerNameSetPosition(name, &point);
}

void PlayerNameAddWorldText(HPLAYERNAME name, uint32_t type, const char* text, const NQuorrel::CImVector* color) {
  if (PlayerNameCreateFlag()) return;
  BRASK_VALIDATE(type < NUM_WORLDTEXTTYPES, "type < NUM_WORLDTEXTTYPES");
  PLAYERNAMEDESC* r = Record(name);
  if (!r) return;
  // The first empty slot takes the text; when all are in use the new text is dropped.
  for (HWORLDTEXT& slot : r->texts) {
    if (slot) continue;
    slot = WorldTextCreate(type, text, color);
    return;
  }
}

void PlayerNameUpdateWorldTexts(HPLAYERNAME name) {
  PLAYERNAMEDESC* r = Record(name);
  if (!r) return;
  const uint32_t now = PlayerNameTickCount();
  // The tick wraps: the unsigned difference is the time that passed.
  const uint32_t elapsed = now - r->tick;
  const NQuorrel::C44Matrix* view = PlayerNameViewMatrix();
  // Counting down with i-- > 0 visits index 0 and stops without the unsigned index wrapping. The
  // elapsed milliseconds are passed on as seconds, 250 as 0.25, and a finished text frees its slot
  // for PlayerNameAddWorldText.
  for (uint32_t i = PLAYERNAME_NUM_WORLDTEXTS; i-- > 0;) {
    HWORLDTEXT& t = r->texts[i];
    if (!t) continue;
    WorldTextUpdate(t, float(elapsed) * 0.001f, *view, &r->position);
    if (WorldTextIsFinished(t)) {
      HandleRelease(t);
      t = nullptr;
    }
  }
  // Moved on even when there are no texts, so a text added later is not aged by the idle time
  // before this update.
  r->tick = now;
}

int32_t PlayerNameGetShowMode() {
  BRASK_VALIDATE(s_unitShowMode, "s_unitShowMode");
  return s_unitShowMode->m_intValue;
}

void PlayerNameBeginFrame() { ++s_frame; }

void PlayerNameEndFrame() {
  for (uint32_t i = 0; i < s_names.Count(); ++i) {
    PLAYERNAMEDESC* r = s_names[i];
    // No callback stamped this record since PlayerNameBeginFrame, so its texts are hidden. The
    // flag tells the next callback to show them again.
    if (r->frame == s_frame) continue;
    for (HWORLDTEXT t : r->texts) WorldTextSetShown(t, false);
    r->flags |= NAME_TEXTS_HIDDEN;
  }
}

void PlayerNameRenderWorldTexts() {
  for (uint32_t i = 0; i < s_names.Count(); ++i)
    for (HWORLDTEXT t : s_names[i]->texts) WorldTextRender(t);
}

void PlayerNameModelCallback(HMODEL, const NQuorrel::C44Matrix* world, void* record) {
  BRASK_VALIDATE(record, "param");
  auto* r = static_cast<PLAYERNAMEDESC*>(record);
  BRASK_VALIDATE(r->m_unitPtr, "m_unitPtr");
  if (r->flags & NAME_TEXTS_HIDDEN) {
    for (HWORLDTEXT t : r->texts) WorldTextSetShown(t, true);
    r->flags &= ~NAME_TEXTS_HIDDEN;
  }
  // Stamped before the show mode is looked at, so a unit whose name is switched off still keeps
  // its floating texts.
  r->frame = s_frame;
  const NQuorrel::C3Vector point{world->d0, world->d1, world->d2};

  const int32_t mode = PlayerNameGetShowMode();
  // Any other mode draws no name and leaves NAME_SHOWN as it was; the texts below are updated all
  // the same.
  if (mode >= 0 && mode <= 3) {
    const bool shown = PlayerNameUnitSelectableFor(r->m_unitPtr, uint32_t(mode));
    // The unit is told when visibility changes, not every frame.
    if (shown != ((r->flags & NAME_SHOWN) != 0)) PlayerNameUnitSetNameShown(r->m_unitPtr, shown);
    if (!shown) {
      r->flags &= ~NAME_SHOWN;
    } else {
      r->flags |= NAME_SHOWN;
      // Colour comes before text because BuildText creates the string with r->color. An existing
      // string is recoloured directly unless it is about to be rebuilt.
      if (r->flags & NAME_COLOR_DIRTY) {
        r->flags &= ~NAME_COLOR_DIRTY;
        uint32_t argb = 0;
        if (PlayerNameUnitNameColor(r->m_unitPtr, &argb)) r->color = FromArgb(argb);
        if (r->string && !(r->flags & NAME_TEXT_DIRTY)) GxuFontSetStringColor(r->string, &r->color);
      }
      if (r->flags & NAME_TEXT_DIRTY) BuildText(r);
      if (r->string) {
        NQuorrel::C44Matrix m;
        m.d0 = point.x;
        m.d1 = point.y;
        m.d2 = point.z + r->heightOffset;
        // The facing matrix stands on the left so that the text is turned about its own origin
        // first and then moved to the raised point.
        const NQuorrel::C44Matrix b = FacingMatrix(WorldFrameCameraForward()) * m;
        GxuFontRenderStringWorld(r->string, &b);
      }
    }
  }
  // Stored before the update, which places the floating texts at r->position; otherwise they would
  // trail the unit by a frame.
  r->position = point;
  PlayerNameUpdateWorldTexts(reinterpret_cast<HPLAYERNAME>(r));
}

uint32_t PlayerNameGetPlayerMask() { return s_playerMask; }
uint32_t PlayerNameGetUnitMask() { return s_unitMask; }
