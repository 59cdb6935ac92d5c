// The petition window's petition and its signatures.
//
// Main thread only.
#pragma once

#include <cstdint>

#define PETITION_INFO_SIGNATURES 255u

// The petition shown from now on (its signatures forgotten).
void PetitionSetCurrent(uint64_t item, uint32_t petitionId);
// Keeps the signatures (at most 255) and fires PETITION_SHOW.
void PetitionSetSignatures(uint32_t count, const uint64_t* signers, const uint32_t* values);
// Adds a signature when item is the shown petition.
void PetitionAddSignature(uint64_t item, uint64_t signer);
uint64_t PetitionGetItem();
uint32_t PetitionGetId();
uint32_t PetitionGetSignatureCount();
// 0 outside the signatures.
uint64_t PetitionGetSigner(uint32_t index);
// Forgets the petition.
void PetitionInfoLeaveWorld();
