// Shaders loaded from precompiled shader files: one object per permutation with two
// lists of named constants and the program code of the device's target.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLHash.h"
#include "BTPLList.h"

class CGxShaderParam : public TSLinkedNode<CGxShaderParam> {
public:
  enum Type : uint32_t { Type_Vector4 = 0, Type_Matrix34 = 1, Type_Matrix44 = 2, Types_Last };

  // Registers filled by a type: 1, 3 or 4.
  static uint32_t RegisterCount(uint32_t type) { return type == Type_Vector4 ? 1 : (type == Type_Matrix34 ? 3 : 4); }

  char m_name[64] = {};  // always terminated
  uint32_t m_type = Type_Vector4;
  uint32_t m_kept[2] = {};  // carried from the file, not interpreted
  uint32_t m_constantRegister = 0;
  uint32_t m_changed = 0;
  float m_value[16] = {};
};

typedef TSList<CGxShaderParam> CGxShaderParamList;

// Layout of a shader file (all words little-endian).
namespace GxShaderFile {
constexpr uint32_t kVersion = 0x00010003;
constexpr uint32_t kVertexTargets = 6;
constexpr uint32_t kPixelTargets = 12;
constexpr uint32_t kHeaderBytes = 12;  // magic, version, permutation count
constexpr uint32_t kParamBytes = 144;  // name 64, register 4, value 64, type 4, two kept words
constexpr uint32_t kNameBytes = 64;
}  // namespace GxShaderFile

class CGxShader {
public:
  CGxShader() = default;
  CGxShader(const CGxShader&) = delete;
  CGxShader& operator=(const CGxShader&) = delete;
  virtual ~CGxShader();

  // Reads one permutation record from data at *offset (size bytes in all), advancing the
  // offset past its padding. Every count and length is checked against the data; false
  // leaves the shader empty.
  virtual bool Load(const uint8_t* data, uint32_t size, uint32_t* offset);
  // 0 pixel shader, 1 vertex shader.
  virtual uint32_t ShaderKind() const = 0;

  // Frees the parameters and the code.
  void Clear();

  uint32_t m_refCount = 0;
  uint32_t m_apiProgram = 0;  // the interface program; 0 until compiled
  uint32_t m_valid = 0;
  uint32_t m_constantsChanged = 0;
  CGxShaderParamList m_params[2];
  uint32_t m_kept = 0;  // per-permutation value of the file, not interpreted
  TSGrowableArray<uint8_t> m_code;
};

class CGxPixelShader : public CGxShader, public TSHashObject<CGxPixelShader, HASHKEY_STRI> {
public:
  enum Target : int32_t { Target_nvrc = 5, Target_arbfp1 = 10, Targets_Last = 12 };
  uint32_t ShaderKind() const override { return 0; }
};

class CGxVertexShader : public CGxShader, public TSHashObject<CGxVertexShader, HASHKEY_STRI> {
public:
  enum Target : int32_t { Targets_Last = 6 };
  uint32_t ShaderKind() const override { return 1; }
};
