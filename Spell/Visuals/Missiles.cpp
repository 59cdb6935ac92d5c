#include "Missiles.h"

uint32_t SpellGetMissileHitLocation(uint64_t, uint32_t) { return SPELL_VISUAL_ATTACH_CHEST; }
void UnitGetImpactPoint(const CGUnit_C*, uint32_t, NQuorrel::C3Vector* point) { *point = NQuorrel::C3Vector(); }
void MissileLaunch(const MISSILESTRUCT*, HMODEL) {}
void MissilesRender(const NQuorrel::C3Vector& cameraPosition, const NQuorrel::C3Vector& cameraForward) {
  MissilesUpdateAndDraw(cameraPosition, cameraForward);
}
void MissilesUpdateAndDraw(const NQuorrel::C3Vector&, const NQuorrel::C3Vector&) {}
void MissilesDestroyAll() {}
uint32_t MissilesCount() { return 0; }
void MissilesSetGroundQuery(MISSILEGROUNDQUERY) {}
