/*
 * Turns root and group records into the bytes of their files, chunk by chunk through MapBytes.
 * Texts are first gathered in a TextBlock, whose offsets then stand in the records that refer to
 * them. In a root file the chunks follow one another; in a group file everything after the version
 * lies inside one MOGP chunk, whose size is filled in last. The group's name offset must come from
 * the root, through MapWmoGroupNameOffset.
 */
#include "MapObjWriter.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "MapBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutVec(MapBytes& out, const WmoVec3& v) {
  out.F32(v.x);
  out.F32(v.y);
  out.F32(v.z);
}

void PutBox(MapBytes& out, const WmoBox& box) {
  PutVec(out, box.min);
  PutVec(out, box.max);
}

void PutPlane(MapBytes& out, const WmoPlane& plane) {
  PutVec(out, plane.normal);
  out.F32(plane.distance);
}

// A block of zero-terminated texts that starts with an empty one, so that offset 0
// names nothing; equal texts share their offset.
class TextBlock {
public:
  TextBlock() : m_bytes(1, '\0') {}
  // The offset is the block's size before the append: in a new block "wall" gets 1, the next new
  // text 6, and "wall" again 1.
  uint32_t Add(const std::string& text) {
    if (text.empty()) return 0;
    auto [it, added] = m_offsets.emplace(text, uint32_t(m_bytes.size()));
    if (added) m_bytes.append(text.c_str(), text.size() + 1);
    return it->second;
  }
  // Writes the block as it stands, so every Add must come before it. With no texts the chunk still
  // holds the one leading zero.
  void Put(MapBytes& out, const char* tag) const {
    size_t header = out.BeginChunk(tag);
    out.Raw(m_bytes.data(), m_bytes.size());
    out.EndChunk(header);
  }

private:
  std::string m_bytes;
  std::map<std::string, uint32_t> m_offsets;
};

// put receives only the record and must write to the same out, which callers capture; the chunk's
// size is whatever was written in between. An empty list still gives a header, with size 0.
template <class T, class Put>
void PutRecords(MapBytes& out, const char* tag, const std::vector<T>& records, Put put) {
  size_t header = out.BeginChunk(tag);
  for (const T& record : records) put(record);
  out.EndChunk(header);
}

void PutU16s(MapBytes& out, const char* tag, const std::vector<uint16_t>& values) {
  PutRecords(out, tag, values, [&](uint16_t v) { out.U16(v); });
}

void PutVecs(MapBytes& out, const char* tag, const std::vector<WmoVec3>& values) {
  PutRecords(out, tag, values, [&](const WmoVec3& v) { PutVec(out, v); });
}

// Shared by the root writer and MapWmoGroupNameOffset, so that both add the names in the same
// order and arrive at the same offsets.
TextBlock GroupNames(const WmoRootRec& root, std::vector<uint32_t>* offsets) {
  TextBlock names;
  for (const WmoGroupInfoRec& group : root.groups) offsets->push_back(names.Add(group.name));
  return names;
}

void PutLiquid(MapBytes& out, const WmoLiquidRec& liquid) {
  size_t header = out.BeginChunk("MLIQ");
  out.U32(liquid.xverts);
  out.U32(liquid.yverts);
  out.U32(liquid.xtiles);
  out.U32(liquid.ytiles);
  PutVec(out, liquid.corner);
  out.U16(liquid.material);
  // heights alone sets the number of vertices written; where depths is shorter, the depth is 0.
  // Each vertex takes 8 bytes: depth, three zeros, height.
  for (size_t i = 0; i < liquid.heights.size(); ++i) {
    out.U8(i < liquid.depths.size() ? liquid.depths[i] : 0);
    out.Zeros(3);
    out.F32(liquid.heights[i]);
  }
  out.Raw(liquid.tiles.data(), liquid.tiles.size());
  out.EndChunk(header);
  // Must follow EndChunk, which would overwrite it. Only this size word changes; the enclosing
  // MOGP size still counts the bytes really written.
  if (liquid.sizeField != ~0u) out.SetU32(header + 4, liquid.sizeField);
}

}  // namespace

Bytes MapWriteWmoRoot(const WmoRootRec& root) {
  MapBytes out;
  size_t header = out.BeginChunk("MVER");
  out.U32(root.version);
  out.EndChunk(header);

  // The header's counts are written for completeness; readers take counts from sizes.
  header = out.BeginChunk("MOHD");
  out.U32(uint32_t(root.materials.size()));
  out.U32(uint32_t(root.groups.size()));
  out.U32(uint32_t(root.portals.size()));
  out.U32(uint32_t(root.lights.size()));
  out.U32(0);
  out.U32(uint32_t(root.doodads.size()));
  out.U32(uint32_t(root.doodadSets.size()));
  out.U32(root.ambient);
  out.U32(root.mapObjId);
  PutBox(out, root.box);
  out.U32(0);
  out.EndChunk(header);

  TextBlock textures;
  std::vector<std::array<uint32_t, 2>> textureOffsets;
  // All texture names are added before MOTX is written, and their offsets kept for MOMT, which
  // comes after it. Both names of a material share one block, so a texture used by several
  // materials is stored once.
  for (const WmoMaterialRec& m : root.materials)
    textureOffsets.push_back({textures.Add(m.texture1), textures.Add(m.texture2)});
  textures.Put(out, "MOTX");
  header = out.BeginChunk("MOMT");
  for (size_t i = 0; i < root.materials.size(); ++i) {
    const WmoMaterialRec& m = root.materials[i];
    out.U32(m.flags);
    out.U32(m.shader);
    out.U32(m.blend);
    out.U32(textureOffsets[i][0]);
    out.U32(m.colour1);
    out.U32(0);
    out.U32(textureOffsets[i][1]);
    out.U32(m.colour2);
    out.U32(m.ground);
    // Nine words and these 28 zeros make each material record 64 bytes.
    out.Zeros(20 + 8);
  }
  out.EndChunk(header);

  std::vector<uint32_t> nameOffsets;
  GroupNames(root, &nameOffsets).Put(out, "MOGN");
  header = out.BeginChunk("MOGI");
  for (const WmoGroupInfoRec& g : root.groups) {
    out.U32(g.flags);
    PutBox(out, g.box);
    out.U32(0);
  }
  out.EndChunk(header);

  header = out.BeginChunk("MOSB");
  // With no sky box the chunk still holds one byte, the terminating zero.
  out.Texts({root.skyBox});
  out.EndChunk(header);

  PutVecs(out, "MOPV", root.portalVertices);
  PutRecords(out, "MOPT", root.portals, [&](const WmoPortalRec& p) {
    out.U16(p.firstVertex);
    out.U16(p.vertexCount);
    PutPlane(out, p.plane);
  });
  PutRecords(out, "MOPR", root.portalRefs, [&](const WmoPortalRefRec& r) {
    out.U16(r.portal);
    out.U16(r.otherGroup);
    out.I16(r.side);
    out.U16(0);
  });
  PutVecs(out, "MOVV", root.visibleVertices);
  PutRecords(out, "MOVB", root.visibleBlocks, [&](uint32_t v) { out.U32(v); });
  PutRecords(out, "MOLT", root.lights, [&](const WmoLightRec& l) {
    out.U8(l.type);
    out.U8(0);
    out.U8(l.useDirect);
    out.U8(l.useThird);
    out.U32(l.colour);
    PutVec(out, l.position);
    out.F32(l.intensity);
    // The zeros keep the attenuation range at offset 40 of a 48-byte light record.
    out.Zeros(16);
    out.F32(l.attenStart);
    out.F32(l.attenEnd);
  });
  PutRecords(out, "MODS", root.doodadSets, [&](const WmoDoodadSetRec& s) {
    char name[20] = {};
    // Names longer than 19 characters are cut; the cleared array supplies the terminator and the
    // padding of the fixed 20-byte field.
    std::strncpy(name, s.name.c_str(), sizeof name - 1);
    out.Raw(name, sizeof name);
    out.U32(s.first);
    out.U32(s.count);
    out.U32(0);
  });
  TextBlock models;
  std::vector<uint32_t> modelOffsets;
  // Doodads that place the same model share one offset into MODN, so a model's path is stored once
  // however often it is placed.
  for (const WmoDoodadRec& d : root.doodads) modelOffsets.push_back(models.Add(d.model));
  models.Put(out, "MODN");
  header = out.BeginChunk("MODD");
  for (size_t i = 0; i < root.doodads.size(); ++i) {
    const WmoDoodadRec& d = root.doodads[i];
    out.U32(modelOffsets[i]);
    PutVec(out, d.position);
    for (float q : d.rotation) out.F32(q);
    out.F32(d.scale);
    out.U32(d.colour);
  }
  out.EndChunk(header);
  PutRecords(out, "MFOG", root.fogs, [&](const WmoFogRec& f) {
    out.U32(f.flags);
    PutVec(out, f.position);
    out.F32(f.innerRadius);
    out.F32(f.outerRadius);
    // The three arrays are interleaved: end, start factor and colour of entry 0, then those of
    // entry 1.
    for (int i = 0; i < 2; ++i) {
      out.F32(f.end[i]);
      out.F32(f.startFactor[i]);
      out.U32(f.colour[i]);
    }
  });
  // A flag decides here rather than the list's size, so that an MCVP chunk without planes can be
  // written too.
  if (root.hasConvexVolume) PutRecords(out, "MCVP", root.convexVolume, [&](const WmoPlane& p) { PutPlane(out, p); });
  return out.Take();
}

Bytes MapWriteWmoGroup(const WmoGroupRec& g) {
  using namespace MapObjFormat;
  MapBytes out;
  size_t header = out.BeginChunk("MVER");
  out.U32(g.version);
  out.EndChunk(header);

  // Bits are only added, never cleared: flags 0x8 with colours present become 0xC. The same word
  // goes into the header and selects the optional chunks below, so the two agree. A presence bit
  // the caller has set already therefore writes its chunk even when the record's list is empty.
  uint32_t flags = g.flags;
  if (!g.bspNodes.empty()) flags |= kGroupBsp;
  if (!g.colours.empty()) flags |= kGroupColours;
  if (!g.lightRefs.empty()) flags |= kGroupLightRefs;
  if (g.hasPortalBlocks) flags |= kGroupPortalBlocks;
  if (!g.doodadRefs.empty()) flags |= kGroupDoodadRefs;
  if (g.hasLiquid) flags |= kGroupLiquid;
  if (!g.stripIndices.empty()) flags |= kGroupStrips;

  // Stays open until the end of the function; all the chunks that follow are nested in it and
  // count towards its size.
  size_t mogp = out.BeginChunk("MOGP");
  out.U32(g.nameOffset);
  out.U32(0);
  out.U32(flags);
  PutBox(out, g.box);
  out.U16(g.firstPortalRef);
  out.U16(g.portalRefCount);
  out.U16(g.transBatchCount);
  out.U16(g.intBatchCount);
  out.U16(g.extBatchCount);
  out.U16(0);
  out.Raw(g.fogs, sizeof g.fogs);
  out.U32(g.liquidType);
  out.U32(g.groupId);
  // These zeros bring the fields since the MOGP chunk header to 68 bytes, the value of
  // kGroupHeaderSize.
  out.Zeros(8);

  // The six chunks from here to MOBA are written even when their lists are empty; those after them
  // depend on the flags.
  PutRecords(out, "MOPY", g.faces, [&](const std::array<uint8_t, 2>& f) { out.Raw(f.data(), 2); });
  PutU16s(out, "MOVI", g.indices);
  PutVecs(out, "MOVT", g.vertices);
  PutVecs(out, "MONR", g.normals);
  PutRecords(out, "MOTV", g.texCoords, [&](const std::array<float, 2>& t) {
    out.F32(t[0]);
    out.F32(t[1]);
  });
  PutRecords(out, "MOBA", g.batches, [&](const WmoBatchRec& b) {
    for (int16_t v : b.box) out.I16(v);
    out.U32(b.firstIndex);
    out.U16(b.indexCount);
    out.U16(b.firstVertex);
    out.U16(b.lastVertex);
    out.U8(b.flags);
    out.U8(b.material);
  });
  if (flags & kGroupLightRefs) PutU16s(out, "MOLR", g.lightRefs);
  if (flags & kGroupDoodadRefs) PutU16s(out, "MODR", g.doodadRefs);
  // Nodes and face list go out under one bit, since the leaves in MOBN name ranges of MOBR.
  if (flags & kGroupBsp) {
    PutRecords(out, "MOBN", g.bspNodes, [&](const std::array<uint8_t, 16>& n) { out.Raw(n.data(), 16); });
    PutU16s(out, "MOBR", g.bspFaces);
  }
  if (flags & kGroupPortalBlocks)
    for (const char* tag : {"MPBV", "MPBP", "MPBI", "MPBG"}) out.Chunk(tag, {});
  if (flags & kGroupColours) PutRecords(out, "MOCV", g.colours, [&](uint32_t c) { out.U32(c); });
  if (flags & kGroupLiquid) PutLiquid(out, g.liquid);
  if (flags & kGroupStrips) {
    PutU16s(out, "MORI", g.stripIndices);
    PutRecords(out, "MORB", g.stripBatches, [&](const WmoStripBatchRec& b) {
      out.U32(b.firstIndex);
      out.U16(b.indexCount);
      out.U16(0);
    });
  }
  // Closed after every inner chunk, because the size is measured up to the current end of the
  // stream.
  out.EndChunk(mogp);
  return out.Take();
}

// Lays out all the names again on each call: for groups "a" and "bc" the offsets are 1 and 3. A
// group past the end gets 0, the offset of the empty name.
uint32_t MapWmoGroupNameOffset(const WmoRootRec& root, size_t group) {
  std::vector<uint32_t> offsets;
  GroupNames(root, &offsets);
  return group < offsets.size() ? offsets[group] : 0;
}

// "hall.wmo" with group 2 gives "hall_002.wmo". In a name without a dot rfind returns npos, so
// substr keeps it whole and the suffix is appended. Three digits are a minimum: group 1000 gives
// "_1000.wmo".
std::string MapWmoGroupFileName(const std::string& rootName, int group) {
  size_t dot = rootName.rfind('.');
  char suffix[24];
  snprintf(suffix, sizeof suffix, "_%03d.wmo", group);
  return rootName.substr(0, dot) + suffix;
}
