// Setting a component up from a description, and the appearance setters: each loads
// the variation layers its choice selects and marks the sections they cover.
#include <cstring>

#include "CharacterComponent.h"
#include "CharacterComponentInternal.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Model/Render/ModelRender.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"

namespace {

// Replaceable texture ids of the character model.
const int32_t kReplaceableBody = 1;
const int32_t kReplaceableHair = 6;
const int32_t kReplaceableSkinExtra = 8;

// Body sections the face, hair and facial hair layers cover, and the skin's.
const uint32_t kSectionFaceLower = 9;
const uint32_t kSectionFaceUpper = 8;
// LoadVariationLayer marks one section per layer; for the skin this mark is only a start, because
// CharacterComponentSetSkinColor then marks all sections.
const uint32_t kSectionSkin = 3;

// index must be 0 to 2. It equals the layer number, so layer 1 reads m_col7.
const char* SectionTextureName(const CharSectionsRec& rec, uint32_t index) {
  const char* names[3] = {rec.m_col6, rec.m_col7, rec.m_col8};
  return names[index];
}

bool HasName(const char* name) { return name && name[0]; }

// Points into the section list itself; null when the race and sex have no list or the list has no
// variations.
const COMPONENTVARIATION* SkinVariation(const CharacterComponent* component) {
  const COMPONENTSECTIONLIST* list =
      CharacterComponentGetSectionList(component->m_desc.race, component->m_desc.sex, COMPONENT_VARIATION_SKIN);
  return list && list->variations ? &list->variations[0] : nullptr;
}

// The skin colour is one of the base (unflagged) colours of skin variation 0.
bool IsBaseSkinColor(const CharacterComponent* component) {
  const COMPONENTVARIATION* skin = SkinVariation(component);
  // With a baseCount of 10, colour 9 is a base colour and colour 10 is not. The face and underwear
  // layers are loaded for base colours only.
  return skin && component->m_desc.skinColor < skin->baseCount;
}

// Layer `layer` of a kind's set from texture name layer + 1 of the chosen record.
void LoadVariationLayer(CharacterComponent* component, int32_t kind, uint32_t layer, int32_t variation, int32_t color,
                        uint32_t section) {
  CharacterLayerSet* set = &component->m_variationLayers[kind];
  // Released before the lookup, so a choice without a record or a name does not keep showing the
  // former choice's texture.
  CharacterComponentReleaseLayer(set, layer);
  if (const CharSectionsRec* rec = CharacterComponentGetSectionRecord(component, kind, variation, color)) {
    const char* name = SectionTextureName(*rec, layer);
    if (HasName(name))
      set->textures[layer] =
          CharacterComponentLoadTexture(name, kind == COMPONENT_VARIATION_SKIN ? PIXEL_RGB565 : PIXEL_ARGB2565);
  }
  // Marked even when nothing was loaded, since the section must be redrawn without the old layer.
  // Section 9 adds bit 0x200, section 8 adds 0x100.
  component->m_dirtySections |= 1u << section;
}

// Hair starts at layer 1: the record's first name, m_col6, is no body layer but goes straight onto
// the model through SetHairTexture. Layers 1 and 2 are the ones Composite draws on sections 9 and
// 8.
void LoadHairLayers(CharacterComponent* component) {
  const CharacterDesc& d = component->m_desc;
  LoadVariationLayer(component, COMPONENT_VARIATION_HAIR, 1, d.hairStyle, d.hairColor, kSectionFaceLower);
  LoadVariationLayer(component, COMPONENT_VARIATION_HAIR, 2, d.hairStyle, d.hairColor, kSectionFaceUpper);
}

// Without a model, a name or a created texture this changes nothing, so the model keeps the
// texture it had. CharacterComponentSetHairColor relies on that for its fallback.
void SetModelTexture(HMODEL model, int32_t replaceableId, const char* name) {
  if (!model || !HasName(name)) return;
  HTEXTURE texture = CharacterComponentCreateModelTexture(name, false);
  if (!texture) return;
  ModelSetReplaceableTexture(model, replaceableId, texture, 0);
  // Drops the reference obtained by creating the texture, now that it has been handed to the
  // model.
  HandleRelease(texture);
}

// The style is a parameter because callers also ask for style 1 while another one is chosen. The
// colour comes from the description, so a new colour must be stored before the call.
void SetHairTexture(CharacterComponent* component, int32_t style) {
  const CharSectionsRec* rec =
      CharacterComponentGetSectionRecord(component, COMPONENT_VARIATION_HAIR, style, component->m_desc.hairColor);
  if (rec) SetModelTexture(component->m_desc.hModel, kReplaceableHair, rec->m_col6);
}

void SetSkinExtraTexture(CharacterComponent* component) {
  const CharSectionsRec* rec =
      CharacterComponentGetSectionRecord(component, COMPONENT_VARIATION_SKIN, 0, component->m_desc.skinColor);
  if (rec) SetModelTexture(component->m_desc.hModel, kReplaceableSkinExtra, rec->m_col7);
}

// The ready-made body texture; 0 when it has no name or cannot be made.
int32_t LoadBakedTexture(CharacterComponent* component) {
  CharacterDesc& d = component->m_desc;
  // Cleared first so that each early return leaves the component in composited mode; it becomes 1
  // again only once the texture is on the model.
  d.baked = 0;
  if (!d.bakedTextureName[0]) return 0;
  HTEXTURE texture = CharacterComponentCreateModelTexture(d.bakedTextureName, false);
  if (!texture) return 0;
  ModelSetReplaceableTexture(d.hModel, kReplaceableBody, texture, 0);
  HandleRelease(texture);
  // Done here because CharacterComponentSetSkinColor returns early for a baked component and would
  // not set it.
  SetSkinExtraTexture(component);
  d.baked = 1;
  component->m_geosetsDirty = 1;
  component->m_allDirty = 1;
  return 1;
}

// The texture has no file: its pixels come from CharacterComponentTextureCallback, which
// composites the sections on a lock and hands out the shared buffer's levels on a latch. The
// component is the callback's user argument, so it must stay alive and in place as long as the
// texture can call back.
void CreateBodyTexture(CharacterComponent* component) {
  if (component->m_bodyTexture) HandleRelease(component->m_bodyTexture);
  CGxTexFlags flags(GxTex_LinearMipLinear, 0, 0, 0, 0, 0, 1);
  component->m_bodyTexture = TextureCreateUnique(256, 256, GxTex_Rgb565, PIXEL_RGB565, flags, component,
                                                 CharacterComponentTextureCallback, "CharacterBaseSkin", 0);
  // Unlike in SetModelTexture the reference is kept, in m_bodyTexture, because later updates copy
  // their sections into this texture.
  ModelSetReplaceableTexture(component->m_desc.hModel, kReplaceableBody, component->m_bodyTexture, 0);
}

void ReleaseAllLayers(CharacterComponent* component) {
  for (CharacterLayerSet& set : component->m_variationLayers)
    for (uint32_t layer = 0; layer < NUM_COMPONENT_LAYERS; ++layer) CharacterComponentReleaseLayer(&set, layer);
  for (CharacterLayerSet& set : component->m_sectionLayers)
    for (uint32_t layer = 0; layer < NUM_COMPONENT_LAYERS; ++layer) CharacterComponentReleaseLayer(&set, layer);
}

}  // namespace

// One object for all callers, constructed on the first call.
CStatus* CharacterComponentStatus() {
  static CStatus s_status;
  return &s_status;
}

// The caller owns the returned handle and must check it for null; both callers above release it
// after giving it to the model.
HTEXTURE CharacterComponentCreateModelTexture(const char* name, bool wrap) {
  CGxTexFlags flags(GxTex_LinearMipNearest, wrap, wrap, 0, 0, 0, 0);
  return TextureCreate(name, flags, CharacterComponentStatus(), 0);
}

// The first row matching race, sex and hair style decides. The result is at least 1: a row holding
// 5 gives 5, while a row holding 0 or less, or no row, gives 1.
int32_t CharacterComponentHairGeoset(const CharacterComponent* component) {
  const CharacterDesc& d = component->m_desc;
  for (int32_t i = 0; i < g_charHairGeosetsDB.GetNumRecords(); ++i) {
    const CharHairGeosetsRec* rec = g_charHairGeosetsDB.GetRecordByIndex(i);
    if (rec->m_col1 == d.race && rec->m_col2 == d.sex && rec->m_col3 == d.hairStyle)
      return rec->m_col4 > 0 ? rec->m_col4 : 1;
  }
  return 1;
}

// Returns the table's own row, or null when the combination has none.
const CharacterFacialHairStylesRec* CharacterComponentFacialHairRecord(const CharacterComponent* component) {
  const CharacterDesc& d = component->m_desc;
  for (int32_t i = 0; i < g_characterFacialHairStylesDB.GetNumRecords(); ++i) {
    const CharacterFacialHairStylesRec* rec = g_characterFacialHairStylesDB.GetRecordByIndex(i);
    if (rec->m_col0 == d.race && rec->m_col1 == d.sex && rec->m_col2 == d.facialHairStyle) return rec;
  }
  return nullptr;
}

// Each geoset group n counts from n * 100, and the columns are not in group order: m_col4 goes to
// group 3 and m_col5 to group 2. Values 2, 0 and 4 in m_col3 to m_col5 give 102, 300 and 204.
void CharacterComponentApplyFacialHairGeosets(CharacterComponent* component, const CharacterFacialHairStylesRec& rec) {
  int32_t* geosets = component->m_desc.geosets;
  geosets[1] = rec.m_col3 + 100;
  geosets[3] = rec.m_col4 + 300;
  geosets[2] = rec.m_col5 + 200;
}

int32_t CharacterComponentSetup(CharacterComponent* component, const CharacterDesc* desc) {
  BRASK_VALIDATE(desc->hModel, "data->hModel");
  // The component keeps one model reference: the one this description hands over.
  if (component->m_desc.hModel) HandleRelease(component->m_desc.hModel);
  // The whole description is taken over before it is checked, so a refused set-up (return 0) still
  // holds the new description and model, but no layers.
  component->m_desc = *desc;
  ReleaseAllLayers(component);
  component->m_handItems[0] = nullptr;
  component->m_handItems[1] = nullptr;

  // Sex, like the race, indexes the section lists: anything but 0 and 1 has none.
  const CharacterDesc& d = component->m_desc;
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(d.race);
  if (!race || d.sex < 0 || d.sex > 1 ||
      !CharacterComponentIsValidVariation(component, COMPONENT_VARIATION_SKIN, 0, d.skinColor))
    return 0;

  component->m_allDirty = 1;
  component->m_geosetsDirty = 1;
  component->m_tabardShown = 0;
  // Bit 2 of the race's flags: a value of 10 has it, 8 does not. CharacterComponentItemRegion then
  // removes foot textures instead of loading them.
  component->m_bareFeet = (race->m_col1 & 2) ? 1 : 0;
  // A baked texture that cannot be made leaves the component composited instead.
  if (!d.baked || !LoadBakedTexture(component)) CreateBodyTexture(component);

  // The order matters. The face is chosen by skin colour, and the facial hair step looks at the
  // hair layers, so hair comes before it. The false arguments avoid double loads: the hair style
  // setter loads the hair layers and, through the colour setter, the facial hair layers.
  CharacterComponentSetSkinColor(component, d.skinColor, false);
  CharacterComponentSetHairStyle(component, d.hairStyle);
  CharacterComponentSetFacialHairStyle(component, d.facialHairStyle, false);
  return 1;
}

void CharacterComponentSetSkinColor(CharacterComponent* component, int32_t color, bool reloadHair) {
  CharacterDesc& d = component->m_desc;
  // Stored before the checks because IsBaseSkinColor, SetSkinExtraTexture and the face setter read
  // it from the description. A baked component therefore records the colour and stops there.
  d.skinColor = color;
  if (d.baked || !CharacterComponentIsValidVariation(component, COMPONENT_VARIATION_SKIN, 0, color)) return;
  if (IsBaseSkinColor(component)) {
    CharacterLayerSet* underwear = &component->m_variationLayers[COMPONENT_VARIATION_UNDERWEAR];
    CharacterComponentReleaseLayer(underwear, 0);
    CharacterComponentReleaseLayer(underwear, 1);
    // A skin colour without underwear rows wears none.
    if (const CharSectionsRec* rec =
            CharacterComponentGetSectionRecord(component, COMPONENT_VARIATION_UNDERWEAR, 0, color)) {
      // Composite draws layer 0 on section 5 and layer 1 on section 3, each only while the item
      // layers that would cover it are empty.
      for (uint32_t layer = 0; layer < 2; ++layer)
        if (HasName(SectionTextureName(*rec, layer)))
          underwear->textures[layer] = CharacterComponentLoadTexture(SectionTextureName(*rec, layer), PIXEL_RGB565);
    }
  }
  SetSkinExtraTexture(component);
  LoadVariationLayer(component, COMPONENT_VARIATION_SKIN, 0, 0, color, kSectionSkin);
  // Face records are looked up by skin colour too, so the same face has to be loaded again for the
  // new one.
  CharacterComponentSetFace(component, d.face, reloadHair);
  // The skin lies under the other layers of the body sections, so all are redrawn. Both marks are
  // needed: the section bits select what CharacterComponentUpdateTextures composites, and
  // m_allDirty makes it send the texture in one update instead of section by section.
  component->m_dirtySections = COMPONENT_DIRTY_ALL_SECTIONS;
  component->m_allDirty = 1;
}

void CharacterComponentSetFace(CharacterComponent* component, int32_t face, bool reloadHair) {
  CharacterDesc& d = component->m_desc;
  // A refused face leaves the stored face and its layers as they were.
  if (!IsBaseSkinColor(component) ||
      !CharacterComponentIsValidVariation(component, COMPONENT_VARIATION_FACE, face, d.skinColor))
    return;
  d.face = face;
  LoadVariationLayer(component, COMPONENT_VARIATION_FACE, 0, face, d.skinColor, kSectionFaceLower);
  LoadVariationLayer(component, COMPONENT_VARIATION_FACE, 1, face, d.skinColor, kSectionFaceUpper);
  if (reloadHair) LoadHairLayers(component);
}

void CharacterComponentSetHairStyle(CharacterComponent* component, int32_t style) {
  CharacterDesc& d = component->m_desc;
  if (!CharacterComponentIsValidVariation(component, COMPONENT_VARIATION_HAIR, style, d.hairColor)) return;
  d.hairStyle = style;
  // Must follow the store above, since the lookup reads the style from the description.
  d.geosets[0] = CharacterComponentHairGeoset(component);
  LoadHairLayers(component);
  // The model's hair texture depends on style and colour together, so the unchanged colour is
  // applied again; false because the hair layers were just loaded.
  CharacterComponentSetHairColor(component, d.hairColor, false);
  component->m_allDirty = 1;
  component->m_geosetsDirty = 1;
}

void CharacterComponentSetHairColor(CharacterComponent* component, int32_t color, bool reloadHair) {
  CharacterDesc& d = component->m_desc;
  if (!CharacterComponentIsValidVariation(component, COMPONENT_VARIATION_HAIR, d.hairStyle, color)) return;
  d.hairColor = color;
  // Bald males of some races take the first hair style's texture for the scalp.
  const ChrRacesRec* race = g_chrRacesDB.GetRecord(d.race);
  if (race && d.sex == 0 && d.hairStyle == 0 && (race->m_col1 & 8)) SetHairTexture(component, 1);
  // Comes second so that the chosen style's own texture wins. If style 0 names none, the call
  // changes nothing and the texture of style 1 set above stays.
  SetHairTexture(component, d.hairStyle);
  if (reloadHair) LoadHairLayers(component);
  // Facial hair is coloured by the hair colour, so its layers are reloaded with each accepted
  // colour.
  LoadVariationLayer(component, COMPONENT_VARIATION_FACIAL_HAIR, 0, d.facialHairStyle, color, kSectionFaceLower);
  LoadVariationLayer(component, COMPONENT_VARIATION_FACIAL_HAIR, 1, d.facialHairStyle, color, kSectionFaceUpper);
}

void CharacterComponentSetFacialHairStyle(CharacterComponent* component, int32_t style, bool reloadTextures) {
  CharacterDesc& d = component->m_desc;
  if (style < 0 || style > CharacterComponentNumFacialHairStyles(d.race, d.sex)) return;
  d.facialHairStyle = style;
  if (const CharacterFacialHairStylesRec* rec = CharacterComponentFacialHairRecord(component)) {
    CharacterComponentApplyFacialHairGeosets(component, *rec);
    component->m_geosetsDirty = 1;
    const CharacterLayerSet& hair = component->m_variationLayers[COMPONENT_VARIATION_HAIR];
    // Facial hair with any geoset value, say 0, 2, 0, takes the hair texture of style 1 when
    // either hair layer is empty. This reads the layers as they are now, so the hair must be
    // loaded beforehand.
    if ((rec->m_col3 || rec->m_col4 || rec->m_col5) && (!hair.textures[1] || !hair.textures[2]))
      SetHairTexture(component, 1);
  }
  if (reloadTextures) {
    LoadVariationLayer(component, COMPONENT_VARIATION_FACIAL_HAIR, 0, style, d.hairColor, kSectionFaceLower);
    LoadVariationLayer(component, COMPONENT_VARIATION_FACIAL_HAIR, 1, style, d.hairColor, kSectionFaceUpper);
  }
}
