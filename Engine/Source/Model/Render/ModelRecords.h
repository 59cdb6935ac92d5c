// The counted sections of inclusive-size records (cameras, lights, particle and
// ribbon emitters): a section is checked whole, every record within it and the
// records filling it exactly, before anything is built from it.
#pragma once

#include <cstdint>

#include "Base/Status.h"
#include "Model/Render/ModelImage.h"

constexpr uint32_t MODEL_NODE_MIN_BYTES = 96;

struct CModelRecords {
  const uint8_t* first = nullptr;
  uint32_t count = 0;

  static const uint8_t* Next(const uint8_t* record) { return record + ImageU32(record); }
};

// Where a record's own fields start: after its size word and, for node records, the
// node's inclusive size.
inline const uint8_t* ModelRecordFields(const uint8_t* record, bool node) {
  return record + 4 + (node ? ImageU32(record + 4) : 0);
}
// The node's object id and flag word of a node record.
inline uint32_t ModelRecordObjectId(const uint8_t* record) { return ImageU32(record + 4 + 84); }
inline uint32_t ModelRecordNodeFlags(const uint8_t* record) { return ImageU32(record + 4 + 92); }

// The section with the tag. An absent section gives true and no records; a damaged
// one false, with a message naming fileName. node: the records begin with a node;
// fixedBytes: the least each record holds after its size word and node.
bool ModelFindRecords(const uint8_t* image, uint32_t size, const char (&tag)[5], bool node, uint32_t fixedBytes,
                      const char* fileName, CStatus* status, CModelRecords* out);
// The section's payload (its length word's bytes), or null when absent or running
// past the image.
const uint8_t* ModelFindPayload(const uint8_t* image, uint32_t size, const char (&tag)[5], uint32_t* bytes);
