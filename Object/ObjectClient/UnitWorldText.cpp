// The unit's floating name record and the combat, miss and experience texts added
// to it; the script watches and the health event of the interface.
#include "ObjectClasses.h"
#include "UnitOverlayHooks.h"

void* CGUnit_C::CreateNameRecord() { return m_nameRecord; }
void CGUnit_C::ReleaseNameRecord() {}
void CGUnit_C::MarkPlayerNameDirty() {}
void CGUnit_C::ShowDamageText(bool, int32_t, bool) {}
void CGUnit_C::ShowCriticalDamageText(bool, int32_t, bool) {}
void CGUnit_C::ShowMissText(bool, uint32_t, bool) {}
void CGUnit_C::ShowSpellMissText(bool, uint32_t, bool) {}
void CGUnit_C::ShowExperienceText(int32_t) {}
void CGUnit_C::SetPendingExperience(uint32_t, uint64_t) {}
void CGUnit_C::ShowPendingExperience() {}
void CGUnit_C::AddScriptWatch() {}
void CGUnit_C::ReleaseScriptWatch() {}
void CGUnit_C::SignalHealthEvent() {}
