/*
 * Holds one petition in a static record: naming the petition empties its signatures, a full list
 * replaces them and signals the scripts, and single signatures are appended without an event.
 */
#include "PetitionInfo.h"

#include "FrameScriptEvents.h"

namespace {

const uint32_t kEventPetitionShow = 362;

struct PETITIONINFO {
  uint64_t item;
  uint32_t petitionId;
  uint32_t count;
  uint64_t signers[PETITION_INFO_SIGNATURES];
  uint32_t values[PETITION_INFO_SIGNATURES];
};
PETITIONINFO s_petition;

}  // namespace

void PetitionSetCurrent(uint64_t item, uint32_t petitionId) {
  s_petition.item = item;
  s_petition.petitionId = petitionId;
  s_petition.count = 0;
}

void PetitionSetSignatures(uint32_t count, const uint64_t* signers, const uint32_t* values) {
  s_petition.count = 0;
  // A list of 300 is cut to 255. A null array gives zeros, but the entries still count.
  for (uint32_t i = 0; i < count && i < PETITION_INFO_SIGNATURES; ++i) {
    s_petition.signers[i] = signers ? signers[i] : 0;
    s_petition.values[i] = values ? values[i] : 0;
    ++s_petition.count;
  }
  FrameScript_SignalEvent(kEventPetitionShow);
}

void PetitionAddSignature(uint64_t item, uint64_t signer) {
  // Item 0 is refused because an empty record also holds item 0 and would match.
  if (!item || item != s_petition.item || s_petition.count >= PETITION_INFO_SIGNATURES) return;
  s_petition.signers[s_petition.count] = signer;
  s_petition.values[s_petition.count] = 0;
  ++s_petition.count;
}

uint64_t PetitionGetItem() { return s_petition.item; }

uint32_t PetitionGetId() { return s_petition.petitionId; }

uint32_t PetitionGetSignatureCount() { return s_petition.count; }

// Places past count may still hold signers of an earlier petition.
uint64_t PetitionGetSigner(uint32_t index) { return index < s_petition.count ? s_petition.signers[index] : 0; }

void PetitionInfoLeaveWorld() { s_petition = PETITIONINFO(); }
