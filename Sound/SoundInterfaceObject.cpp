// Object sounds (being built).
#include "Sound/SoundInterfaceObject.h"

void SoundImpactTableBuild() {}
void SoundSwingTableBuild() {}
void SoundSheathTableBuild() {}
void SoundObjectTablesDestroy() {}
void SoundInterfaceBuildFootstepCache() {}
void SoundInterfaceDestroyFootstepCache() {}
void SoundInterfaceGetWeaponSoundInfo(const uint8_t*, uint32_t*, uint32_t*) {}
int32_t SoundInterfaceGetFootstepSound(int32_t, int32_t, bool) { return 0; }
void SoundInterfacePlayItemSound(uint32_t, int32_t) {}
void SoundInterfacePlayObjectItemSound(uint32_t, uint64_t) {}
void SoundInterfacePlayWeaponImpactSound(const uint8_t*, uint32_t, bool, const NQuorrel::C3Vector&) {}
void SoundInterfacePlayParrySound(const uint8_t*, const uint8_t*, bool, const NQuorrel::C3Vector&) {}
void SoundInterfacePlaySwingSound(uint32_t, bool, const NQuorrel::C3Vector&, bool) {}
void SoundInterfacePlayShieldImpactSound(const NQuorrel::C3Vector&) {}
void SoundInterfacePlayAbsorbSound(const NQuorrel::C3Vector&) {}
void SoundInterfacePlaySoundEntryAt(int32_t, const NQuorrel::C3Vector&) {}
void SoundInterfacePlaySheathSound(const uint8_t*, bool, const NQuorrel::C3Vector&) {}
void SoundInterfacePlayFootstepSound(int32_t, const NQuorrel::C3Vector&, int32_t, bool, bool) {}
void SoundInterfacePlayUnitSound(int32_t, uint64_t, int32_t, bool) {}
