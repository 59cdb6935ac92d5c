/*
 * Loads and saves models as text or binary, choosing the kind by extension. A load reads the whole
 * file into memory, tries the other extension if the first name cannot be read, and then fills the
 * tree through the text reader or the section reader. A binary file is a magic followed by
 * sections of tag, length and payload: reading goes by tag in whatever order they come, while
 * writing follows a fixed table. Callers that want raw bytes get a pointer just past the magic,
 * which must be released through its matching free function.
 */
#include "Model/File/MdlFile.h"

#include <cstdio>
#include <cstring>

#include "Model/File/MdlTokens.h"
#include "Model/File/MdlTrack.h"
#include "SErr.h"
#include "SFile.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// Applies to names whose extension is missing or is neither of the two model ones; it is shared by
// all loads and saves.
int32_t s_defaultKind = MDLFILE_BINARY;

CStatus* OrNull(CStatus* status) {
  static CNullStatus s_null;
  if (!status) {
    s_null.Clear();
    return &s_null;
  }
  return status;
}

// The whole file in a zero-terminated block of size + 1 bytes, or null.
uint8_t* ReadWholeFile(char* path, uint32_t* size, bool rename) {
  SFileObject* file = nullptr;
  if (!SFileOpenFile(path, &file) || !file) return nullptr;
  // The name the file layer reports replaces the caller's, so with rename the path must be a
  // buffer of 260 characters.
  if (rename) SFileGetFileName(file, path, 260);
  uint32_t high = 0;
  uint32_t bytes = SFileGetFileSize(file, &high);
  // A nonzero high word means 4 GB or more. 0xFFFFFFFF is refused as well, since the extra byte
  // allocated below would wrap its size to 0.
  if (high || bytes == 0xFFFFFFFF) {
    SFileCloseFile(file);
    return nullptr;
  }
  // The extra zero byte ends the string for the text reader, which receives no length.
  uint8_t* buffer = static_cast<uint8_t*>(SMEM_ALLOC_ZERO(bytes + 1));
  uint32_t read = 0;
  if (!SFileReadFile(file, buffer, bytes, &read, nullptr) || read != bytes) {
    SMEM_FREE(buffer);
    SFileCloseFile(file);
    return nullptr;
  }
  SFileCloseFile(file);
  *size = bytes;
  return buffer;
}

void* LoadBinary(char* path, uint32_t* size, CStatus* status, bool rename) {
  BRASK_ASSERT(path);
  status = OrNull(status);
  uint32_t bytes = 0;
  uint8_t* buffer = ReadWholeFile(path, &bytes, rename);
  if (!buffer) {
    status->Add(3, "%s: %s\n", path, "");
    return nullptr;
  }
  uint32_t magic = 0;
  // A file shorter than four bytes leaves the magic at 0 and reads nothing.
  if (bytes >= 4) std::memcpy(&magic, buffer, 4);
  if (magic != MDLFILE_MAGIC) {
    status->Add(3, "%s\nFile is not a binary model file.\n", path);
    SMEM_FREE(buffer);
    return nullptr;
  }
  *size = bytes - 4;
  // The result points 4 bytes into the block, so it must not go to SMEM_FREE as it is;
  // MDLFileFreeBinary steps back first. The size reported leaves out the magic too.
  return buffer + 4;
}

bool WriteFile(const char* path, const char* mode, const void* data, uint32_t size, CStatus* status) {
  FILE* f = std::fopen(path, mode);
  bool ok = f != nullptr;
  if (f) {
    ok = std::fwrite(data, 1, size, f) == size;
    // fclose stands first so that the file is closed even after a failed write. Its own result
    // counts because buffered data may reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
  }
  if (!ok && status) status->Add(3, "%s: %s\n", path, "");
  return ok;
}

// Takes the characters from the low byte up. A zero byte becomes a space, so a tag of 0, as before
// the first section, prints as four spaces and not as zero characters.
char TagChar(uint32_t tag, int i) {
  char c = char((tag >> (8 * i)) & 0xFF);
  return c ? c : ' ';
}

using SectionWriter = bool (*)(const MDLDATA*, CMsgBuffer&, CStatus*);
// The order here is the order of the sections in a written file. A new kind of section needs an
// entry here and a case in MDLFileReadSection, or it will be lost on one of the two ways.
const SectionWriter s_binaryWriters[] = {
    MDLVersionSectionWrite,         MDLModelWriteBinary,
    MDLSequencesWriteBinary,        MDLGlobalSeqsWriteBinary,
    MDLMaterialsWriteBinary,        MDLTextureSectionWrite,
    MDLTexAnimSectionWrite,         MDLGeosetsWriteBinary,
    MDLGeosetAnimsWriteBinary,      MDLBoneSectionWrite,
    MDLLightsWriteBinary,           MDLHelpersWriteBinary,
    MDLAttachmentSectionWrite,      MDLPivotsWriteBinary,
    MDLParticleEmittersWriteBinary, MDLParticleEmitters2WriteBinary,
    MDLRibbonEmittersWriteBinary,   MDLCameraSectionWrite,
    MDLEventSectionWrite,           MDLHitTestShapesWriteBinary,
    MDLCollisionSectionWrite,
};

}  // namespace

// The one-character token texts are filled before any text is read or written.
void MDLFileInitialize() { MDLTokenFillCharTexts(); }
void MDLFileShutdown() {}

void MDLErrorOverrun(CStatus* status, const char* section) {
  status->Add(3, "Error: Section %s overran remaining buffer.\n", section);
}

void MDLErrorNoSection(CStatus* status, const char* section) {
  status->Add(3, "Error: Could not create new %s section (out of memory?)\n", section);
}

int32_t MDLFileKindFromExt(const char* path) {
  const char* dot = SStrChrR(path, '.');
  // The extension must be exactly four characters with its dot: "a.MDX" goes on to the letter
  // tests, while "a.md" and "a.mdlx" get the default.
  if (!dot || SStrLen(dot) != 4 || SStrCmpI(dot, ".md", 3) != 0) return s_defaultKind;
  if (dot[3] == 'l' || dot[3] == 'L') return MDLFILE_TEXT;
  if (dot[3] == 'x' || dot[3] == 'X') return MDLFILE_BINARY;
  return s_defaultKind;
}

int32_t MDLFileSetDefaultKind(const char* extension) {
  BRASK_ASSERT(extension);
  // The leading x turns the extension into a file name, as ".mdl" becomes "x.mdl", so the
  // extension must bring its dot. An unknown one returns the current default, which therefore
  // stays as it was.
  char probe[16] = "x";
  SStrCopy(probe + 1, extension, sizeof(probe) - 1);
  s_defaultKind = MDLFileKindFromExt(probe);
  return s_defaultKind;
}

// Swaps the extension in place and returns the kind that goes with the new one: "a.mdl" as text
// becomes "a.mdx" and binary. The path must be a buffer of 260 characters.
int32_t MDLFileOtherExt(char* path, int32_t kind) {
  char* dot = SStrChrR(path, '.');
  if (dot) *dot = 0;
  uint32_t len = SStrLen(path);
  // 255 characters, four of extension and the ending zero make exactly 260.
  if (len > 255) path[len = 255] = 0;
  SStrCopy(path + len, kind == MDLFILE_TEXT ? ".mdx" : ".mdl", 260 - len);
  return kind == MDLFILE_TEXT ? MDLFILE_BINARY : MDLFILE_TEXT;
}

bool MDLFileLoad(const char* path, MDLDATA* model, CStatus* status) {
  BRASK_ASSERT(path && SStrLen(path));
  BRASK_ASSERT(model);
  status = OrNull(status);
  SStrCopy(model->fileName, path, sizeof(model->fileName));
  int32_t kind = MDLFileKindFromExt(model->fileName);
  uint32_t size = 0;
  uint8_t* buffer = ReadWholeFile(model->fileName, &size, true);
  if (!buffer) {
    // The kind changes along with the name, so the right reader is chosen below. If this try fails
    // too, the message names the second file.
    kind = MDLFileOtherExt(model->fileName, kind);
    buffer = ReadWholeFile(model->fileName, &size, true);
  }
  bool ok = false;
  if (!buffer) {
    status->Add(3, "%s: %s\n", model->fileName, "");
  } else if (kind == MDLFILE_BINARY) {
    CMsgBufferReader reader(buffer, size);
    ok = MDLFileReadBinary(reader, size, model, status);
    // Bytes that the section walk did not consume make the load fail, even if the tree was filled.
    if (reader.Bytes()) ok = false;
  } else {
    ok = MDLFileReadText(reinterpret_cast<const char*>(buffer), model, status);
  }
  if (buffer) SMEM_FREE(buffer);
  // Puts the path as the caller gave it ahead of the detailed messages. Using the highest severity
  // already present keeps this line from raising it.
  if (!ok) status->AddFirst(status->GetMaxSeverity(), "%s\n", path);
  return ok;
}

void* MDLFileLoadBinary(char* path, uint32_t* size, CStatus* status) { return LoadBinary(path, size, status, true); }

void* MDLFileLoadBinaryConst(const char* path, uint32_t* size, CStatus* status) {
  BRASK_ASSERT(path);
  // LoadBinary takes a path it may write to, so it gets a copy, and the caller's string stays as
  // it is.
  char copy[260];
  SStrCopy(copy, path, sizeof(copy));
  return LoadBinary(copy, size, status, false);
}

void MDLFileFreeBinary(void* image) {
  if (image) SMEM_FREE(static_cast<uint8_t*>(image) - 4);
}

const void* MDLFileFindSection(const void* image, uint32_t size, uint32_t tag) {
  BRASK_ASSERT(image);
  const uint8_t* base = static_cast<const uint8_t*>(image);
  // In 64 bits a length near 0xFFFFFFFF cannot wrap the position back into the image. A section of
  // length 100 at 0 moves it to 108.
  uint64_t pos = 0;
  // A header needs 8 bytes; a length running past the end ends the walk.
  while (pos + 8 <= size) {
    uint32_t word = 0, length = 0;
    std::memcpy(&word, base + pos, 4);
    std::memcpy(&length, base + pos + 4, 4);
    // Returns the address of the length word, not of the payload, so the caller can read the size.
    // That length has not been compared with the image; the caller must do so before using the
    // payload.
    if (word == tag) return base + pos + 4;
    pos += 8 + uint64_t(length);
  }
  return nullptr;
}

bool MDLFileSaveBinary(const char* path, const void* image, uint32_t size) {
  CMsgBuffer buffer;
  // The image is held without its magic, so it is put back in front.
  buffer.Put32(MDLFILE_MAGIC);
  buffer.PutData(image, size);
  return WriteFile(path, "wb", buffer.Data(), buffer.Size(), nullptr);
}

bool MDLFileSave(const char* path, const MDLDATA* model, CStatus* status) {
  BRASK_ASSERT(path);
  BRASK_ASSERT(path[0]);
  status = OrNull(status);
  if (MDLFileKindFromExt(path) == MDLFILE_TEXT) {
    TSGrowableArray<char> text;
    text.Reserve(0x400000, false);
    // The file is opened after the conversion has succeeded, so a model that cannot be written
    // leaves an existing file alone.
    if (!MDLFileWriteText(model, text, status)) return false;
    return WriteFile(path, "wt", text.Ptr(), text.Count(), status);
  }
  CMsgBuffer buffer;
  if (!MDLFileWriteBinary(model, buffer, status)) return false;
  // Binary mode matters here: text mode may translate newline bytes on some platforms and shift
  // everything after them.
  return WriteFile(path, "wb", buffer.Data(), buffer.Size(), status);
}

bool MDLFileWriteBinary(const MDLDATA* model, CMsgBuffer& writer, CStatus* status) {
  status = OrNull(status);
  writer.Put32(MDLFILE_MAGIC);
  // The first writer to fail ends the run and leaves the earlier sections in the buffer, so a
  // false result means the buffer must be discarded.
  for (SectionWriter write : s_binaryWriters)
    if (!write(model, writer, status)) return false;
  return true;
}

bool MDLFileReadBinary(CMsgBufferReader& reader, uint32_t total, MDLDATA* model, CStatus* status) {
  BRASK_ASSERT(status);
  uint32_t magic = 0;
  if (reader.Bytes() >= 4) reader.Get32(magic);
  if (magic != MDLFILE_MAGIC) {
    status->Add(3, "File is not a binary model file.\n");
    return false;
  }
  // Counts the magic already read. It is 64 bits wide so that adding section lengths cannot wrap
  // it below total.
  uint64_t consumed = 4;
  uint32_t previousTag = 0, previousOffset = 0;
  while (consumed < total) {
    if (reader.Bytes() < 8) {
      status->Add(3, "MDLFile overran total file size.\n");
      return false;
    }
    uint32_t tag = 0, length = 0;
    reader.Get32(tag);
    reader.Get32(length);
    consumed += 8;
    // An empty section has no payload to parse, so its reader is not called.
    if (length > 0) {
      if (length > reader.Bytes()) {
        status->Add(3, "Section length was greater than bytes remaining in file.\n");
        status->Add(3, "Section failed after section '%c%c%c%c' starting at offset %u\n", TagChar(previousTag, 0),
                    TagChar(previousTag, 1), TagChar(previousTag, 2), TagChar(previousTag, 3), previousOffset);
        return false;
      }
      // Each section reads from its own payload only: nothing it reads can reach the
      // next section or past the file.
      CMsgBufferReader section(reader.GetDataInSitu(length), length);
      if (!MDLFileReadSection(tag, section, length, model, status)) return false;
      // A section reader must use up its payload exactly. Bytes left over mean that it and the
      // file disagree on the layout, so the load stops here.
      if (section.Bytes()) {
        status->Add(3, "Section '%c%c%c%c' was not read to its end.\n", TagChar(tag, 0), TagChar(tag, 1),
                    TagChar(tag, 2), TagChar(tag, 3));
        return false;
      }
      consumed += length;
    }
    previousTag = tag;
    previousOffset = reader.ReadPos();
  }
  // Reached when the last header straddles the total: with a total of 10, the magic and one header
  // with no payload already make 12.
  if (consumed > total) {
    status->Add(3, "MDLFile overran total file size.\n");
    return false;
  }
  // Left until all sections are in, because they may come in any order and the fixup needs the
  // complete tree.
  return MDLFixupObjects(model, status);
}

bool MDLFileReadSection(uint32_t tag, CMsgBufferReader& r, uint32_t length, MDLDATA* m, CStatus* s) {
  switch (tag) {
    case MDLTag("VERS"): return MDLVersionSectionRead(r, length, m, s);
    case MDLTag("MODL"): return MDLModelReadBinary(r, length, m, s);
    case MDLTag("SEQS"): return MDLSequencesReadBinary(r, length, m, s);
    case MDLTag("GLBS"): return MDLGlobalSeqsReadBinary(r, length, m, s);
    case MDLTag("MTLS"): return MDLMaterialsReadBinary(r, length, m, s);
    case MDLTag("TEXS"): return MDLTextureSectionRead(r, length, m, s);
    case MDLTag("TXAN"): return MDLTexAnimSectionRead(r, length, m, s);
    case MDLTag("GEOS"): return MDLGeosetsReadBinary(r, length, m, s);
    case MDLTag("GEOA"): return MDLGeosetAnimsReadBinary(r, length, m, s);
    case MDLTag("BONE"): return MDLBoneSectionRead(r, length, m, s);
    case MDLTag("LITE"): return MDLLightsReadBinary(r, length, m, s);
    case MDLTag("HELP"): return MDLHelpersReadBinary(r, length, m, s);
    case MDLTag("ATCH"): return MDLAttachmentSectionRead(r, length, m, s);
    case MDLTag("PIVT"): return MDLPivotsReadBinary(r, length, m, s);
    case MDLTag("PREM"): return MDLParticleEmittersReadBinary(r, length, m, s);
    case MDLTag("PRE2"): return MDLParticleEmitters2ReadBinary(r, length, m, s);
    case MDLTag("RIBB"): return MDLRibbonEmittersReadBinary(r, length, m, s);
    case MDLTag("CAMS"): return MDLCameraSectionRead(r, length, m, s);
    case MDLTag("EVTS"): return MDLEventSectionRead(r, length, m, s);
    case MDLTag("HTST"): return MDLHitTestShapesReadBinary(r, length, m, s);
    case MDLTag("CLID"): return MDLCollisionSectionRead(r, length, m, s);
    default:
      // An unknown tag is a warning of severity 1, not a failure. Its payload must still be
      // consumed, or the check for unread bytes in MDLFileReadBinary would refuse the file.
      s->Add(1, "Warning: Unknown section tag found. Skipping section.\n");
      if (length) r.GetDataInSitu(length);
      return true;
  }
}
