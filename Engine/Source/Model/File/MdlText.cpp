// The text form's container: the top-level dispatch, the writer order, the header.
#include "Model/File/MdlText.h"

#include "Os/OsTime.h"

namespace {

using TextWriter = bool (*)(const MDLDATA*, MDLTEXT&, CStatus*);

// Array order is output order, and the header has to stay first. A new section needs its printer
// placed here and a case in MDLFileParseSection, or the text written could not be read back.
const TextWriter s_textWriters[] = {
    MDLFileWriteTextHeader,
    MDLVersionSectionPrint,
    MDLModelSectionPrint,
    MDLSequencesSectionPrint,
    MDLGlobalSeqsSectionPrint,
    MDLTextureSectionPrint,
    MDLMaterialSectionPrint,
    MDLTexAnimSectionPrint,
    MDLGeosetSectionPrint,
    MDLGeosetAnimSectionPrint,
    MDLBoneSectionPrint,
    MDLLightSectionPrint,
    MDLHelperSectionPrint,
    MDLAttachmentSectionPrint,
    MDLPivotsSectionPrint,
    MDLParticleEmitterSectionPrint,
    MDLParticleEmitter2SectionPrint,
    MDLRibbonEmitterSectionPrint,
    MDLCameraSectionPrint,
    MDLEventSectionPrint,
    MDLHitTestShapeSectionPrint,
    MDLCollisionSectionPrint,
};

}  // namespace

bool MDLFileWriteTextHeader(const MDLDATA* m, MDLTEXT& out, CStatus*) {
  MDLPrintf(out, "// MDLFile version\tAug 23 2004 18:13:19\n");
  char when[80];
  // The buffer is filled before the line is begun, and its size is passed along to bound the text.
  OsGetTimeText(when, sizeof(when));
  MDLPrintf(out, "// Exported on %s", when);
  // An empty name drops the "by" part, but the newline is printed separately and so ends the line
  // either way.
  if (m->exportedBy[0]) MDLPrintf(out, " by %s", m->exportedBy);
  MDLPrintf(out, "\n");
  if (m->fileName[0]) MDLPrintf(out, "// SCENE_FILENAME \"%s\"\n", m->fileName);
  return true;
}

// The first printer that returns false ends the run; text already appended stays in out, so a
// caller has to disregard it on failure.
bool MDLFileWriteText(const MDLDATA* model, MDLTEXT& out, CStatus* status) {
  for (TextWriter write : s_textWriters)
    if (!write(model, out, status)) return false;
  return true;
}

// The keyword itself has been scanned already. Each block gets a fresh parser on the shared
// scanner, so parsing goes on right behind that keyword and leaves the scanner positioned for the
// next one.
bool MDLFileParseSection(int32_t token, CMdlScanner* scanner, MDLDATA* m, CStatus* s) {
  CMdlParser p(scanner, s);
  switch (token) {
    case MDLTOK_KW_Version: return MDLVersionSectionParse(p, m, s);
    case MDLTOK_KW_Model: return MDLModelSectionParse(p, m, s);
    case MDLTOK_KW_Sequences: return MDLSequencesSectionParse(p, m, s);
    case MDLTOK_KW_GlobalSequences: return MDLGlobalSeqsSectionParse(p, m, s);
    case MDLTOK_KW_Textures: return MDLTextureSectionParse(p, m, s);
    case MDLTOK_KW_Materials: return MDLMaterialSectionParse(p, m, s);
    case MDLTOK_KW_TextureAnims: return MDLTexAnimSectionParse(p, m, s);
    case MDLTOK_KW_Bone: return MDLBoneSectionParse(p, m, s);
    case MDLTOK_KW_Geoset: return MDLGeosetSectionParse(p, m, s);
    case MDLTOK_KW_GeosetAnim: return MDLGeosetAnimSectionParse(p, m, s);
    case MDLTOK_KW_Light: return MDLLightSectionParse(p, m, s);
    case MDLTOK_KW_ParticleEmitter: return MDLParticleEmitterSectionParse(p, m, s);
    case MDLTOK_KW_ParticleEmitter2: return MDLParticleEmitter2SectionParse(p, m, s);
    case MDLTOK_KW_RibbonEmitter: return MDLRibbonEmitterSectionParse(p, m, s);
    case MDLTOK_KW_Helper: return MDLHelperSectionParse(p, m, s);
    case MDLTOK_KW_Attachment: return MDLAttachmentSectionParse(p, m, s);
    case MDLTOK_KW_PivotPoints: return MDLPivotsSectionParse(p, m, s);
    case MDLTOK_KW_Camera: return MDLCameraSectionParse(p, m, s);
    case MDLTOK_KW_EventObject: return MDLEventSectionParse(p, m, s);
    case MDLTOK_KW_Collision: return MDLCollisionSectionParse(p, m, s);
    // Both keywords name the same block and end up in one parser.
    case MDLTOK_KW_HitTestShape:
    case MDLTOK_KW_CollisionShape: return MDLHitTestShapeSectionParse(p, m, s);
    default:
      // An unknown token has no fixed spelling to look up, so the scanner's own text is shown for
      // it; known tokens are named from the token table.
      s->Add(3, "Error (line %d): Unexpected token \"%s\"\n", scanner->Line(),
             token == MDLTOK_UNKNOWN ? scanner->Text() : MDLTokenText(token));
      return false;
  }
}

// Blocks may come in any order and may repeat at this level. Text without tokens goes straight to
// the fixup.
bool MDLFileReadText(const char* text, MDLDATA* model, CStatus* status) {
  CMdlScanner scanner(text, 255, status);
  for (;;) {
    int32_t token = scanner.Scan();
    if (token == MDLTOK_END) break;
    if (!MDLFileParseSection(token, &scanner, model, status)) return false;
  }
  // The fixup waits for the end of the text, when the nodes of all blocks have been read, and is
  // skipped if a block failed. Its result is the result of the whole read.
  return MDLFixupObjects(model, status);
}
