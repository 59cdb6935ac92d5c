/*
 * Holds the five values of a tabard design in the frame and lets the scripts start, cycle,
 * preview, save and draw them. InitializeTabardColors fills the values from the guild's record or
 * by chance, CycleVariation steps one of them, and both pass the result to Preview, which puts it
 * on the player's character component. The file name and texture methods read the same values, so
 * they follow the latest choice. Emblem pixels go through two static buffers shared by all frames
 * of this type.
 */
#include "TabardModelFrame.h"

#include <cstdio>
#include <cstring>

#include "CSimpleTexture.h"
#include "CharacterComponent.h"
#include "DBCacheInstances.h"
#include "DBGuildRecord.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameUIModules.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "Os/OsTime.h"
#include "PlayerGuild.h"
#include "PlayerWords.h"
#include "Quorrel/CRandom.h"
#include "ScriptEventIds.h"
#include "Services/Texture/Texture.h"
#include "SimpleFrameRegistry.h"
#include "Texture/Formats/CQEPFile.h"

const FrameScript_Class CGTabardModelFrame::s_class = {"TabardModel", &CGCharacterModelBase::s_class};

namespace {

// Not s_methods: in the class's member functions that name is the base frame's table.
FrameScript_MethodTable s_tabardModelMethods;

// Indexed by TABARDVARS: 170 emblem styles, 17 emblem colors, 6 border styles, 17 border colors
// and 51 background colors. A value runs from 0 to its count less one.
const uint32_t kChoices[TABARDVARS_NUMVARS] = {170, 17, 6, 17, 51};
const uint32_t kNameChars = 260;
const uint32_t kUpperKind = 3, kLowerKind = 4;  // the upper and lower torso sections

// Static because texture creation is given a pointer to the pixels and not a copy. The upper
// buffer holds 128 x 64 = 8192 pixels, the lower one 4096.
uint32_t s_upper[UPPER_EMBLEM_TEXTURE_WIDTH * UPPER_EMBLEM_TEXTURE_HEIGHT];
uint32_t s_lower[LOWER_EMBLEM_TEXTURE_WIDTH * LOWER_EMBLEM_TEXTURE_HEIGHT];

CGTabardModelFrame* This(lua_State* L) { return FrameScript_GetThis<CGTabardModelFrame>(L); }

CGPlayer_C* Player() { return ClntObjMgrGetActivePlayerObjectChecked(); }

// Runs when a guild record that CanSave asked for arrives, so that the scripts can ask again.
int32_t OnCanSaveRecord(uint32_t, const uint64_t*, uintptr_t, int32_t) {
  FrameScript_SignalEvent(EVENT_TABARD_CANSAVE_CHANGED);
  return 1;
}

// Null without a player, without a guild or while the record is not cached; a callback, when
// given, goes along with the request.
const GuildStats_C* GuildRecord(const CGPlayer_C* player, DBCACHECALLBACKFUNC callback) {
  const uint32_t guild = player ? player->m_playerData[PLAYER_GUILDID] : 0;
  const uint64_t guid = player ? player->GetGUID() : 0;
  return guild ? g_guildCache.GetRecord(guild, &guid, callback, 0) : nullptr;
}

// -1 marks a value that is not set. This is not the opposite of NoDesign: a record with some
// values set is neither, so InitializeTabardColors rolls a new design and CanSave refuses it.
bool HasDesign(const GuildStats_C& g) {
  return g.m_emblemStyle != -1 && g.m_emblemColor != -1 && g.m_borderStyle != -1 && g.m_borderColor != -1 &&
         g.m_backgroundColor != -1;
}

bool NoDesign(const GuildStats_C& g) {
  return g.m_emblemStyle == -1 && g.m_emblemColor == -1 && g.m_borderStyle == -1 && g.m_borderColor == -1 &&
         g.m_backgroundColor == -1;
}

int InitializeTabardColors(lua_State* L) {
  CGTabardModelFrame* frame = This(L);
  CGPlayer_C* player = Player();
  if (!player) return 0;
  const GuildStats_C* guild = GuildRecord(player, nullptr);
  int32_t* v = frame->m_variations;
  if (guild && HasDesign(*guild)) {
    // The order has to be that of TABARDVARS, as the array is copied over the frame's values
    // whole.
    const int32_t design[TABARDVARS_NUMVARS] = {guild->m_emblemStyle, guild->m_emblemColor, guild->m_borderStyle,
                                                guild->m_borderColor, guild->m_backgroundColor};
    std::memcpy(v, design, sizeof(design));
  } else {
    NQuorrel::CRandom random;
    random.SetSeed(0u);
    random.SetSeed(OsGetTickCount());
    // Rolls each value within its own number of choices, so the start is a design that
    // CycleVariation can step from.
    for (uint32_t i = 0; i < TABARDVARS_NUMVARS; ++i) v[i] = int32_t(NQuorrel::CRandom::Roll(kChoices[i], random));
  }
  frame->Preview();
  return 0;
}

int Save(lua_State* L) {
  CGTabardModelFrame* frame = This(L);
  CGPlayer_C* player = Player();
  if (!player) return 0;
  const GAMEUIMODULEHOOKS& tabard = GameUIModule(GAMEUIMODULE_TABARD_CREATION);
  const int32_t* v = frame->m_variations;
  // The values go in TABARDVARS order. The vendor comes from the tabard module's hook, or is 0
  // when the module has none.
  PlayerSaveGuildEmblem(player, v[0], v[1], v[2], v[3], v[4], tabard.npcGuid ? tabard.npcGuid() : 0);
  return 0;
}

// True for rank 0 of a guild whose record is cached and has no design value set. While the record
// is missing the answer is nil, and OnCanSaveRecord tells the scripts when to ask again.
int CanSave(lua_State* L) {
  This(L);
  CGPlayer_C* player = Player();
  const GuildStats_C* guild = player ? GuildRecord(player, OnCanSaveRecord) : nullptr;
  return FrameScriptApi_PushFlag(L, guild && player->m_playerData[PLAYER_GUILDRANK] == 0 && NoDesign(*guild));
}

int CycleVariation(lua_State* L) {
  CGTabardModelFrame* frame = This(L);
  // The arguments start at 2, because the frame itself is the first.
  if (!FrameScriptApi_IsNumber(L, 2) || !FrameScriptApi_IsNumber(L, 3))
    FrameScriptApi_Error(L, "Usage: CycleVariation(variationIndex, delta)");
  const int32_t index = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2));
  if (index < 1 || index > int32_t(TABARDVARS_NUMVARS))
    FrameScriptApi_Error(L, "Invalid variationIndex in CycleVariation");
  // The scripts count from 1, so their 5 is index 4, the background color. A delta that does not
  // fit is saturated and then refused by the member function, which also skips the preview.
  if (frame->CycleVariation(uint32_t(index - 1), FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 3))))
    frame->Preview();
  return 0;
}

int PushName(lua_State* L, bool emblem, uint32_t kind) {
  const int32_t* v = This(L)->m_variations;
  char name[kNameChars];
  if (emblem)
    GuildEmblemTextureName(kind, v[TABARDVAR_EMBLEM_STYLE], v[TABARDVAR_EMBLEM_COLOR], name, sizeof(name));
  else
    GuildBackgroundTextureName(kind, v[TABARDVAR_BACKGROUND_COLOR], name, sizeof(name));
  FrameScriptApi_PushString(L, name);
  return 1;
}

int GetUpperBackgroundFileName(lua_State* L) { return PushName(L, false, kUpperKind); }
int GetLowerBackgroundFileName(lua_State* L) { return PushName(L, false, kLowerKind); }
int GetUpperEmblemFileName(lua_State* L) { return PushName(L, true, kUpperKind); }
int GetLowerEmblemFileName(lua_State* L) { return PushName(L, true, kLowerKind); }

// What differs between the upper and lower emblem textures, so that EmblemTexture can serve both.
struct EMBLEMBUFFER {
  uint32_t kind;
  uint32_t width, height;
  uint32_t* pixels;
  const char* textureName;
  const char* usage;
  const char* invalid;
};

const EMBLEMBUFFER kUpper = {kUpperKind,
                             UPPER_EMBLEM_TEXTURE_WIDTH,
                             UPPER_EMBLEM_TEXTURE_HEIGHT,
                             s_upper,
                             "TabardModelFrameUpper",
                             "Usage: GetUpperEmblemTexture(textureName)",
                             "Invalid texture name in GetUpperEmblemTexture"};
const EMBLEMBUFFER kLower = {kLowerKind,
                             LOWER_EMBLEM_TEXTURE_WIDTH,
                             LOWER_EMBLEM_TEXTURE_HEIGHT,
                             s_lower,
                             "TabardModelFrameLower",
                             "Usage: GetLowerEmblemTexture(textureName)",
                             "Invalid texture name in GetLowerEmblemTexture"};

// Answers the latch command alone, handing out the buffer passed as user; a width of 128 gives a
// pitch of 512 bytes.
void FillEmblem(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void* user, uint32_t& pitch,
                const void*& pixels) {
  if (command != GxTex_Latch) return;
  pitch = width * 4;
  pixels = user;
}

int EmblemTexture(lua_State* L, const EMBLEMBUFFER& buffer) {
  const int32_t* v = This(L)->m_variations;
  if (!FrameScriptApi_IsString(L, 2)) FrameScriptApi_Error(L, "%s", buffer.usage);
  CSimpleTexture* region = SimpleFrameRegistry_FindTexture(FrameScriptApi_ToString(L, 2), 0);
  if (!region) FrameScriptApi_Error(L, "%s", buffer.invalid);
  char name[kNameChars];
  // Four bytes are held back for the extension: at most 255 characters, 4 more and the terminator
  // fill the 260 exactly.
  GuildEmblemTextureName(buffer.kind, v[TABARDVAR_EMBLEM_STYLE], v[TABARDVAR_EMBLEM_COLOR], name, sizeof(name) - 4);
  std::strncat(name, ".QEP", sizeof(name) - std::strlen(name) - 1);
  TabardReadEmblem(name, buffer.width, buffer.height, buffer.pixels);
  const CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 0);
  HTEXTURE texture = TextureCreateUnique(buffer.width, buffer.height, GxTex_Argb8888, PIXEL_ARGB8888, flags,
                                         buffer.pixels, FillEmblem, buffer.textureName, 0);
  region->SetTextureHandle(texture);
  // Gives up the reference made here, after the region has been handed the texture.
  HandleRelease(texture);
  return 0;
}

int GetUpperEmblemTexture(lua_State* L) { return EmblemTexture(L, kUpper); }
int GetLowerEmblemTexture(lua_State* L) { return EmblemTexture(L, kLower); }

const FrameScript_Method kMethods[] = {
    {"InitializeTabardColors", InitializeTabardColors},
    {"Save", Save},
    {"CanSave", CanSave},
    {"CycleVariation", CycleVariation},
    {"GetUpperBackgroundFileName", GetUpperBackgroundFileName},
    {"GetLowerBackgroundFileName", GetLowerBackgroundFileName},
    {"GetUpperEmblemFileName", GetUpperEmblemFileName},
    {"GetLowerEmblemFileName", GetLowerEmblemFileName},
    {"GetUpperEmblemTexture", GetUpperEmblemTexture},
    {"GetLowerEmblemTexture", GetLowerEmblemTexture},
};
static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == 10, "the tabard model frame has 10 methods");

}  // namespace

uint32_t TabardVariationChoices(uint32_t variation) { return variation < TABARDVARS_NUMVARS ? kChoices[variation] : 0; }

bool TabardReadEmblem(const char* fileName, uint32_t width, uint32_t height, uint32_t* pixels) {
  CQEPFile image;
  return image.Open(fileName) && TabardDecodeEmblem(image, width, height, pixels);
}

bool TabardDecodeEmblem(CQEPFile& image, uint32_t width, uint32_t height, uint32_t* pixels) {
  // A file of another size is not this design's emblem: the buffer keeps its pixels.
  if (image.Width() != width || image.Height() != height) return false;
  const void* bits = nullptr;
  uint32_t stride = 0;
  if (!image.Lock(PIXEL_ARGB8888, 0, &bits, &stride)) return false;
  const uint8_t* rows = static_cast<const uint8_t*>(bits);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t argb = 0;
      // Rows are found by the image's stride, which may be wider than the pixels, and copied
      // bytewise so that alignment does not matter.
      std::memcpy(&argb, rows + size_t(y) * stride + size_t(x) * 4, 4);
      // Keeps the alpha and makes the color white: 0x80123456 becomes 0x80FFFFFF.
      pixels[y * width + x] = (argb & 0xFF000000u) | 0x00FFFFFFu;
    }
  }
  image.Unlock(0);
  return true;
}

const uint32_t* TabardUpperEmblemPixels() { return s_upper; }
const uint32_t* TabardLowerEmblemPixels() { return s_lower; }

CSimpleFrame* CGTabardModelFrame::Create(CSimpleFrame* parent) { return new CGTabardModelFrame(parent); }

// The frame's own table is searched first, so its methods win over base methods of the same name.
int CGTabardModelFrame::FindScriptMethod(lua_State* L, const char* name) {
  return FrameScript_PushObjectMethod(L, name, &s_tabardModelMethods) || FindBaseScriptMethod(L, name);
}

// The variation must be below TABARDVARS_NUMVARS; the script method checks that. With 17 choices,
// value 3 and delta -5 give (3 - 5 + 17) % 17 = 15. The second addition and remainder bring a
// negative start value into range as well.
bool CGTabardModelFrame::CycleVariation(uint32_t variation, int32_t delta) {
  const int64_t n = kChoices[variation];
  // Widened before negating, because the smallest int32_t has no positive counterpart in 32 bits.
  const int64_t magnitude = delta < 0 ? -int64_t(delta) : int64_t(delta);
  if (magnitude >= n) return false;
  m_variations[variation] = int32_t(((int64_t(m_variations[variation]) + delta + n) % n + n) % n);
  return true;
}

void CGTabardModelFrame::Preview() const {
  CGPlayer_C* player = Player();
  if (!player || !player->GetComponent()) return;
  const int32_t* v = m_variations;
  CharacterComponentSetTabardTextures(player->GetComponent(), v[0], v[1], v[2], v[3], v[4]);
}

void CGTabardModelFrame::RegisterScriptMethods() {
  // Fills the table that FindScriptMethod searches, so it has to run before scripts call these
  // methods.
  FrameScript_RegisterObjectMethods(kMethods, sizeof(kMethods) / sizeof(kMethods[0]), &s_tabardModelMethods);
}

void CGTabardModelFrame::UnregisterScriptMethods() { FrameScript_UnregisterObjectMethods(&s_tabardModelMethods); }
