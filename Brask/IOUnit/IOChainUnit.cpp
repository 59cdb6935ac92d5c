#include "IOUnit.h"

#include "SErr.h"

namespace {

// Forwards every operation unchanged to the top unit of the other chain.
class IOChainUnitImpl : public IOUnit {
public:
  bool Read(void* buffer, int64_t position, uint32_t length, uint32_t* bytesRead) override {
    return m_next->Read(buffer, position, length, bytesRead);
  }
  bool Write(const void* buffer, int64_t position, uint32_t length) override {
    return m_next->Write(buffer, position, length);
  }
  bool Flush() override { return m_next->Flush(); }
  bool GetSize(int64_t* size) override { return m_next->GetSize(size); }
  bool SetSize(int64_t size) override { return m_next->SetSize(size); }
  int32_t Query() override { return m_next->Query(); }
};

}  // namespace

IOUnit* IOChainUnit::Create(IOUnit* otherChainTop, IOUnit* next) {
  if (next)
    SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__,
                     "IOChainUnit::Create: The Chain unit must be the last unit in the IO chain.", 0, 1);
  BRASK_ASSERT(otherChainTop);
  IOUnit::AddRefChain(otherChainTop);
  IOChainUnitImpl* unit = new IOChainUnitImpl;
  unit->m_next = otherChainTop;
  return unit;
}
