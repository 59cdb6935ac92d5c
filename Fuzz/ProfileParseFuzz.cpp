// libFuzzer harness of the profile parser: every input is a settings text. It is parsed,
// every section and key is walked and each value read as every type, and a value is
// added to every key. Any crash or sanitizer report is a fault.
//
// Built and run briefly (15 s) by the tests; see CMakeLists.txt for longer runs.
#include <cstdint>
#include <string>

#include "Base/CUnreal.h"
#include "Services/Profile/Profile.h"

namespace {

HPROFILE s_profile = nullptr;
const char* s_section = nullptr;

void ReadKey(const char* key, const char* first, void*, const void*) {
  uint32_t n = ProfileGetValueCount(s_profile, s_section, key);
  for (uint32_t i = 0; i < n; ++i) {
    int32_t v32;
    int64_t v64;
    float f;
    uint8_t b;
    CUnreal u;
    char text[64];
    ProfileGetInt(s_profile, s_section, key, &v32, i);
    ProfileGetInt64(s_profile, s_section, key, &v64, i);
    ProfileGetFloat(s_profile, s_section, key, &f, i);
    ProfileGetBool(s_profile, s_section, key, &b, i);
    ProfileGetUnreal(s_profile, s_section, key, &u, i);
    ProfileGetString(s_profile, s_section, key, text, sizeof(text), i);
  }
  ProfileAddString(s_profile, s_section, key, first ? first : "");
}

void ReadSection(const char* section, void*) {
  s_section = section;
  ProfileEnumKeys(s_profile, section, ReadKey, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  s_profile = ProfileCreate();
  ProfileParse(s_profile, reinterpret_cast<const char*>(data), uint32_t(size));
  ProfileEnumSections(s_profile, ReadSection, nullptr);
  ProfileDestroy(s_profile);
  return 0;
}
