// The merchant window's module: its own copy of the open vendor's list, the
// goods' information for the scripts and buying from it. Main thread only.
#pragma once

#include <cstdint>

#include "PlayerPanelHooks.h"

// Opens the window on a vendor's list of count rows (at most PLAYER_VENDOR_ROWS
// are kept), replacing an open one; MERCHANT_SHOW.
void MerchantShow(uint64_t vendor, const PLAYERVENDORROW* rows, uint32_t count);
// The number available of the rows with vendorSlot, for the open vendor only; MERCHANT_UPDATE.
void MerchantUpdateItemCount(uint64_t vendor, uint32_t vendorSlot, uint32_t available);
// Closes the window (MERCHANT_CLOSED) and ends the interaction with the vendor.
void CloseMerchantWindow();
// The open vendor, 0 while the window is closed.
uint64_t MerchantFrameGetVendor();
// The item id of the open list's entry index (0-based); 0 past the list and while closed.
uint32_t MerchantItems(uint32_t index);
void MerchantFrameEnterWorld();
void MerchantFrameRegisterScriptFunctions();
void MerchantFrameUnregisterScriptFunctions();
