// The petition window: a petition or guild charter item's record, its owner and
// signatures, signing, declining and offering it. Not an NPC window: it closes
// only through the scripts or the next petition shown.
//
// Main thread only.
#pragma once

#include <cstdint>

// Signatures kept: the server's count is a byte.
#define PETITION_INFO_SIGNATURES 255u
// The petition record's words the window reads: its flags (bit 0: a guild charter)
// and the signatures it needs.
#define PETITION_RECORD_FLAGS 1u
#define PETITION_RECORD_NEEDED 2u

// Closes the shown petition (declining another's unsigned one, PETITION_CLOSED),
// then shows item's (0: none) and asks for its record.
void PetitionSetup(uint64_t item, uint32_t petitionId);
// The shown petition's signatures replaced (at most 255); PETITION_SHOW once the
// record and every signer's name are known.
void PetitionSetSigners(uint32_t count, const uint64_t* signers, const uint32_t* values);
// A signature added when item is the shown petition.
void PetitionAddSigner(uint64_t item, uint64_t signer);
uint64_t PetitionGetItem();
uint32_t PetitionGetId();
uint32_t PetitionGetSignatureCount();
// 0 outside the signatures.
uint64_t PetitionGetSigner(uint32_t index);
void PetitionInfoEnterWorld();
// Forgets the petition without a word to anyone.
void PetitionInfoLeaveWorld();
void PetitionInfoRegisterScriptFunctions();
void PetitionInfoUnregisterScriptFunctions();
