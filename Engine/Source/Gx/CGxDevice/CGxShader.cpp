#include "Gx/CGxDevice/CGxShader.h"

#include <cstring>

namespace {

// Bounded little-endian reader over a whole file.
struct Reader {
  const uint8_t* data;
  uint32_t size;
  uint32_t pos;
  uint32_t Left() const { return size - pos; }
  bool U32(uint32_t* out) {
    if (Left() < 4) return false;
    *out = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
           uint32_t(data[pos + 3]) << 24;
    pos += 4;
    return true;
  }
  bool Bytes(void* out, uint32_t n) {
    if (Left() < n) return false;
    if (n) memcpy(out, data + pos, n);
    pos += n;
    return true;
  }
};

bool ReadParams(Reader& r, CGxShaderParamList& list) {
  uint32_t count;
  if (!r.U32(&count)) return false;
  // The count must fit the rest of the file before anything is allocated for it.
  if (count > r.Left() / GxShaderFile::kParamBytes) return false;
  for (uint32_t i = 0; i < count; ++i) {
    CGxShaderParam* param = new CGxShaderParam;
    list.LinkNode(param, BTPL_LINK_BEFORE, nullptr);
    r.Bytes(param->m_name, GxShaderFile::kNameBytes);
    param->m_name[GxShaderFile::kNameBytes - 1] = 0;
    r.U32(&param->m_constantRegister);
    for (float& v : param->m_value) {
      uint32_t bits = 0;
      r.U32(&bits);
      memcpy(&v, &bits, 4);
    }
    r.U32(&param->m_type);
    r.U32(&param->m_kept[0]);
    r.U32(&param->m_kept[1]);
    // A type the setters do not know could never be set without a fatal report.
    if (param->m_type >= CGxShaderParam::Types_Last) return false;
  }
  return true;
}

}  // namespace

CGxShader::~CGxShader() { Clear(); }

void CGxShader::Clear() {
  for (CGxShaderParamList& list : m_params) {
    while (CGxShaderParam* param = list.Head()) delete param;
  }
  m_code.Clear();
  m_kept = 0;
}

bool CGxShader::Load(const uint8_t* data, uint32_t size, uint32_t* offset) {
  Clear();
  if (*offset > size) return false;
  Reader r{data, size, *offset};
  uint32_t codeSize = 0;
  bool ok = ReadParams(r, m_params[0]) && ReadParams(r, m_params[1]) && r.U32(&m_kept) && r.U32(&codeSize) &&
            codeSize <= r.Left();
  if (!ok) {
    Clear();
    return false;
  }
  m_code.SetCount(codeSize);
  r.Bytes(m_code.Ptr(), codeSize);
  // Padding carries nothing: a file that ends without it is still whole.
  uint32_t pad = ((codeSize + 3) & ~3u) - codeSize;
  r.pos += pad < r.Left() ? pad : r.Left();
  *offset = r.pos;
  return true;
}
