// Enciphers each transfer on its own, from the start of the keystream. Under an
// align unit every transfer is one block at a block boundary, so each block of
// the file is enciphered with the same first block-size bytes of the keystream.
#include "IOUnit.h"

#include <cstring>

#include "SARC4.h"
#include "SErr.h"
#include "SMem.h"

namespace {

class IOARC4UnitImpl : public IOUnit {
public:
  IOARC4UnitImpl(const IOARC4UnitParams& params) : m_bufferSize(params.bufferSize) {
    SARC4PrepareKey(params.key, params.keyLength, &m_key);
    m_buffer = static_cast<uint8_t*>(SMemAlloc(m_bufferSize ? m_bufferSize : 1, __FILE__, __LINE__));
  }

  ~IOARC4UnitImpl() override {
    SMemFree(m_buffer, __FILE__, __LINE__);
    memset(&m_key, 0, sizeof(m_key));
  }

  bool Read(void* buffer, int64_t position, uint32_t length, uint32_t* bytesRead) override {
    if (!m_next->Read(buffer, position, length, bytesRead)) return false;
    Process(buffer, bytesRead ? *bytesRead : length);
    return true;
  }

  bool Write(const void* buffer, int64_t position, uint32_t length) override {
    if (length > m_bufferSize) return false;
    memcpy(m_buffer, buffer, length);
    Process(m_buffer, length);
    return m_next->Write(m_buffer, position, length);
  }

  bool Flush() override { return m_next->Flush(); }
  bool GetSize(int64_t* size) override { return m_next->GetSize(size); }
  bool SetSize(int64_t size) override { return m_next->SetSize(size); }
  int32_t Query() override { return 0; }

private:
  void Process(void* data, uint32_t length) {
    SARC4KEY scratch;
    SARC4ProcessBuffer(data, length, &m_key, &scratch);
    memset(&scratch, 0, sizeof(scratch));
  }

  SARC4KEY m_key;
  uint32_t m_bufferSize;
  uint8_t* m_buffer;
};

}  // namespace

IOUnit* IOARC4Unit::Create(const IOARC4UnitParams& params, IOUnit* next) {
  if (!next)
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__,
                     "IOARC4Unit::Create: The ARC4 unit cannot be the last unit in the IO chain.", 0, 1);
  IOARC4UnitImpl* unit = new IOARC4UnitImpl(params);
  unit->m_next = next;
  return unit;
}
