// Connects the chat windows and settings with the channel list: each side keeps its
// own table of what it needs of the other (so either can be tested alone); the chat
// module fills both at its start-up and empties them at its shutdown.
#pragma once

void ChatSettingsChannelsConnect();
void ChatSettingsChannelsDisconnect();
