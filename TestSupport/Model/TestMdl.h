#pragma once

#include <string>
#include <vector>

#include "Base/Status.h"
#include "Model/File/MdlFile.h"
#include "Model/File/MdlTrack.h"

// Reads an image with the library; the status keeps the messages.
inline bool ReadImage(const std::vector<uint8_t>& bytes, MDLDATA& model, CStatus& status) {
  CMsgBufferReader reader(bytes.data(), uint32_t(bytes.size()));
  return MDLFileReadBinary(reader, uint32_t(bytes.size()), &model, &status) && reader.Bytes() == 0;
}

inline std::string Messages(const CStatus& status) {
  std::string text;
  for (const CStatus::STATUSENTRY* e = status.Head(); e; e = status.Next(e)) text += e->text;
  return text;
}

inline std::vector<uint8_t> WriteImage(const MDLDATA& model) {
  CMsgBuffer buffer;
  CStatus status;
  MDLFileWriteBinary(&model, buffer, &status);
  return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

// The offset of the first differing byte (the shorter size when one is a prefix).
inline size_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return n;
}
