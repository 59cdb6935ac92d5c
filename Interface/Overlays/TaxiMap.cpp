/*
 * Keeps one continent's map image in a static pixel store that backs the map texture, together
 * with the view and node masks of the latest setup. A setup finds the node's continent, loads its
 * image unless the store already holds it, fits the caller's rectangle, and only then derives
 * texture coordinates and route lines from it. Node states are answered from the stored masks, so
 * they describe the last setup that succeeded. Initialization must come first, since it creates
 * the texture and the path index.
 */
#include "TaxiMap.h"

#include <cstring>

#include "BTPLArray.h"
#include "Base/Status.h"
#include "DBClient.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "Gx/GxApi/GxApi.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "TaxiMapInternal.h"

namespace {

constexpr uint32_t kFillColor = 0xFFFF00FFu;
// The float nearest 1 / (2 K).
constexpr float kTexScale = 2.9296876e-05f;

HTEXTURE s_taxiTexture = nullptr;
uint32_t s_taxiImage[TAXI_MAP_SIZE * TAXI_MAP_SIZE];
// -1 means that the store holds no continent's image, which forces the next setup to read one.
int32_t s_taxiImageMapId = -1;
TAXITEXCOORDS s_taxiTexCoords = {};
int32_t s_taxiCurrentNode = 0;
uint64_t s_taxiReachable = 0;
uint64_t s_taxiSecondMask = 0;

// Hands out the static store itself instead of a copy, so the pixels stay valid after the call.
// The pitch is in bytes, four to a pixel: 2048 for a width of 512.
void TaxiMapFillTexture(EGxTexCommand command, uint32_t width, uint32_t, uint32_t, uint32_t, void*, uint32_t& pitch,
                        const void*& pixels) {
  if (command != GxTex_Latch) return;
  pitch = width * 4;
  pixels = s_taxiImage;
}

void TaxiMapClearImage() {
  for (uint32_t& pixel : s_taxiImage) pixel = kFillColor;
}

bool NodeMap(int32_t nodeId, int32_t* mapId) {
  const TaxiNodesRec* node = g_taxiNodesDB.GetRecord(nodeId);
  if (!node) return false;
  *mapId = node->m_col1;
  return true;
}

int32_t TaxiMapLoadImage(int32_t mapId) {
  // The store already holds this continent, so neither the archive nor the texture is touched.
  if (mapId == s_taxiImageMapId) return 1;
  char name[260];
  SStrPrintf(name, sizeof(name), "Textures\\TaxiMaps\\TaxiMap%02d", mapId);
  uint32_t width = 0, height = 0;
  EPixelFormat format = PIXEL_ARGB8888;
  CStatus status;
  void** image = TextureLoadImage(name, &width, &height, &format, nullptr, &status, nullptr);
  if (!image) return 0;
  if (width != TAXI_MAP_SIZE || height != TAXI_MAP_SIZE) {
    char text[400];
    SStrPrintf(text, sizeof(text), "TAXIMAPFILEWRONGSIZE|%s|%d|%d|%d|%d", name, int32_t(TAXI_MAP_SIZE),
               int32_t(TAXI_MAP_SIZE), int32_t(width), int32_t(height));
    SysMsgAdd(text, 2, 4);
    TextureFreeImage(image);
    return 0;
  }
  // Only 32-bit pixels fill the store: a compressed image would be read past its end.
  if (format != PIXEL_ARGB8888) {
    TextureFreeImage(image);
    return 0;
  }
  // The copy always takes 512 x 512 x 4 bytes, which is why both the size and the format are
  // checked before it.
  memcpy(s_taxiImage, image[0], sizeof(s_taxiImage));
  TextureFreeImage(image);
  // Remembered only once read: a failed read is tried again on the next setup.
  s_taxiImageMapId = mapId;
  // The store is filled even when there is no texture to refresh. The update rectangle is given by
  // its last pixel, 511, not by its size.
  if (CGxTex* texture = s_taxiTexture ? TextureGetGxTex(s_taxiTexture, 1, nullptr) : nullptr)
    GxTexUpdate(texture, 0, 0, TAXI_MAP_SIZE - 1, TAXI_MAP_SIZE - 1, 1);
  return 1;
}

float TexCoord(float value) { return (-1.0f * value + TAXI_MAP_EXTENT) * kTexScale; }

}  // namespace

void TaxiMapInitialize() {
  if (s_taxiTexture) HandleRelease(s_taxiTexture);
  s_taxiTexture =
      TextureCreateUnique(TAXI_MAP_SIZE, TAXI_MAP_SIZE, GxTex_Rgb565, PIXEL_ARGB8888,
                          CGxTexFlags(GxTex_Linear, 0, 0, 0, 0, 0, 1), nullptr, TaxiMapFillTexture, "TaxiMap", 0);
  TaxiMapBuildPathIndex();
  s_taxiTexCoords = {0.0f, 0.0f, 1.0f, 1.0f};
  TaxiMapClearImage();
  TaxiMapCreateRouteTexture();
}

void TaxiMapShutdown() {
  if (s_taxiTexture) HandleRelease(s_taxiTexture);
  s_taxiTexture = nullptr;
  // Initialization paints the store over with the fill color, so the remembered id has to go too,
  // or the same continent would be taken as still loaded on the next entry.
  s_taxiImageMapId = -1;
  s_taxiCurrentNode = 0;
  s_taxiReachable = 0;
  s_taxiSecondMask = 0;
  TaxiMapFreeRoutes();
}

HTEXTURE TaxiMapGetTexture() { return s_taxiTexture; }

int32_t TaxiMapSetup(int32_t nodeId, uint64_t firstMask, uint64_t secondMask, TAXIRECT* rect) {
  int32_t mapId = 0;
  if (!NodeMap(nodeId, &mapId) || !TaxiMapLoadImage(mapId)) {
    // The store no longer holds any continent's image.
    TaxiMapClearImage();
    s_taxiImageMapId = -1;
    s_taxiTexCoords = {0.0f, 0.0f, 1.0f, 1.0f};
    return 0;
  }
  // A node is reachable only when its bit is in both masks. The second mask is also kept alone, to
  // tell distant nodes from those with no state.
  s_taxiReachable = firstMask & secondMask;
  s_taxiCurrentNode = nodeId;
  s_taxiSecondMask = secondMask;
  TaxiMapFitRect(rect);
  TaxiMapSetWorldRect(*rect);
  // World x grows towards the top of the image and world y towards its left, so the maxima give
  // the top and left edges and the minima the bottom and right.
  s_taxiTexCoords = {TexCoord(rect->maxX), TexCoord(rect->maxY), TexCoord(rect->minX), TexCoord(rect->minY)};
  TaxiMapBuildLines(secondMask, mapId);
  return 1;
}

TAXITEXCOORDS TaxiMapGetTexCoords() { return s_taxiTexCoords; }

int32_t TaxiMapGetNodeState(int32_t nodeId) {
  int32_t mapId = 0;
  const bool exists = NodeMap(nodeId, &mapId);
  if (exists && nodeId == s_taxiCurrentNode) return TAXI_NODE_CURRENT;
  // Ids outside 1 to 64 get an empty bit, which fails both mask tests below and avoids a shift by
  // a negative or too large count.
  const bool inRange = nodeId >= 1 && nodeId <= 64;
  const uint64_t bit = inRange ? uint64_t(1) << (nodeId - 1) : 0;
  if (s_taxiReachable & bit) return TAXI_NODE_REACHABLE;
  int32_t currentMap = 0;
  // A node known only to the second mask counts as distant just when it lies on the current node's
  // continent; otherwise it has no state.
  if (NodeMap(s_taxiCurrentNode, &currentMap) && (s_taxiSecondMask & bit) && exists && mapId == currentMap)
    return TAXI_NODE_DISTANT;
  return TAXI_NODE_NONE;
}

// Grows the shorter side equally at both ends, so the center stays put: a height of 100 and a
// width of 60 add 20 to the left and 20 to the right.
void TaxiMapMakeSquare(TAXIRECT* rect) {
  const float h = rect->maxY - rect->minY, w = rect->maxX - rect->minX;
  if (h > w) {
    rect->minX -= (h - w) / 2;
    rect->maxX += (h - w) / 2;
  } else if (h < w) {
    rect->minY -= (w - h) / 2;
    rect->maxY += (w - h) / 2;
  }
}

void TaxiMapFitRect(TAXIRECT* rect) {
  TaxiMapMakeSquare(rect);
  float* const mins[2] = {&rect->minX, &rect->minY};
  float* const maxs[2] = {&rect->maxX, &rect->maxY};
  // Each axis is moved as a whole, which keeps the square's size: 16000 to 18000 shifts by
  // -933.334 and becomes 15066.666 to 17066.666.
  for (uint32_t axis = 0; axis < 2; ++axis) {
    float shift = 0.0f;
    if (*maxs[axis] > TAXI_MAP_EXTENT)
      shift = TAXI_MAP_EXTENT - *maxs[axis];
    else if (*mins[axis] < -TAXI_MAP_EXTENT)
      shift = -TAXI_MAP_EXTENT - *mins[axis];
    *mins[axis] += shift;
    *maxs[axis] += shift;
  }
}

const uint32_t* TaxiMapGetImage() { return s_taxiImage; }
