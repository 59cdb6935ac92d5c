/*
 * Finds tagged sections in a model file image and checks them before other code walks their
 * records. ModelFindPayload checks only that the payload fits the image, while ModelFindRecords
 * also steps through the records by their own sizes. Its output is filled in only after the last
 * check, so a failure leaves an empty set.
 */
#include "Model/Render/ModelRecords.h"

#include "Model/File/MdlFile.h"
#include "Model/File/MdlTrack.h"

namespace {

const uint8_t* FindSection(const uint8_t* image, uint32_t size, const char (&tag)[5]) {
  return static_cast<const uint8_t*>(MDLFileFindSection(image, size, MDLTag(tag)));
}

// The payload of the section whose length word is at, or null when it runs past the image.
const uint8_t* PayloadAt(const uint8_t* image, uint32_t size, const uint8_t* at, uint32_t* bytes) {
  // Added in 64 bits, as a damaged length near the 32-bit limit would wrap and seem to fit. In an
  // image of 100 bytes with the length word at 20, a length of 76 just fits and 77 fails.
  uint64_t start = uint64_t(at - image) + 4;
  uint64_t length = ImageU32(at);
  if (start + length > size) return nullptr;
  *bytes = uint32_t(length);
  return at + 4;
}

}  // namespace

const uint8_t* ModelFindPayload(const uint8_t* image, uint32_t size, const char (&tag)[5], uint32_t* bytes) {
  const uint8_t* at = FindSection(image, size, tag);
  return at ? PayloadAt(image, size, at, bytes) : nullptr;
}

bool ModelFindRecords(const uint8_t* image, uint32_t size, const char (&tag)[5], bool node, uint32_t fixedBytes,
                      const char* fileName, CStatus* status, CModelRecords* out) {
  *out = CModelRecords();
  const uint8_t* at = FindSection(image, size, tag);
  if (!at) return true;
  auto fail = [&](const char* what) {
    status->Add(1, "Invalid %s section in model %s: %s.\n", tag, fileName, what);
    return false;
  };
  uint32_t bytes = 0;
  const uint8_t* data = PayloadAt(image, size, at, &bytes);
  if (!data) return fail("the section runs past the end of the file");
  if (bytes < 4) return fail("it is too short");
  uint32_t count = ImageU32(data);
  const uint8_t* r = data + 4;
  uint32_t left = bytes - 4;
  for (uint32_t i = 0; i < count; ++i) {
    // Too few bytes for a size word count as size 0, which the next check refuses without reading
    // past the section.
    uint32_t recordBytes = left >= 4 ? ImageU32(r) : 0;
    // A record of at least 4 bytes always moves the walk forward, so an absurd count fails once
    // the bytes run out.
    if (recordBytes < 4 || recordBytes > left) return fail("a record runs past the section");
    uint64_t head = 4;
    if (node) {
      uint32_t nodeBytes = recordBytes >= 8 ? ImageU32(r + 4) : 0;
      if (nodeBytes < MODEL_NODE_MIN_BYTES) return fail("a record's node is too short");
      head += nodeBytes;
    }
    // head is 64 bits wide, so a huge node size can't wrap past this check. A node of 96 bytes
    // with 20 fixed bytes needs a record of at least 120.
    if (head + fixedBytes > recordBytes) return fail("a record is too short for its fields");
    r += recordBytes;
    left -= recordBytes;
  }
  if (left) return fail("its records do not fill the section");
  out->first = data + 4;
  out->count = count;
  return true;
}
