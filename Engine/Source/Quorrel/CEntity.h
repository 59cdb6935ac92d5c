// The math library's empty polymorphic base.
#pragma once

namespace NQuorrel {

// No fields; gives derived storage classes a virtual destructor.
class CEntity {
public:
  CEntity() = default;
  CEntity(const CEntity&) = default;
  CEntity& operator=(const CEntity&) = default;
  virtual ~CEntity() = default;
};

}  // namespace NQuorrel
