/*
 * Ties entering and leaving the world to registering and clearing the player module's message
 * handlers.
 */
#include "Player.h"

#include "PlayerMessages.h"

void PlayerInitialize() { PlayerRegisterMessages(); }

void PlayerShutdown() { PlayerUnregisterMessages(); }

void PlayerClientInitialize() {}

void PlayerClientShutdown() {}
