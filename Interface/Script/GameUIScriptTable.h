// The game UI's table of general script functions: registered as one module of the
// interface load, in its fixed order.
#pragma once

void GameUIScriptTableRegister();
void GameUIScriptTableUnregister();
// The rows in registration order (for checks of the order).
int GameUIScriptTableCount();
const char* GameUIScriptTableName(int index);
