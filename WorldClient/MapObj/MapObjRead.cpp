/*
 * Turns the raw image of a root or group file into typed lists that point into that image, after
 * checking the chunks and the references between them. A cursor steps through the chunks in their
 * fixed order, the reference checks follow, and only then is the object marked loaded. A root must
 * be read before its groups, whose names, materials, lights, doodads and portal references are
 * checked against it. A refused image yields one message, to the caller's status or to the log,
 * and leaves no list pointing into it. As nothing is copied out of the lists, the image must live
 * as long as the object uses them.
 */
#include "MapObjRead.h"

#include <cstring>

#include "Base/Status.h"
#include "SErr.h"
#include "SStr.h"
#include "WorldLog.h"

namespace {

const char s_emptyName[] = "";

// A chunk cursor over an image. Every read checks that the header and the data lie
// inside the image; a failed read stores the reason for the caller's one message.
class CMapObjChunkCursor {
public:
  // The cursor does not own the image and takes any start position: one past the end makes the
  // first read fail.
  CMapObjChunkCursor(uint8_t* image, uint32_t size, uint32_t pos) : m_image(image), m_size(size), m_pos(pos) {}

  // The chunk of tag at the cursor: its data and byte count; steps over it.
  bool Expect(uint32_t tag, uint8_t** data, uint32_t* bytes) {
    // On failure the cursor stays where it was and the outputs are untouched.
    uint32_t token = 0;
    uint32_t size = 0;
    if (!Header(&token, &size) || token != tag) {
      return Fail("chunk missing", tag);
    }
    return Take(tag, size, data, bytes);
  }

  // The same, but yields nothing (true, null data) when the cursor is at or past the
  // end or the tag differs.
  bool Optional(uint32_t tag, uint8_t** data, uint32_t* bytes) {
    uint32_t token = 0;
    uint32_t size = 0;
    *data = nullptr;
    *bytes = 0;
    // Only absence is accepted, and it leaves the cursor in place for the next tag. A chunk that
    // is there but runs past the end still fails in Take.
    if (!Header(&token, &size) || token != tag) {
      return true;
    }
    return Take(tag, size, data, bytes);
  }

  // A chunk whose size field is not used: its data are exactly extent bytes.
  bool ExpectExtent(uint32_t tag, uint64_t extent, uint8_t* data) {
    // Data must come from Peek, which guarantees that it lies inside the image. The comparison is
    // done in 64 bits before the position is narrowed, so a huge extent cannot be cut down to one
    // that fits.
    if (extent > uint64_t(m_image + m_size - data)) {
      return Fail("chunk runs past the end", tag);
    }
    m_pos = uint32_t(data + extent - m_image);
    return true;
  }

  // The data of tag at the cursor without stepping (for chunks whose extent depends on
  // their own contents); bytes is what the image holds after the header.
  bool Peek(uint32_t tag, uint8_t** data, uint32_t* bytes) {
    uint32_t token = 0;
    uint32_t size = 0;
    if (!Header(&token, &size) || token != tag) {
      return Fail("chunk missing", tag);
    }
    *data = m_image + m_pos + sizeof(MOCHUNKHEADER);
    *bytes = m_size - m_pos - uint32_t(sizeof(MOCHUNKHEADER));
    return true;
  }

  // Returns false so that a caller can store the reason and leave in one statement. The text is
  // kept by pointer, so it must outlive the cursor, as a literal does. A tag of 0 means that no
  // chunk is concerned.
  bool Fail(const char* what, uint32_t tag) {
    m_what = what;
    m_tag = tag;
    return false;
  }

  void Report(CStatus* status, const char* fileName, const char* part) const {
    char text[512];
    if (m_tag) {
      // Prints the tag from its top byte down.
      SStrPrintf(text, sizeof(text), "Map object %s refused: %s: %s %c%c%c%c", fileName, part, m_what,
                 char(m_tag >> 24), char(m_tag >> 16), char(m_tag >> 8), char(m_tag));
    } else {
      SStrPrintf(text, sizeof(text), "Map object %s refused: %s: %s", fileName, part, m_what);
    }
    if (status) {
      // The finished text goes through "%s", so a percent sign in a file name is not taken for a
      // format.
      status->Add(2, "%s", text);
    } else {
      WorldLogWrite("%s", text);
    }
  }

private:
  bool Header(uint32_t* token, uint32_t* size) const {
    // The first test keeps the subtraction from wrapping when the position is past the end.
    if (m_pos > m_size || m_size - m_pos < sizeof(MOCHUNKHEADER)) {
      return false;
    }
    // Copied bytewise because chunks follow each other without padding, so a header can start at
    // any address.
    memcpy(token, m_image + m_pos, 4);
    memcpy(size, m_image + m_pos + 4, 4);
    return true;
  }

  bool Take(uint32_t tag, uint32_t size, uint8_t** data, uint32_t* bytes) {
    uint32_t start = m_pos + uint32_t(sizeof(MOCHUNKHEADER));
    // Header has already shown that start is inside the image, so the subtraction cannot wrap,
    // while start + size could. In an image of 100 bytes with the cursor at 40, start is 48: a
    // size of 52 is accepted and moves the cursor to 100, a size of 53 is refused.
    if (size > m_size - start) {
      return Fail("chunk runs past the end", tag);
    }
    *data = m_image + start;
    *bytes = size;
    m_pos = start + size;
    return true;
  }

  uint8_t* m_image;
  uint32_t m_size;
  uint32_t m_pos;
  const char* m_what = "";
  uint32_t m_tag = 0;
};

// A chunk of tag that must be present: its records (T, packed) and their count, the
// integer quotient of its size.
template <class T>
bool ExpectList(CMapObjChunkCursor& cursor, const char (&tag)[5], T** list, uint32_t* count) {
  // Ten bytes of 4-byte records give a count of 2, and the cursor still steps over all ten. An
  // empty chunk gives a count of 0 but a list that is not null, so a null list means that the
  // chunk was not read.
  uint8_t* data = nullptr;
  uint32_t bytes = 0;
  if (!cursor.Expect(MapObjTag(tag), &data, &bytes)) {
    return false;
  }
  *list = reinterpret_cast<T*>(data);
  *count = bytes / uint32_t(sizeof(T));
  return true;
}

// Does no bounds check: callers must have compared the image size first.
uint32_t ReadWord(const uint8_t* image, uint32_t offset) {
  uint32_t word;
  memcpy(&word, image + offset, 4);
  return word;
}

// True when offset names a terminated string inside a name chunk of size bytes.
bool NameInside(const char* names, uint32_t size, uint32_t offset) {
  // The first test keeps size - offset from wrapping, and memchr then stops at the end of the
  // chunk. In an empty chunk no offset is valid.
  return offset < size && memchr(names + offset, 0, size - offset) != nullptr;
}

// True for a count of 0 without touching the list, so optional chunks that were not read pass with
// their null pointer.
bool IndicesBelow(const MOINDEX* indices, uint32_t count, uint32_t limit) {
  for (uint32_t i = 0; i < count; ++i) {
    if (indices[i].value >= limit) {
      return false;
    }
  }
  return true;
}

// Steps 1-3 of the root: the chunks in their fixed order, then the optional MCVP.
bool ReadRootChunks(CMapObj* o, CMapObjChunkCursor& cursor) {
  uint8_t* data = nullptr;
  uint32_t bytes = 0;
  if (!cursor.Expect(MapObjTag("MOHD"), &data, &bytes)) {
    return false;
  }
  // A longer header is accepted and its extra bytes are ignored.
  if (bytes < sizeof(MOHEADER)) {
    return cursor.Fail("header too short", MapObjTag("MOHD"));
  }
  o->m_header = reinterpret_cast<const MOHEADER*>(data);

  const char* skyBox = nullptr;
  uint32_t skyBoxSize = 0;
  // The order of the calls is the order in the file, and the first failure ends the chain. Name
  // chunks are lists of single characters, so their count is a size in bytes. MOSB goes to local
  // variables because its string must be proved terminated first.
  if (!(ExpectList(cursor, "MOTX", &o->m_textureNameList, &o->m_textureNameSize) &&
        ExpectList(cursor, "MOMT", &o->m_materialList, &o->m_materialCount) &&
        ExpectList(cursor, "MOGN", &o->m_groupNameList, &o->m_groupNameSize) &&
        ExpectList(cursor, "MOGI", &o->m_groupInfoList, &o->m_groupInfoCount) &&
        ExpectList(cursor, "MOSB", &skyBox, &skyBoxSize) &&
        ExpectList(cursor, "MOPV", &o->m_portalVertexList, &o->m_portalVertexCount) &&
        ExpectList(cursor, "MOPT", &o->m_portalList, &o->m_portalCount) &&
        ExpectList(cursor, "MOPR", &o->m_portalRefList, &o->m_portalRefCount) &&
        ExpectList(cursor, "MOVV", &o->m_visVertexList, &o->m_visVertexCount) &&
        ExpectList(cursor, "MOVB", &o->m_visBlockList, &o->m_visBlockCount) &&
        ExpectList(cursor, "MOLT", &o->m_lightList, &o->m_lightCount) &&
        ExpectList(cursor, "MODS", &o->m_doodadSetList, &o->m_doodadSetCount) &&
        ExpectList(cursor, "MODN", &o->m_doodadNameList, &o->m_doodadNameSize) &&
        ExpectList(cursor, "MODD", &o->m_doodadDefList, &o->m_doodadDefCount) &&
        ExpectList(cursor, "MFOG", &o->m_fogList, &o->m_fogCount))) {
    return false;
  }
  if (!cursor.Optional(MapObjTag("MCVP"), &data, &bytes)) {
    return false;
  }
  // Without the chunk the list is null and the count 0.
  o->m_convexVolumePlaneList = reinterpret_cast<const MOPLANE*>(data);
  o->m_convexVolumePlaneCount = bytes / uint32_t(sizeof(MOPLANE));

  if (skyBoxSize == 0) {
    o->m_skyBoxName = s_emptyName;
  } else if (NameInside(skyBox, skyBoxSize, 0)) {
    o->m_skyBoxName = skyBox;
  } else {
    return cursor.Fail("name not terminated in", MapObjTag("MOSB"));
  }
  return true;
}

// The references between the root's chunks.
bool CheckRootReferences(const CMapObj* o, CMapObjChunkCursor& cursor) {
  // ReadMapObjRoot stores one pointer per record in m_groupPtrList, so the count must be limited
  // before that.
  if (o->m_groupInfoCount > MAPOBJ_MAX_GROUPS) {
    return cursor.Fail("more than 384 groups in", MapObjTag("MOGI"));
  }
  for (uint32_t i = 0; i < o->m_materialCount; ++i) {
    const MOMATERIAL& material = o->m_materialList[i];
    // Both offsets are checked for every material, so one without a use for its second texture
    // must still name a terminated string there.
    if (!NameInside(o->m_textureNameList, o->m_textureNameSize, material.texture1) ||
        !NameInside(o->m_textureNameList, o->m_textureNameSize, material.texture2)) {
      return cursor.Fail("texture name outside", MapObjTag("MOTX"));
    }
  }
  for (uint32_t i = 0; i < o->m_doodadDefCount; ++i) {
    if (!NameInside(o->m_doodadNameList, o->m_doodadNameSize, o->m_doodadDefList[i].nameOffset)) {
      return cursor.Fail("doodad name outside", MapObjTag("MODN"));
    }
  }
  for (uint32_t i = 0; i < o->m_doodadSetCount; ++i) {
    const MODOODADSET& set = o->m_doodadSetList[i];
    // Compared by subtraction, because the sum of two values from the file could wrap. With 10
    // doodads a set starting at 4 may hold 6 but not 7, and an empty set may start at 10.
    if (set.firstDoodad > o->m_doodadDefCount || set.doodadCount > o->m_doodadDefCount - set.firstDoodad) {
      return cursor.Fail("doodad set outside", MapObjTag("MODD"));
    }
  }
  for (uint32_t i = 0; i < o->m_portalCount; ++i) {
    const MOPORTAL& portal = o->m_portalList[i];
    // Only the range is checked; a portal with too few or too many vertices is accepted here and
    // marked clipped by the portal walk.
    if (uint32_t(portal.firstVertex) + portal.vertexCount > o->m_portalVertexCount) {
      return cursor.Fail("portal vertices outside", MapObjTag("MOPV"));
    }
  }
  for (uint32_t i = 0; i < o->m_portalRefCount; ++i) {
    const MOPORTALREF& ref = o->m_portalRefList[i];
    // The group index 0xFFFF is let through as a reference that names no group.
    if (ref.portalIndex >= o->m_portalCount || (ref.groupIndex != 0xFFFF && ref.groupIndex >= o->m_groupInfoCount)) {
      return cursor.Fail("portal reference outside", MapObjTag("MOPR"));
    }
  }
  return true;
}

// The liquid surface: a header, the vertices and the tile bytes, whose extent (not the
// chunk's size field) says where the next chunk starts.
bool ReadGroupLiquid(CMapObjGroupData* g, CMapObjChunkCursor& cursor) {
  uint8_t* data = nullptr;
  uint32_t bytes = 0;
  // Peek rather than Expect, because the size field of this chunk is not relied on: the cursor
  // moves only once the extent has been worked out from the header.
  if (!cursor.Peek(MapObjTag("MLIQ"), &data, &bytes)) {
    return false;
  }
  if (bytes < sizeof(MOLIQUIDHEADER)) {
    return cursor.Fail("chunk runs past the end", MapObjTag("MLIQ"));
  }
  const MOLIQUIDHEADER* liquid = reinterpret_cast<const MOLIQUIDHEADER*>(data);
  // A tile reads its four corner vertices, so a grid with tiles has one vertex more
  // per side. 64-bit products: the four words come from the file.
  if ((liquid->xtiles && liquid->xtiles >= liquid->xverts) || (liquid->ytiles && liquid->ytiles >= liquid->yverts)) {
    return cursor.Fail("tiles outside the vertex grid in", MapObjTag("MLIQ"));
  }
  uint64_t verts = uint64_t(liquid->xverts) * liquid->yverts;
  // One byte per tile follows the vertices: a grid of 9 by 9 vertices and 8 by 8 tiles has 81
  // vertex records and 64 tile bytes.
  uint64_t extent = sizeof(MOLIQUIDHEADER) + verts * sizeof(MOLIQUIDVERT) + uint64_t(liquid->xtiles) * liquid->ytiles;
  if (!cursor.ExpectExtent(MapObjTag("MLIQ"), extent, data)) {
    return false;
  }
  g->m_liquid = liquid;
  g->m_liquidVerts = reinterpret_cast<const MOLIQUIDVERT*>(data + sizeof(MOLIQUIDHEADER));
  g->m_liquidTiles = data + sizeof(MOLIQUIDHEADER) + verts * sizeof(MOLIQUIDVERT);
  return true;
}

// Step 4 and 6: the sub-chunks in file order, the optional ones by the group's flags.
bool ReadGroupChunks(CMapObjGroupData* g, CMapObjChunkCursor& cursor) {
  if (!(ExpectList(cursor, "MOPY", &g->m_polyList, &g->m_polyCount) &&
        ExpectList(cursor, "MOVI", &g->m_indexList, &g->m_indexCount) &&
        ExpectList(cursor, "MOVT", &g->m_vertexList, &g->m_vertexCount) &&
        ExpectList(cursor, "MONR", &g->m_normalList, &g->m_normalCount) &&
        ExpectList(cursor, "MOTV", &g->m_texCoordList, &g->m_texCoordCount) &&
        ExpectList(cursor, "MOBA", &g->m_batchList, &g->m_batchCount))) {
    return false;
  }
  // ReadMapObjGroup must have filled m_flags from the header. Each flag promises a chunk at this
  // place in the order: a promised chunk that is missing refuses the group, and an unannounced one
  // makes the next expected tag fail.
  uint32_t flags = g->m_flags;
  if ((flags & MOGP_LIGHT_REFS) && !ExpectList(cursor, "MOLR", &g->m_lightRefList, &g->m_lightRefCount)) {
    return false;
  }
  if ((flags & MOGP_DOODAD_REFS) && !ExpectList(cursor, "MODR", &g->m_doodadRefList, &g->m_doodadRefCount)) {
    return false;
  }
  if ((flags & MOGP_BSP) && !(ExpectList(cursor, "MOBN", &g->m_bspNodeList, &g->m_bspNodeCount) &&
                              ExpectList(cursor, "MOBR", &g->m_bspFaceList, &g->m_bspFaceCount))) {
    return false;
  }
  if (flags & MOGP_MPB) {
    // Kept in the file, never read: only their tags and sizes matter.
    const uint8_t* skipped = nullptr;
    uint32_t bytes = 0;
    if (!(ExpectList(cursor, "MPBV", &skipped, &bytes) && ExpectList(cursor, "MPBP", &skipped, &bytes) &&
          ExpectList(cursor, "MPBI", &skipped, &bytes) && ExpectList(cursor, "MPBG", &skipped, &bytes))) {
      return false;
    }
  }
  if ((flags & MOGP_VERTEX_COLORS) && !ExpectList(cursor, "MOCV", &g->m_colorVertexList, &g->m_colorVertexCount)) {
    return false;
  }
  if ((flags & MOGP_LIQUID) && !ReadGroupLiquid(g, cursor)) {
    return false;
  }
  if (flags & MOGP_STRIPS) {
    uint32_t stripBatches = 0;
    if (!(ExpectList(cursor, "MORI", &g->m_stripIndexList, &g->m_stripIndexCount) &&
          ExpectList(cursor, "MORB", &g->m_stripBatchList, &stripBatches))) {
      return false;
    }
    // Strip batches are looked up with the index of the ordinary batch, so there must be at least
    // as many. Extra ones are not used.
    if (stripBatches < g->m_batchCount) {
      return cursor.Fail("fewer strip batches than batches in", MapObjTag("MORB"));
    }
  }
  return true;
}

// The references of the group's records into its own chunks and into the root's.
bool CheckGroupReferences(const CMapObjGroupData* g, const CMapObj* parent, bool strips, CMapObjChunkCursor& cursor) {
  uint32_t vertices = g->m_vertexCount;
  // The vertex indices are checked against the vertex count alone, so the parallel lists must
  // reach at least as far. Colours count only when the group has them.
  if (g->m_normalCount < vertices || g->m_texCoordCount < vertices ||
      (g->m_colorVertexList && g->m_colorVertexCount < vertices)) {
    return cursor.Fail("fewer normals, coordinates or colours than vertices", MapObjTag("MOVT"));
  }
  // Both index lists are checked whichever one will be drawn.
  if (!IndicesBelow(g->m_indexList, g->m_indexCount, vertices) ||
      !IndicesBelow(g->m_stripIndexList, g->m_stripIndexCount, vertices)) {
    return cursor.Fail("vertex index outside", MapObjTag("MOVT"));
  }
  if (!IndicesBelow(g->m_bspFaceList, g->m_bspFaceCount, g->m_polyCount)) {
    return cursor.Fail("face index outside", MapObjTag("MOPY"));
  }
  if (!IndicesBelow(g->m_lightRefList, g->m_lightRefCount, parent->m_lightCount)) {
    return cursor.Fail("light index outside", MapObjTag("MOLT"));
  }
  if (!IndicesBelow(g->m_doodadRefList, g->m_doodadRefCount, parent->m_doodadDefCount)) {
    return cursor.Fail("doodad index outside", MapObjTag("MODD"));
  }
  if (g->m_portalStart + g->m_portalCount > parent->m_portalRefCount) {
    return cursor.Fail("portal references outside", MapObjTag("MOPR"));
  }
  // The three runs share one batch list: runs of 2, 3 and 4 need at least 9 batches.
  if (g->m_transBatchCount + g->m_intBatchCount + g->m_extBatchCount > g->m_batchCount) {
    return cursor.Fail("batch runs longer than", MapObjTag("MOBA"));
  }
  if (g->m_liquid && g->m_liquid->materialId >= parent->m_materialCount) {
    return cursor.Fail("liquid material outside", MapObjTag("MOMT"));
  }
  // The same choice is made again when ReadMapObjGroup copies the strip ranges. The two must
  // agree, or the batches would end up with ranges that were checked against the other index list.
  bool useStrips = strips && g->m_stripBatchList;
  uint32_t indexLimit = useStrips ? g->m_stripIndexCount : g->m_indexCount;
  for (uint32_t i = 0; i < g->m_batchCount; ++i) {
    const MOBATCH& batch = g->m_batchList[i];
    // Held in 64 bits so that the sum cannot wrap. With 300 indices, a batch starting at 290 with
    // 12 of them ends at 302 and is refused.
    uint64_t first = useStrips ? g->m_stripBatchList[i].firstIndex : batch.firstIndex;
    uint64_t count = useStrips ? g->m_stripBatchList[i].indexCount : batch.indexCount;
    if (first + count > indexLimit) {
      return cursor.Fail("batch indices outside", useStrips ? MapObjTag("MORI") : MapObjTag("MOVI"));
    }
    if (batch.materialId >= parent->m_materialCount) {
      return cursor.Fail("batch material outside", MapObjTag("MOMT"));
    }
  }
  return true;
}

}  // namespace

// Works in two halves: everything that can refuse the image comes first, and the run-time parts
// are made only for an accepted one. On failure the caller still owns the image and m_loaded stays
// false.
bool ReadMapObjRoot(CMapObj* mapObj, CStatus* status) {
  BRASK_ASSERT(mapObj);
  BRASK_ASSERT(!mapObj->m_loaded);
  BRASK_ASSERT(mapObj->m_groupCount == 0);

  CMapObj& o = *mapObj;
  // The chunks start at 12, after the 8-byte header of MVER and its 4-byte version.
  CMapObjChunkCursor cursor(o.m_image, o.m_imageSize, 12);
  // Also covers the two words read below, at offsets 0 and 8.
  bool ok = o.m_image && o.m_imageSize >= 12;
  if (!ok) {
    cursor.Fail("image too short", 0);
  } else if (ReadWord(o.m_image, 0) != MapObjTag("MVER")) {
    ok = cursor.Fail("chunk missing", MapObjTag("MVER"));
  } else if (ReadWord(o.m_image, 8) != MAPOBJ_VERSION) {
    ok = cursor.Fail("version not 17 in", MapObjTag("MVER"));
  } else {
    ok = ReadRootChunks(&o, cursor) && CheckRootReferences(&o, cursor);
  }
  if (!ok) {
    cursor.Report(status, o.m_fileName, "root");
    // Back to the empty object the reader was given: no pointer into a refused image.
    static_cast<CMapObjRootData&>(o) = CMapObjRootData();
    return false;
  }

  // These fields lie inside the file's own records, so whatever the file held there is overwritten
  // before it can be taken for a handle.
  for (uint32_t i = 0; i < o.m_materialCount; ++i) {
    o.m_materialList[i].runTimeTex1 = 0;
    o.m_materialList[i].runTimeTex2 = 0;
  }
  if (o.m_materialCount) {
    // Two handles per material, all zero to begin with. A root without materials gets no array.
    o.m_materialTextures = static_cast<HTEXTURE*>(
        SMemAlloc(o.m_materialCount * 2 * uint32_t(sizeof(HTEXTURE)), __FILE__, __LINE__, SMEM_FLAG_ZERO));
  }
  o.m_ambColor = o.m_header->ambColor;
  o.m_bbox = o.m_header->bbox;
  // Every group gets its object now, though its own file is not read yet, so that it can be asked
  // for by index.
  for (uint32_t i = 0; i < o.m_groupInfoCount; ++i) {
    CMapObjGroup* group = MapObjGroupAlloc();
    group->m_parent = &o;
    o.m_groupPtrList[i] = group;
  }
  // Set only once all the pointers are in place; until then the count of 0 keeps users from
  // indexing the table.
  o.m_groupCount = o.m_groupInfoCount;
  o.m_loaded = true;
  return true;
}

// Fills a local record and copies it into the group only when every check has passed, so a refused
// image leaves the group's lists as they were. Needs the root to be loaded and the group not to be
// linked yet.
bool ReadMapObjGroup(CMapObjGroup* group, const MAPOBJREADOPTIONS& options, CStatus* status) {
  BRASK_ASSERT(group);
  CMapObj* parent = group->m_parent;
  BRASK_ASSERT(parent && parent->m_loaded);
  BRASK_ASSERT(!group->m_link.IsLinked());

  CMapObjGroupData g;
  // Starts past the group header, which is read directly below.
  CMapObjChunkCursor cursor(group->m_image, group->m_imageSize, MAPOBJ_GROUP_DATA_OFFSET);
  bool ok = group->m_image && group->m_imageSize >= MAPOBJ_GROUP_DATA_OFFSET;
  if (!ok) {
    cursor.Fail("image too short", 0);
  } else if (ReadWord(group->m_image, 0) != MapObjTag("MVER")) {
    ok = cursor.Fail("chunk missing", MapObjTag("MVER"));
  } else if (ReadWord(group->m_image, 8) != MAPOBJ_VERSION) {
    ok = cursor.Fail("version not 17 in", MapObjTag("MVER"));
  } else if (ReadWord(group->m_image, 12) != MapObjTag("MOGP")) {
    ok = cursor.Fail("chunk missing", MapObjTag("MOGP"));
  } else {
    // The header begins at 20: 12 bytes of MVER, then the 8-byte chunk header of MOGP.
    const MOGROUPHEADER* header = reinterpret_cast<const MOGROUPHEADER*>(group->m_image + 20);
    g.m_flags = header->flags;
    g.m_bbox = header->bbox;
    g.m_portalStart = header->portalStart;
    g.m_portalCount = header->portalCount;
    g.m_transBatchCount = header->transBatchCount;
    g.m_intBatchCount = header->intBatchCount;
    g.m_extBatchCount = header->extBatchCount;
    memcpy(g.m_fogs, header->fogs, sizeof(g.m_fogs));
    g.m_liquidType = header->liquidType;
    g.m_groupId = header->groupId;
    if (!NameInside(parent->m_groupNameList, parent->m_groupNameSize, header->nameOffset)) {
      ok = cursor.Fail("group name outside", MapObjTag("MOGN"));
    } else {
      g.m_name = parent->m_groupNameList + header->nameOffset;
      ok = ReadGroupChunks(&g, cursor) && CheckGroupReferences(&g, parent, options.triangleStrips, cursor);
      // The tree is checked as it is set: a damaged one refuses the image.
      NQuorrel::CAaBox bounds({g.m_bbox.min.x, g.m_bbox.min.y, g.m_bbox.min.z},
                              {g.m_bbox.max.x, g.m_bbox.max.y, g.m_bbox.max.z});
      // A face needs both a MOPY record and three indices, so 100 records with 270 indices allow
      // only 90 faces in the tree.
      uint32_t faceLimit = g.m_polyCount < g.m_indexCount / 3 ? g.m_polyCount : g.m_indexCount / 3;
      // Without the flag there is no tree and nothing to check. The tree goes straight into the
      // group, not into the local record, so it is set last, when nothing after it can refuse the
      // image.
      ok = ok && (!(g.m_flags & MOGP_BSP) ||
                  group->m_bsp.SetFromFile(g.m_bspNodeList, g.m_bspNodeCount, g.m_bspFaceList, g.m_bspFaceCount, bounds,
                                           faceLimit) ||
                  cursor.Fail("damaged tree in", MapObjTag("MOBN")));
    }
  }
  if (!ok) {
    cursor.Report(status, parent->m_fileName, "group");
    return false;
  }

  // Exterior and exterior-lit groups take 32 bytes per vertex, the others 36: 100 vertices need
  // 3200 or 3600 bytes.
  g.m_vertexBufferSize = g.m_vertexCount * ((g.m_flags & (MOGP_EXTERIOR | MOGP_EXTERIOR_LIT)) ? 32 : 36);
  if (g.m_colorVertexList && !options.overbright) {
    // Without the overbright shader the alpha carries no light: faces that do not use it
    // show their vertices' colours opaque.
    for (uint32_t face = 0; face < g.m_polyCount && face * 3 + 2 < g.m_indexCount; ++face) {
      if (!(g.m_polyList[face].flags & 0x1)) {
        for (uint32_t k = 0; k < 3; ++k) {
          // Written into the image itself. A vertex shared with a face that has the flag becomes
          // opaque for that face too. The index is in range because the checks compared it with
          // the vertices and the vertices with the colours.
          g.m_colorVertexList[g.m_indexList[face * 3 + k].value].a = 255;
        }
      }
    }
  }
  bool useStrips = options.triangleStrips && g.m_stripBatchList;
  if (useStrips) {
    // Overwrites the ranges in the batch list, so that from here on m_batchList alone describes
    // what to draw. Materials stay those of the ordinary batches.
    for (uint32_t i = 0; i < g.m_batchCount; ++i) {
      g.m_batchList[i].firstIndex = g.m_stripBatchList[i].firstIndex;
      g.m_batchList[i].indexCount = g.m_stripBatchList[i].indexCount;
    }
  }
  g.m_stripIndices = useStrips;
  // Two bytes per index, counted in the list that the batches now refer to.
  g.m_indexBufferSize = 2 * (useStrips ? g.m_stripIndexCount : g.m_indexCount);

  // Replaces all the file data of the group at once; the pointers in it lead into the group's own
  // image and the root's names.
  static_cast<CMapObjGroupData&>(*group) = g;
  parent->m_loadedGroups.LinkNode(group, BTPL_LINK_BEFORE);
  // The material indices were checked against the root. Batches that share a material ask for it
  // again.
  for (uint32_t i = 0; i < g.m_batchCount; ++i) {
    parent->LoadMaterialTextures(g.m_batchList[i].materialId);
  }
  // Set last, because the portal walk enters a group as soon as it sees this flag.
  group->m_loaded = true;
  return true;
}
