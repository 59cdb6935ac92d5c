// The three portrait caches (players by GUID, creatures by display id, picture
// files by path), the queue of units whose portraits wait for their models, and
// the operations that put portraits on texture regions.
#include "Portrait.h"

#include <cstddef>
#include <cstring>

#include "BTPLHash.h"
#include "BTPLList.h"
#include "CSimpleTexture.h"
#include "CharacterComponent.h"
#include "DBClient.h"
#include "Gx/GxApi/GxApi.h"
#include "ObjectClasses.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "PortraitInternal.h"
#include "SStr.h"
#include "ScriptEventIds.h"
#include "Services/Texture/Texture.h"
#include "Texture/Formats/CQEPFile.h"

namespace {

// Each entry owns its pixels and one reference of its texture; the texture
// reads the pixels through its fill callback.
template <class T, class K>
struct PORTRAITENTRY : TSHashObject<T, K> {
  HTEXTURE texture;
  PORTRAITPIXELS pixels;
  ~PORTRAITENTRY() {
    if (texture) HandleRelease(texture);
  }
};

struct PLAYERPORTRAIT : PORTRAITENTRY<PLAYERPORTRAIT, CHashKeyGUID> {
  uint8_t dirty;
};
struct UNITPORTRAIT : PORTRAITENTRY<UNITPORTRAIT, HASHKEY_NONE> {};
// The key holds the copy of the path.
struct ITEMPORTRAIT : PORTRAITENTRY<ITEMPORTRAIT, HASHKEY_STR> {};

struct DIRTYFACE {
  TSLink<DIRTYFACE> link;
  uint64_t guid;
};

TSHashTable<PLAYERPORTRAIT, CHashKeyGUID> s_playerPortraits;
TSHashTable<UNITPORTRAIT, HASHKEY_NONE> s_unitPortraits;
TSHashTable<ITEMPORTRAIT, HASHKEY_STR> s_itemPortraits;
TSExplicitList<DIRTYFACE, offsetof(DIRTYFACE, link)> s_dirtyFaces;
TSExplicitList<DIRTYFACE, offsetof(DIRTYFACE, link)> s_freeFaces;
PORTRAITHOOKS s_hooks = {};

const char kUnitTextureName[] = "Portrait1";
const char kFileTextureName[] = "Portrait2";
const char* const kSexNames[] = {"Male", "Female", "NOSEX"};
const uint32_t kNumSexes = 3;

DIRTYFACE* FindDirty(uint64_t guid) {
  for (DIRTYFACE* face = s_dirtyFaces.Head(); face; face = s_dirtyFaces.Next(face))
    if (face->guid == guid) return face;
  return nullptr;
}

uint32_t Byte(uint32_t word, uint32_t index) { return (word >> (index * 8)) & 0xFFu; }

// A masked picture on its entry's texture: uploaded again into the texture it
// has, else into a new one.
template <class T>
void ShowPicture(CSimpleTexture* region, T* entry, const char* name) {
  PortraitApplyMask(entry->pixels);
  if (entry->texture) {
    CGxIRect rect;
    rect.maxX = int32_t(PORTRAIT_SIZE_SMALL);
    rect.maxY = int32_t(PORTRAIT_SIZE_SMALL);
    if (CGxTex* gx = TextureGetGxTex(entry->texture, 1, nullptr)) GxTexUpdateRect(gx, rect, 1);
  } else {
    entry->texture = PortraitCreateTexture(&entry->pixels, name);
  }
  region->SetTextureHandle(entry->texture);
}

void FreeFaces(TSExplicitList<DIRTYFACE, offsetof(DIRTYFACE, link)>& list) {
  while (DIRTYFACE* face = list.Head()) {
    list.UnlinkNode(face);
    delete face;
  }
}

}  // namespace

void PortraitSetHooks(const PORTRAITHOOKS* hooks) { s_hooks = hooks ? *hooks : PORTRAITHOOKS{}; }

void PortraitSetUnit(CSimpleTexture* texture, CGUnit_C* unit) {
  if (!texture || !unit) return;
  const uint64_t guid = unit->GetGUID();
  // The portrait waits for the unit's model.
  if (FindDirty(guid)) return;
  const bool player = unit->IsA(TYPEMASK_PLAYER);
  const uint32_t displayId = unit->m_obj[UNIT_FIELD_DISPLAYID];
  if (player) {
    PLAYERPORTRAIT* entry = s_playerPortraits.Ptr(guid);
    if (entry && !entry->dirty) {
      texture->SetTextureHandle(entry->texture);
      return;
    }
  } else if (UNITPORTRAIT* entry = s_unitPortraits.Ptr(displayId)) {
    texture->SetTextureHandle(entry->texture);
    return;
  }
  if (CharacterComponent* component = unit->GetComponent()) CharacterComponentUpdateTextures(component, 1);

  // The unit's models live behind the objects' model layer; the copy is drawn
  // by the renderer that layer stands for.
  HMODEL copy = unit->CopyModel();
  HCAMERA camera = copy ? ObjectModelGetCamera(copy, 0) : nullptr;
  PORTRAITPIXELS pixels;
  PORTRAITRENDER result = PORTRAIT_RENDER_NO_CAMERA;
  if (camera) {
    unit->PreparePortraitModel(copy);
    result = PortraitRenderModel(copy, camera, pixels);
    ObjectModelCameraRelease(camera);
  }
  if (copy) ObjectModelRelease(copy);
  if (result != PORTRAIT_RENDERED) {
    // Nothing is cached: a later request renders once the model can be drawn.
    const uint32_t bytes0 = unit->m_obj[UNIT_FIELD_BYTES_0];
    if (player)
      PortraitSetTemporary(texture, Byte(bytes0, 0), Byte(bytes0, 2), guid);
    else
      texture->SetTexture("", false);
    return;
  }
  if (player) {
    PLAYERPORTRAIT* entry = s_playerPortraits.Ptr(guid);
    if (!entry) entry = s_playerPortraits.New(guid);
    entry->dirty = 0;
    entry->pixels = pixels;
    ShowPicture(texture, entry, kUnitTextureName);
  } else {
    UNITPORTRAIT* entry = s_unitPortraits.New(displayId);
    entry->pixels = pixels;
    ShowPicture(texture, entry, kUnitTextureName);
  }
}

void PortraitSetTemporary(CSimpleTexture* texture, uint32_t race, uint32_t sex, uint64_t guid) {
  if (!texture) return;
  if (guid) {
    PLAYERPORTRAIT* entry = s_playerPortraits.Ptr(guid);
    if (entry && entry->texture) {
      texture->SetTextureHandle(entry->texture);
      return;
    }
  }
  // A name record's or a unit's race and sex are outside data: outside the
  // tables there is no picture.
  const ChrRacesRec* row = race >= 1 ? g_chrRacesDB.GetRecord(int32_t(race)) : nullptr;
  if (!row || sex >= kNumSexes || !row->m_col15 || !*row->m_col15) return;
  char path[64];
  SStrPrintf(path, sizeof(path), "Interface\\CharacterFrame\\TemporaryPortrait-%s-%s", kSexNames[sex], row->m_col15);
  texture->SetTexture(path, false);
}

void PortraitSetFromFile(CSimpleTexture* texture, const char* path) {
  if (!texture || !path || !*path) return;
  if (ITEMPORTRAIT* entry = s_itemPortraits.Ptr(path)) {
    // A file that could not be read has no texture: the region is left alone.
    if (entry->texture) texture->SetTextureHandle(entry->texture);
    return;
  }
  ITEMPORTRAIT* entry = s_itemPortraits.New(path);
  CQEPFile file;
  if (!file.Open(path)) return;
  // Only a picture of the portrait's size is read; any other leaves the entry
  // without a texture, like a missing file.
  bool read = file.Width() == PORTRAIT_SIZE_SMALL && file.Height() == PORTRAIT_SIZE_SMALL;
  if (read) {
    entry->pixels.SetCount(PORTRAIT_PIXELS);
    NQuorrel::CImVector* out = entry->pixels.Ptr();
    for (uint32_t i = 0; i < PORTRAIT_PIXELS; ++i) out[i] = NQuorrel::CImVector(0, 0, 0, 0);
    const void* bits = nullptr;
    uint32_t stride = 0;
    if (file.Lock(PIXEL_ARGB8888, 0, &bits, &stride) && bits && stride >= PORTRAIT_SIZE_SMALL * 4) {
      const uint8_t* rows = static_cast<const uint8_t*>(bits);
      for (uint32_t y = 0; y < PORTRAIT_SIZE_SMALL; ++y)
        memcpy(out + y * PORTRAIT_SIZE_SMALL, rows + size_t(y) * stride, PORTRAIT_SIZE_SMALL * 4);
    }
    if (bits) file.Unlock(0);
  }
  file.Close();
  if (read) ShowPicture(texture, entry, kFileTextureName);
}

void PortraitMarkDirty(const uint64_t* guid) {
  if (!guid || FindDirty(*guid)) return;
  DIRTYFACE* face = s_freeFaces.Head();
  if (!face) face = new DIRTYFACE();
  s_dirtyFaces.LinkNode(face, BTPL_LINK_BEFORE, nullptr);
  face->guid = *guid;
  if (PLAYERPORTRAIT* entry = s_playerPortraits.Ptr(*guid)) entry->dirty = 1;
}

void PortraitUpdateDirty() {
  if (!GxDevWindowHasArea()) return;
  DIRTYFACE* next = nullptr;
  for (DIRTYFACE* face = s_dirtyFaces.Head(); face; face = next) {
    next = s_dirtyFaces.Next(face);
    const uint64_t guid = face->guid;
    CGObject_C* object = ClntObjMgrObjectPtr(guid, __FILE__, __LINE__);
    if (object && object->IsA(TYPEMASK_UNIT)) {
      HMODEL model = object->GetModel();
      // The model or one of its attached models still loads.
      const bool loading = model && !ObjectModelIsLoaded(model, 1);
      if (model) ObjectModelRelease(model);
      if (loading) continue;
    }
    s_freeFaces.LinkNode(face, BTPL_LINK_BEFORE, nullptr);
    if (s_hooks.signalUnitEvent) {
      s_hooks.signalUnitEvent(guid, EVENT_UNIT_PORTRAIT_UPDATE);
      s_hooks.signalUnitEvent(guid, EVENT_UNIT_MODEL_CHANGED);
    }
  }
}

void PortraitShutdown() {
  s_playerPortraits.Clear();
  s_unitPortraits.Clear();
  s_itemPortraits.Clear();
  FreeFaces(s_dirtyFaces);
  FreeFaces(s_freeFaces);
}
