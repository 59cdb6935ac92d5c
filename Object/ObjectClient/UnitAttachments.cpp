// The unit's twelve attachment slots: choosing, storing and releasing effects,
// and the aura decays that let an effect model play out before it goes.
#include "ObjectClasses.h"

uint32_t UnitEffectLinkPoint(uint32_t) { return ATTACH_NONE; }
int UnitOnEffectSequenceDone(HMODEL, void*) { return 1; }
void UnitResetModelForDisplay(HMODEL) {}
void UnitAuraDecaysShutdown() {}
uint32_t UnitAuraDecayCount() { return 0; }
void CGUnit_C::ChooseAttachmentEffects() {}
void CGUnit_C::ApplyKitEffects(const SpellVisualKitRec*, const SpellRec*) {}
void CGUnit_C::SetAttachmentEffect(uint32_t, uint32_t, uint32_t, int32_t) {}
void CGUnit_C::ReleaseAttachment(uint32_t) {}
void CGUnit_C::ReleaseAttachmentsOfSpell(uint32_t) {}
void CGUnit_C::FinishAuraDecays() {}
void CGUnit_C::FreeAuraDecays() {}
void CGUnit_C::ShowHandAttachments(bool) {}
void CGUnit_C::ClearRangedAttachment() {}
