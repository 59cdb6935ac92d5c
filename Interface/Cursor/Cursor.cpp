/*
 * Turns requests for a cursor kind or a held icon into animations and attachments of one cursor
 * model. CursorSetMode, CursorResetMode and CursorSetOverrideMode settle which kind wins and play
 * it through PlayKind. The icon calls put their texture on one shared square, record what is held
 * and attach the square to the model. CursorInitialize has to run first, as the setters and icon
 * calls do nothing without the record; the current and override kinds are statics that outlive a
 * shutdown.
 */
#include "Cursor/Cursor.h"

#include "Base/Status.h"
#include "CGItem_C.h"
#include "CSimpleTop.h"
#include "Cursor/CursorInternal.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxTypes.h"
#include "Loot.h"
#include "Model/Render/ModelAnim.h"
#include "Model/Render/ModelRender.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "Sound/SoundInterface.h"

namespace {

// The model's sequence names: animation k is the sequence named after kind k.
const char* const kKindNames[NUM_CURSOR_KINDS] = {
    "Point",          "Cast",          "Buy",          "Attack",
    "Interact",       "Speak",         "Inspect",      "Pickup",
    "Taxi",           "Trainer",       "Mine",         "Skin",
    "GatherHerbs",    "PickLock",      "Mail",         "UnablePoint",
    "UnableCast",     "UnableBuy",     "UnableAttack", "UnableInteract",
    "UnableSpeak",    "UnableInspect", "UnablePickup", "UnableTaxi",
    "UnableTrainer",  "UnableMine",    "UnableSkin",   "UnableGatherHerbs",
    "UnablePickLock", "UnableMail",
};

// Row numbers for ClientDBGetStringLookup: the cursor model's file name and the folder of the item
// icons.
const int32_t kCursorModelLookup = 1;
const int32_t kIconFolderLookup = 3;
const uint32_t kGrabAttachPoint = 0;
// The square is created with its texture under this id, and later texture changes must name the
// same id to reach it.
const int32_t kGrabReplaceableId = 1;
const uint32_t kGrabBlendMode = 2;
const uint32_t kGrabLayerFlags = 225;

// One record from CursorInitialize to CursorShutdown. It may lack a model, and the kind and grab
// are still tracked then. playedKind is CURSOR_KIND_NONE while defaultKind is what shows.
struct CURSORRECORD {
  HMODEL model = nullptr;
  CURSORGRAB grab = CURSOR_GRAB_NOTHING;
  uint32_t defaultKind = CURSOR_KIND_POINT;
  uint32_t playedKind = CURSOR_KIND_NONE;
};

CURSORRECORD* s_cursor = nullptr;
uint32_t s_kind = CURSOR_KIND_POINT;
uint32_t s_override = CURSOR_KIND_POINT;
// One square serves items, money and other icons. Detaching leaves it alive for the next icon;
// CursorShutdown releases it.
HMODEL s_grabModel = nullptr;
char s_moneyIconPath[260];

// The kind doubles as the animation index because CursorInitialize passes kKindNames as the
// model's sequence names. Callers must have checked s_cursor.
void PlayKind(uint32_t kind) {
  if (s_cursor->model) ModelSetAnimation(s_cursor->model, kind, 0);
}

void SetGrab(CURSORGRAB grab) {
  // The sound depends on the old and the new state, so it is chosen before grab is overwritten.
  if (const char* sound = CursorGrabSound(s_cursor->grab, grab)) SoundInterfacePlayUISound(sound);
  s_cursor->grab = grab;
}

// The icon square: made on first use around the texture, retextured after. False
// when the model layer could not make it.
bool TextureSquare(const char* path) {
  CStatus status;
  HTEXTURE texture = TextureCreate(path, CGxTexFlags(), &status, 0);
  SysMsgAddStatus(status, SYSMSG_CAT_UI);
  if (!texture) return false;
  if (s_grabModel) {
    ModelSetReplaceableTexture(s_grabModel, kGrabReplaceableId, texture, 0);
  } else {
    // A square of side 0.0288 centred on the attachment point. The texture's v runs against y, so
    // the corners at -y get v = 1. The two triangles share the edge between corners 1 and 2.
    static const C3Vector kPositions[4] = {
        {-0.0144f, -0.0144f, 0.01f}, {-0.0144f, 0.0144f, 0.01f}, {0.0144f, -0.0144f, 0.01f}, {0.0144f, 0.0144f, 0.01f}};
    static const C3Vector kNormals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    static const float kTexCoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    static const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
    const uint32_t white = 0xFFFFFFFFu;
    s_grabModel =
        ModelCreateFromGeometry("CursorGrabSpell", 4, kPositions, kNormals, kTexCoords, GxPrim_Triangles, kIndices, 6,
                                texture, kGrabBlendMode, kGrabLayerFlags, &white, kGrabReplaceableId);
  }
  // Reached from both branches: the reference taken by TextureCreate is dropped whether the square
  // was made or retextured.
  HandleRelease(texture);
  if (!s_grabModel) {
    // The cursor goes on without an icon rather than ending the program.
    SysMsgAdd("Cursor icon square could not be made", SYSMSG_ERROR, SYSMSG_CAT_UI);
    return false;
  }
  return true;
}

void Detach() {
  if (s_cursor->model) ModelDetachAll(s_cursor->model);
}

void AttachSquare() {
  // Detaching first keeps the square from being attached twice. A missing square or model is
  // reported with the same message as a missing attachment point.
  Detach();
  if (!s_grabModel || !s_cursor->model || !ModelAttach(s_cursor->model, kGrabAttachPoint, s_grabModel, 1.0f))
    SysMsgAdd("Cursor model missing necessary attachment point", SYSMSG_ERROR, SYSMSG_CAT_UI);
}

// An item icon by its name: the icon folder, a separator when both parts are
// there, the name.
void AttachItemIconNamed(const char* name) {
  const char* folder = ClientDBGetStringLookup(kIconFolderLookup);
  // Null parts become empty text before they reach %s. "Interface\Icons" and "INV_Sword_04" give
  // "Interface\Icons\INV_Sword_04"; with either part empty no separator is added.
  if (!folder) folder = "";
  if (!name) name = "";
  char path[260];
  SStrPrintf(path, sizeof(path), "%s%s%s", folder, folder[0] && name[0] ? "\\" : "", name);
  // An item replaces whatever is held, and the grab is recorded before the texture is tried, so
  // the cursor counts as holding the item even when its icon fails.
  Detach();
  SetGrab(CURSOR_GRAB_ITEM);
  if (TextureSquare(path)) AttachSquare();
}

// Money and other icons: retextured always, attached only over nothing.
int32_t AttachIcon(const char* path, CURSORGRAB grab) {
  // The order of the two tests matters: TextureSquare runs first, so a square already attached for
  // an item shows the new texture although the answer is 0.
  if (!TextureSquare(path) || s_cursor->grab != CURSOR_GRAB_NOTHING) return 0;
  SetGrab(grab);
  AttachSquare();
  return 1;
}

// Lets the owner of one grab kind let go without dropping something else that is held.
void DetachIf(CURSORGRAB grab) {
  if (!s_cursor || s_cursor->grab != grab) return;
  Detach();
  SetGrab(CURSOR_GRAB_NOTHING);
}

}  // namespace

const char* CursorGrabSound(CURSORGRAB from, CURSORGRAB to) {
  // Icon to item plays the grab sound, icon to nothing the drop sound, and icon to money falls
  // through to none.
  if (from == to || (from != CURSOR_GRAB_ICON && to != CURSOR_GRAB_ICON)) return nullptr;
  if (to == CURSOR_GRAB_ICON || to == CURSOR_GRAB_ITEM) return "INTERFACESOUND_CURSORGRABOBJECT";
  if (to == CURSOR_GRAB_NOTHING) return "INTERFACESOUND_CURSORDROPOBJECT";
  return nullptr;
}

void CursorInitialize() {
  CursorShutdown();
  s_cursor = new CURSORRECORD;
  const char* file = ClientDBGetStringLookup(kCursorModelLookup);
  if (!file || !file[0]) {
    SysMsgAdd("Cursor model file is not named", SYSMSG_ERROR, SYSMSG_CAT_UI);
  } else {
    MODELCREATEOPTIONS options;
    options.flags = MODEL_OPT_SEQUENCE_NAMES;
    options.sequenceNames = kKindNames;
    options.numSequenceNames = NUM_CURSOR_KINDS;
    CStatus status;
    s_cursor->model = ModelCreate(file, &options, &status);
    SysMsgAddStatus(status, SYSMSG_CAT_UI);
    if (!s_cursor->model) SysMsgPrintf(SYSMSG_ERROR, SYSMSG_CAT_UI, "Cursor model %s could not be loaded", file);
  }
  // Also passed when null, so the frame root does not keep an earlier model.
  if (CSimpleTop::s_instance) CSimpleTop::s_instance->SetCursorModel(s_cursor->model);
}

void CursorShutdown() {
  if (s_cursor) {
    if (s_cursor->model) {
      // The frame root must let go before the model is released, but is left alone if it shows
      // some other model by now.
      if (CSimpleTop::s_instance && CSimpleTop::s_instance->m_cursorModel == s_cursor->model)
        CSimpleTop::s_instance->SetCursorModel(nullptr);
      ModelDetachAll(s_cursor->model);
      HandleRelease(s_cursor->model);
    }
    delete s_cursor;
    s_cursor = nullptr;
  }
  if (s_grabModel) HandleRelease(s_grabModel);
  s_grabModel = nullptr;
}

void CursorSetMode(uint32_t kind) {
  if (!s_cursor || kind >= NUM_CURSOR_KINDS) return;
  if (s_override == CURSOR_KIND_CAST && kind != CURSOR_KIND_CAST &&
      kind != CURSOR_KIND_CAST + CURSOR_KIND_UNABLE_OFFSET)
    return;
  s_kind = kind;
  PlayKind(kind);
  // Recorded even without a model, and also when the kind equals the default; CursorResetMode
  // clears it.
  s_cursor->playedKind = kind;
}

void CursorResetMode(int32_t force) {
  if (!s_cursor) return;
  if (s_override != CURSOR_KIND_CAST || force) {
    s_kind = s_override;
    PlayKind(s_cursor->defaultKind);
    s_cursor->playedKind = CURSOR_KIND_NONE;
  }
}

void CursorSetOverrideMode(uint32_t kind) {
  if (!s_cursor || kind >= NUM_CURSOR_KINDS) return;
  // Both values are saved before CursorResetMode overwrites s_kind; the last line compares them.
  uint32_t before = s_kind;
  uint32_t oldOverride = s_override;
  s_cursor->defaultKind = kind;
  if (s_cursor->playedKind == CURSOR_KIND_NONE) PlayKind(kind);
  s_override = kind;
  CursorResetMode(1);
  // With override 0 and kind 5 showing, a new override 2 first resets to 2, then 5 is set again
  // because it is neither 0 nor 15. Had 15 been showing, the cursor would stay at 2. Under a new
  // Cast override CursorSetMode itself refuses the old kind.
  if (before != oldOverride && before != oldOverride + CURSOR_KIND_UNABLE_OFFSET) CursorSetMode(before);
}

uint32_t CursorKindFromName(const char* name) {
  if (!name || !name[0]) return CURSOR_KIND_NONE;
  for (uint32_t kind = 0; kind < NUM_CURSOR_KINDS; ++kind)
    if (!SStrCmpI(name, kKindNames[kind])) return kind;
  return CURSOR_KIND_NONE;
}

uint32_t CursorGetMode() { return s_kind; }
uint32_t CursorGetOverrideMode() { return s_override; }
uint32_t CursorGetPlayedKind() { return s_cursor ? s_cursor->playedKind : CURSOR_KIND_NONE; }
CURSORGRAB CursorGetGrabState() { return s_cursor ? s_cursor->grab : CURSOR_GRAB_NOTHING; }
HMODEL CursorGetModel() { return s_cursor ? s_cursor->model : nullptr; }
HMODEL CursorGetGrabModel() { return s_grabModel; }

void CursorAttachItemIcon(uint64_t itemGuid) {
  if (!s_cursor) return;
  CGObject_C* object = ClntObjMgrFindObject(itemGuid);
  // The type test guards the cast below. A missing object or one that is not an item empties the
  // cursor.
  if (!object || !object->IsA(TYPEMASK_ITEM)) {
    Detach();
    SetGrab(CURSOR_GRAB_NOTHING);
    return;
  }
  AttachItemIconNamed(static_cast<CGItem_C*>(object)->GetInventoryIcon());
}

void CursorAttachItemDisplayIcon(uint32_t displayId) {
  if (!s_cursor) return;
  if (!displayId || !g_itemDisplayInfoDB.GetRecord(int32_t(displayId))) {
    Detach();
    SetGrab(CURSOR_GRAB_NOTHING);
    return;
  }
  AttachItemIconNamed(ItemGetInventoryIcon(displayId));
}

int32_t CursorAttachMoneyIcon(int32_t amount) {
  if (!s_cursor) return 0;
  // The path is used as written, without the icon folder in front.
  MoneyGetCoinIcon(amount, s_moneyIconPath, sizeof(s_moneyIconPath));
  return AttachIcon(s_moneyIconPath, CURSOR_GRAB_MONEY);
}

int32_t CursorAttachIconTexture(const char* path) {
  if (!s_cursor || !path) return 0;
  return AttachIcon(path, CURSOR_GRAB_ICON);
}

void CursorDetachMoneyIcon() { DetachIf(CURSOR_GRAB_MONEY); }
void CursorDetachIconTexture() { DetachIf(CURSOR_GRAB_ICON); }
