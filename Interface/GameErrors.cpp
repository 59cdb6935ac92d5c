/*
 * Turns an error number and its arguments into a sound, a formatted message and one of four
 * outputs. A constant table indexed by the number gives each error its text key, route, sound
 * name, voice kind and chat type, so the order of the rows is the numbering and a row put in the
 * middle renumbers those after it. DisplayGameError finds the row, plays its sound, looks up the
 * text under the key, formats it with the caller's arguments, and sends it to the chat, an info
 * event, an error event or the console. The last formatted message also stays in a shared buffer
 * for later readers.
 */
#include "GameErrors.h"

#include <cstdarg>

#include "ChatFrame.h"
#include "ConsoleOutput.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "GameUIPlayer.h"
#include "GameUIServices.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "ScriptEvents.h"

namespace {

// key, route, sound, voice kind, chat type.
const GAMEERRORENTRY s_gameErrors[GERR_NUM_TYPES] = {
    {"ERR_INV_FULL", 2, "NONE", 0, 9},                                          // 0
    {"ERR_CANT_EQUIP_LEVEL_I", 2, "NONE", 2, 9},                                // 1
    {"ERR_CANT_EQUIP_SKILL", 2, "NONE", 2, 9},                                  // 2
    {"ERR_CANT_EQUIP_EVER", 2, "NONE", 3, 9},                                   // 3
    {"ERR_PROFICIENCY_NEEDED", 2, "NONE", 48, 9},                               // 4
    {"ERR_WRONG_SLOT", 2, "NONE", 27, 9},                                       // 5
    {"ERR_BAG_FULL", 2, "NONE", 29, 9},                                         // 6
    {"ERR_DESTROY_NONEMPTY_BAG", 2, "NONE", 68, 9},                             // 7
    {"ERR_BAG_IN_BAG", 2, "NONE", 26, 9},                                       // 8
    {"ERR_AMMO_ONLY", 2, "NONE", 28, 9},                                        // 9
    {"ERR_NO_SLOT_AVAILABLE", 2, "NONE", 68, 9},                                // 10
    {"ERR_WRONG_BAG_TYPE", 2, "NONE", 68, 9},                                   // 11
    {"ERR_ITEM_MAX_COUNT", 2, "NONE", 30, 9},                                   // 12
    {"ERR_NOT_EQUIPPABLE", 2, "NONE", 44, 9},                                   // 13
    {"ERR_CANT_STACK", 2, "NONE", 68, 9},                                       // 14
    {"ERR_CANT_SWAP", 2, "NONE", 68, 9},                                        // 15
    {"ERR_SLOT_EMPTY", 2, "NONE", 68, 9},                                       // 16
    {"ERR_ITEM_NOT_FOUND", 2, "NONE", 68, 9},                                   // 17
    {"ERR_TOO_FEW_TO_SPLIT", 2, "NONE", 68, 9},                                 // 18
    {"ERR_SPLIT_FAILED", 2, "NONE", 68, 9},                                     // 19
    {"ERR_NOT_A_BAG", 2, "NONE", 25, 9},                                        // 20
    {"ERR_NOT_OWNER", 2, "NONE", 60, 9},                                        // 21
    {"ERR_ONLY_ONE_QUIVER", 2, "NONE", 68, 9},                                  // 22
    {"ERR_NO_BANK_SLOT", 2, "NONE", 68, 9},                                     // 23
    {"ERR_NO_BANK_HERE", 2, "NONE", 68, 9},                                     // 24
    {"ERR_ITEM_LOCKED", 2, "NONE", 61, 9},                                      // 25
    {"ERR_2HANDED_EQUIPPED", 2, "NONE", 42, 9},                                 // 26
    {"ERR_VENDOR_NOT_INTERESTED", 2, "NONE", 68, 9},                            // 27
    {"ERR_VENDOR_HATES_YOU", 2, "NONE", 68, 9},                                 // 28
    {"ERR_VENDOR_SOLD_OUT", 2, "NONE", 68, 9},                                  // 29
    {"ERR_VENDOR_TOO_FAR", 2, "NONE", 68, 9},                                   // 30
    {"ERR_NOT_ENOUGH_MONEY", 2, "NONE", 40, 9},                                 // 31
    {"ERR_RECEIVE_ITEM_S", 0, "ITEMGENERICSOUND", 68, 9},                       // 32
    {"ERR_DROP_BOUND_ITEM", 2, "NONE", 4, 9},                                   // 33
    {"ERR_TRADE_BOUND_ITEM", 2, "NONE", 59, 9},                                 // 34
    {"ERR_TRADE_QUEST_ITEM", 2, "NONE", 59, 9},                                 // 35
    {"ERR_TRADE_GROUND_ITEM", 2, "NONE", 68, 9},                                // 36
    {"ERR_TRADE_BAG", 2, "NONE", 68, 9},                                        // 37
    {"ERR_SPELL_FAILED_S", 2, "NONE", 68, 9},                                   // 38
    {"ERR_ITEM_COOLDOWN", 2, "NONE", 5, 9},                                     // 39
    {"ERR_POTION_COOLDOWN", 2, "NONE", 6, 9},                                   // 40
    {"ERR_FOOD_COOLDOWN", 2, "NONE", 7, 9},                                     // 41
    {"ERR_SPELL_COOLDOWN", 2, "NONE", 12, 9},                                   // 42
    {"ERR_ABILITY_COOLDOWN", 2, "NONE", 50, 9},                                 // 43
    {"ERR_SPELL_ALREADY_KNOWN_S", 2, "NONE", 13, 9},                            // 44
    {"ERR_SKILL_GAINED_S", 0, "NONE", 68, 22},                                  // 45
    {"ERR_SKILL_UP_SI", 0, "NONE", 68, 22},                                     // 46
    {"ERR_LEARN_SPELL_S", 0, "NONE", 68, 9},                                    // 47
    {"ERR_LEARN_ABILITY_S", 0, "NONE", 68, 9},                                  // 48
    {"ERR_LEARN_RECIPE_S", 0, "NONE", 68, 9},                                   // 49
    {"ERR_INVITE_PLAYER_S", 0, "NONE", 68, 9},                                  // 50
    {"ERR_INVITE_SELF", 2, "NONE", 68, 9},                                      // 51
    {"ERR_INVITED_TO_GROUP_S", 0, "NONE", 68, 9},                               // 52
    {"ERR_ALREADY_IN_GROUP_S", 0, "NONE", 20, 9},                               // 53
    {"ERR_PLAYER_BUSY_S", 0, "NONE", 68, 9},                                    // 54
    {"ERR_NEW_LEADER_S", 0, "NONE", 68, 9},                                     // 55
    {"ERR_NEW_LEADER_YOU", 0, "NONE", 68, 9},                                   // 56
    {"ERR_LEFT_GROUP_S", 0, "NONE", 68, 9},                                     // 57
    {"ERR_LEFT_GROUP_YOU", 0, "NONE", 68, 9},                                   // 58
    {"ERR_GROUP_DISBANDED", 0, "NONE", 68, 9},                                  // 59
    {"ERR_DECLINE_GROUP_S", 0, "igPlayerInviteDecline", 68, 9},                 // 60
    {"ERR_JOINED_GROUP_S", 0, "NONE", 68, 9},                                   // 61
    {"ERR_UNINVITE_YOU", 0, "NONE", 68, 9},                                     // 62
    {"ERR_BAD_PLAYER_NAME_S", 0, "NONE", 68, 9},                                // 63
    {"ERR_NOT_IN_GROUP", 0, "NONE", 68, 9},                                     // 64
    {"ERR_TARGET_NOT_IN_GROUP_S", 0, "NONE", 68, 9},                            // 65
    {"ERR_GROUP_FULL", 0, "NONE", 8, 9},                                        // 66
    {"ERR_NOT_LEADER", 0, "NONE", 68, 9},                                       // 67
    {"ERR_PLAYER_DIED_S", 0, "NONE", 68, 9},                                    // 68
    {"ERR_GUILD_CREATE_S", 0, "LEVELUP", 68, 9},                                // 69
    {"ERR_GUILD_INVITE_S", 0, "NONE", 68, 9},                                   // 70
    {"ERR_INVITED_TO_GUILD_SS", 0, "LEVELUP", 68, 9},                           // 71
    {"ERR_ALREADY_IN_GUILD_S", 0, "NONE", 68, 9},                               // 72
    {"ERR_ALREADY_INVITED_TO_GUILD_S", 0, "NONE", 68, 9},                       // 73
    {"ERR_INVITED_TO_GUILD", 0, "NONE", 68, 9},                                 // 74
    {"ERR_ALREADY_IN_GUILD", 0, "NONE", 68, 9},                                 // 75
    {"ERR_GUILD_ACCEPT", 0, "NONE", 68, 9},                                     // 76
    {"ERR_GUILD_DECLINE_S", 0, "NONE", 68, 9},                                  // 77
    {"ERR_GUILD_PERMISSIONS", 0, "NONE", 62, 9},                                // 78
    {"ERR_GUILD_JOIN_S", 0, "NONE", 68, 9},                                     // 79
    {"ERR_GUILD_FOUNDER_S", 0, "NONE", 68, 9},                                  // 80
    {"ERR_GUILD_PROMOTE_SSS", 0, "NONE", 68, 9},                                // 81
    {"ERR_GUILD_DEMOTE_SSS", 0, "NONE", 68, 9},                                 // 82
    {"ERR_GUILD_QUIT_S", 0, "NONE", 68, 9},                                     // 83
    {"ERR_GUILD_LEAVE_S", 0, "NONE", 68, 9},                                    // 84
    {"ERR_GUILD_REMOVE_SS", 0, "NONE", 68, 9},                                  // 85
    {"ERR_GUILD_REMOVE_SELF", 0, "NONE", 68, 9},                                // 86
    {"ERR_GUILD_DISBAND_S", 0, "NONE", 68, 9},                                  // 87
    {"ERR_GUILD_DISBAND_SELF", 0, "NONE", 68, 9},                               // 88
    {"ERR_GUILD_LEADER_S", 0, "NONE", 68, 9},                                   // 89
    {"ERR_GUILD_LEADER_SELF", 0, "NONE", 68, 9},                                // 90
    {"ERR_GUILD_PLAYER_NOT_FOUND_S", 0, "NONE", 68, 9},                         // 91
    {"ERR_GUILD_PLAYER_NOT_IN_GUILD_S", 0, "NONE", 68, 9},                      // 92
    {"ERR_GUILD_PLAYER_NOT_IN_GUILD", 0, "NONE", 68, 9},                        // 93
    {"ERR_GUILD_CANT_PROMOTE_S", 0, "NONE", 68, 9},                             // 94
    {"ERR_GUILD_CANT_DEMOTE_S", 0, "NONE", 68, 9},                              // 95
    {"ERR_GUILD_NOT_IN_A_GUILD", 0, "NONE", 68, 9},                             // 96
    {"ERR_GUILD_INTERNAL", 0, "NONE", 68, 9},                                   // 97
    {"ERR_GUILD_LEADER_IS_S", 0, "NONE", 68, 9},                                // 98
    {"ERR_GUILD_LEADER_CHANGED_SS", 0, "NONE", 68, 9},                          // 99
    {"ERR_GUILD_DISBANDED", 0, "NONE", 68, 9},                                  // 100
    {"ERR_GUILD_NOT_ALLIED", 0, "NONE", 68, 9},                                 // 101
    {"ERR_GUILD_LEADER_LEAVE", 0, "NONE", 68, 9},                               // 102
    {"ERR_GUILD_RANKS_LOCKED", 0, "NONE", 68, 9},                               // 103
    {"ERR_GUILD_RANK_IN_USE", 0, "NONE", 68, 9},                                // 104
    {"ERR_GUILD_RANK_TOO_HIGH_S", 0, "NONE", 68, 9},                            // 105
    {"ERR_GUILD_RANK_TOO_LOW_S", 0, "NONE", 68, 9},                             // 106
    {"ERR_GUILD_NAME_INVALID", 2, "NONE", 68, 9},                               // 107
    {"ERR_GUILD_NAME_EXISTS_S", 2, "NONE", 68, 9},                              // 108
    {"ERR_GUILD_ENTER_NAME", 2, "NONE", 68, 9},                                 // 109
    {"ERR_GUILD_NAME_TOO_SHORT", 2, "NONE", 68, 9},                             // 110
    {"ERR_GUILD_NAME_MIXED_LANGUAGES", 2, "NONE", 68, 9},                       // 111
    {"ERR_GUILD_NAME_PROFANE", 2, "NONE", 68, 9},                               // 112
    {"ERR_GUILD_NAME_RESERVED", 2, "NONE", 68, 9},                              // 113
    {"ERR_NO_GUILD_CHARTER", 2, "NONE", 68, 9},                                 // 114
    {"ERR_OUT_OF_RANGE", 2, "NONE", 10, 9},                                     // 115
    {"ERR_PLAYER_DEAD", 2, "NONE", 68, 9},                                      // 116
    {"ERR_CLIENT_LOCKED_OUT", 2, "NONE", 68, 9},                                // 117
    {"ERR_KILLED_BY_S", 0, "NONE", 68, 9},                                      // 118
    {"ERR_LOOT_LOCKED", 2, "NONE", 33, 9},                                      // 119
    {"ERR_LOOT_TOO_FAR", 2, "NONE", 35, 9},                                     // 120
    {"ERR_LOOT_DIDNT_KILL", 2, "NONE", 31, 9},                                  // 121
    {"ERR_LOOT_BAD_FACING", 2, "NONE", 32, 9},                                  // 122
    {"ERR_LOOT_NOTSTANDING", 2, "NONE", 34, 9},                                 // 123
    {"ERR_LOOT_STUNNED", 2, "NONE", 68, 9},                                     // 124
    {"ERR_LOOT_NO_UI", 2, "NONE", 68, 9},                                       // 125
    {"ERR_LOOT_WHILE_INVULNERABLE", 2, "NONE", 68, 9},                          // 126
    {"ERR_QUEST_ACCEPTED_S", 0, "QUESTADDED", 68, 9},                           // 127
    {"ERR_QUEST_COMPLETE_S", 0, "igQuestListComplete", 68, 9},                  // 128
    {"ERR_QUEST_FAILED_S", 0, "igQuestFailed", 68, 9},                          // 129
    {"ERR_QUEST_FAILED_BAG_FULL_S", 0, "igQuestFailed", 68, 9},                 // 130
    {"ERR_QUEST_FAILED_MAX_COUNT_S", 0, "igQuestFailed", 68, 9},                // 131
    {"ERR_QUEST_FAILED_LOW_LEVEL", 0, "igQuestFailed", 68, 9},                  // 132
    {"ERR_QUEST_FAILED_MISSING_ITEMS", 0, "igQuestFailed", 68, 9},              // 133
    {"ERR_QUEST_FAILED_WRONG_RACE", 0, "igQuestFailed", 68, 9},                 // 134
    {"ERR_QUEST_FAILED_NOT_ENOUGH_MONEY", 0, "igQuestFailed", 68, 9},           // 135
    {"ERR_QUEST_ONLY_ONE_TIMED", 0, "igQuestFailed", 68, 9},                    // 136
    {"ERR_QUEST_REWARD_EXP_I", 0, "NONE", 68, 9},                               // 137
    {"ERR_QUEST_REWARD_ITEM_S", 0, "NONE", 68, 9},                              // 138
    {"ERR_QUEST_REWARD_MONEY_S", 0, "NONE", 68, 9},                             // 139
    {"ERR_QUEST_MUST_CHOOSE", 2, "igQuestFailed", 68, 9},                       // 140
    {"ERR_QUEST_LOG_FULL", 2, "igQuestFailed", 68, 9},                          // 141
    {"ERR_COMBAT_DAMAGE_SSI", 0, "NONE", 68, 9},                                // 142
    {"ERR_INSPECT_S", 0, "NONE", 68, 9},                                        // 143
    {"ERR_CANT_USE_ITEM", 2, "NONE", 51, 9},                                    // 144
    {"ERR_MUST_EQUIP_ITEM", 2, "NONE", 49, 9},                                  // 145
    {"ERR_PASSIVE_ABILITY", 2, "NONE", 68, 9},                                  // 146
    {"ERR_2HSKILLNOTFOUND", 2, "NONE", 43, 9},                                  // 147
    {"ERR_NO_ATTACK_TARGET", 2, "NONE", 38, 9},                                 // 148
    {"ERR_INVALID_ATTACK_TARGET", 2, "NONE", 11, 9},                            // 149
    {"ERR_ATTACK_STUNNED", 2, "NONE", 68, 9},                                   // 150
    {"ERR_ATTACK_PACIFIED", 2, "NONE", 68, 9},                                  // 151
    {"ERR_ATTACK_FLEEING", 2, "NONE", 68, 9},                                   // 152
    {"ERR_ATTACK_CONFUSED", 2, "NONE", 68, 9},                                  // 153
    {"ERR_ATTACK_DEAD", 2, "NONE", 68, 9},                                      // 154
    {"ERR_HUNGER_VERY_LOW", 1, "NONE", 68, 9},                                  // 155
    {"ERR_HUNGER_LOW", 1, "NONE", 68, 9},                                       // 156
    {"ERR_HUNGER_MED", 1, "NONE", 68, 9},                                       // 157
    {"ERR_HUNGER_HIGH", 1, "NONE", 68, 9},                                      // 158
    {"ERR_HUNGER_SATIATED", 1, "NONE", 68, 9},                                  // 159
    {"ERR_THIRST_VERY_LOW", 1, "NONE", 68, 9},                                  // 160
    {"ERR_THIRST_LOW", 1, "NONE", 68, 9},                                       // 161
    {"ERR_THIRST_MED", 1, "NONE", 68, 9},                                       // 162
    {"ERR_THIRST_HIGH", 1, "NONE", 68, 9},                                      // 163
    {"ERR_THIRST_SATIATED", 1, "NONE", 68, 9},                                  // 164
    {"ERR_TAXISAMENODE", 2, "NONE", 68, 9},                                     // 165
    {"ERR_TAXINOSUCHPATH", 1, "NONE", 68, 9},                                   // 166
    {"ERR_TAXIUNSPECIFIEDSERVERERROR", 2, "NONE", 68, 9},                       // 167
    {"ERR_TAXINOTENOUGHMONEY", 1, "NONE", 54, 9},                               // 168
    {"ERR_TAXITOOFARAWAY", 1, "NONE", 68, 9},                                   // 169
    {"ERR_TAXINOVENDORNEARBY", 1, "NONE", 68, 9},                               // 170
    {"ERR_TAXINOTVISITED", 1, "NONE", 68, 9},                                   // 171
    {"ERR_TAXIPLAYERBUSY", 2, "NONE", 68, 9},                                   // 172
    {"ERR_TAXIPLAYERALREADYMOUNTED", 2, "NONE", 68, 9},                         // 173
    {"ERR_TAXIPLAYERSHAPESHIFTED", 2, "NONE", 68, 9},                           // 174
    {"ERR_TAXIPLAYERMOVING", 1, "NONE", 68, 9},                                 // 175
    {"ERR_TAXINOPATHS", 1, "NONE", 68, 9},                                      // 176
    {"ERR_TAXINOTSTANDING", 1, "NONE", 68, 9},                                  // 177
    {"ERR_NO_REPLY_TARGET", 0, "NONE", 68, 9},                                  // 178
    {"ERR_GENERIC_NO_TARGET", 2, "NONE", 45, 9},                                // 179
    {"ERR_INITIATE_TRADE_S", 0, "NONE", 68, 9},                                 // 180
    {"ERR_TRADE_REQUEST_S", 0, "LEVELUP", 68, 9},                               // 181
    {"ERR_TRADE_TARGET_DEAD", 2, "NONE", 68, 9},                                // 182
    {"ERR_TRADE_TOO_FAR", 2, "NONE", 68, 9},                                    // 183
    {"ERR_TRADE_CANCELLED", 1, "NONE", 68, 9},                                  // 184
    {"ERR_TRADE_COMPLETE", 1, "NONE", 68, 9},                                   // 185
    {"ERR_TRADE_BAG_FULL", 2, "NONE", 68, 9},                                   // 186
    {"ERR_TRADE_TARGET_BAG_FULL", 2, "NONE", 68, 9},                            // 187
    {"ERR_TRADE_MAX_COUNT_EXCEEDED", 2, "NONE", 68, 9},                         // 188
    {"ERR_TRADE_TARGET_MAX_COUNT_EXCEEDED", 2, "NONE", 68, 9},                  // 189
    {"ERR_ALREADY_TRADING", 2, "NONE", 68, 9},                                  // 190
    {"ERR_MOUNT_INVALIDMOUNTEE", 2, "NONE", 68, 9},                             // 191
    {"ERR_MOUNT_TOOFARAWAY", 2, "NONE", 68, 9},                                 // 192
    {"ERR_MOUNT_ALREADYMOUNTED", 2, "NONE", 68, 9},                             // 193
    {"ERR_MOUNT_NOTMOUNTABLE", 2, "NONE", 68, 9},                               // 194
    {"ERR_MOUNT_NOTYOURPET", 2, "NONE", 68, 9},                                 // 195
    {"ERR_MOUNT_OTHER", 2, "NONE", 68, 9},                                      // 196
    {"ERR_MOUNT_LOOTING", 2, "NONE", 68, 9},                                    // 197
    {"ERR_MOUNT_RACECANTMOUNT", 2, "NONE", 68, 9},                              // 198
    {"ERR_MOUNT_SHAPESHIFTED", 2, "NONE", 68, 9},                               // 199
    {"ERR_DISMOUNT_NOPET", 2, "NONE", 68, 9},                                   // 200
    {"ERR_DISMOUNT_NOTMOUNTED", 2, "NONE", 68, 9},                              // 201
    {"ERR_DISMOUNT_NOTYOURPET", 2, "NONE", 68, 9},                              // 202
    {"ERR_SPELL_FAILED_TOTEMS", 2, "NONE", 68, 9},                              // 203
    {"ERR_SPELL_FAILED_REAGENTS", 2, "NONE", 68, 9},                            // 204
    {"ERR_SPELL_FAILED_EQUIPPED_ITEM", 2, "NONE", 68, 9},                       // 205
    {"ERR_SPELL_FAILED_EQUIPPED_ITEM_CLASS_S", 2, "NONE", 68, 9},               // 206
    {"ERR_SPELL_FAILED_SHAPESHIFT_FORM_S", 2, "NONE", 68, 9},                   // 207
    {"ERR_BADATTACKFACING", 2, "NONE", 68, 9},                                  // 208
    {"ERR_BADATTACKPOS", 2, "NONE", 68, 9},                                     // 209
    {"ERR_CHEST_IN_USE", 2, "NONE", 52, 9},                                     // 210
    {"ERR_USE_CANT_OPEN", 2, "NONE", 68, 9},                                    // 211
    {"ERR_USE_LOCKED", 2, "NONE", 61, 9},                                       // 212
    {"ERR_DOOR_LOCKED", 2, "NONE", 61, 9},                                      // 213
    {"ERR_BUTTON_LOCKED", 2, "NONE", 61, 9},                                    // 214
    {"ERR_USE_LOCKED_WITH_ITEM_S", 2, "NONE", 68, 9},                           // 215
    {"ERR_USE_LOCKED_WITH_SPELL_S", 2, "NONE", 68, 9},                          // 216
    {"ERR_USE_LOCKED_WITH_SPELL_KNOWN_SI", 2, "NONE", 68, 9},                   // 217
    {"ERR_USE_TOO_FAR", 2, "NONE", 57, 9},                                      // 218
    {"ERR_USE_BAD_ANGLE", 2, "NONE", 68, 9},                                    // 219
    {"ERR_USE_OBJECT_MOVING", 2, "NONE", 68, 9},                                // 220
    {"ERR_USE_SPELL_FOCUS", 1, "NONE", 68, 9},                                  // 221
    {"ERR_USE_DESTROYED", 2, "NONE", 68, 9},                                    // 222
    {"ERR_CANTATTACK_NOTSTANDING", 2, "NONE", 37, 9},                           // 223
    {"ERR_SET_LOOT_FREEFORALL", 0, "NONE", 68, 9},                              // 224
    {"ERR_SET_LOOT_ROUNDROBIN", 0, "NONE", 68, 9},                              // 225
    {"ERR_SET_LOOT_MASTER", 0, "NONE", 68, 9},                                  // 226
    {"ERR_NEW_LOOT_MASTER_S", 0, "NONE", 68, 9},                                // 227
    {"ERR_SPECIFY_MASTER_LOOTER", 2, "NONE", 68, 9},                            // 228
    {"ERR_TAME_FAILED", 2, "NONE", 68, 9},                                      // 229
    {"ERR_CHAT_WHILE_DEAD", 2, "NONE", 68, 9},                                  // 230
    {"ERR_CHAT_WRONG_FACTION", 0, "NONE", 68, 9},                               // 231
    {"ERR_NEWTAXIPATH", 1, "TaxiNodeDiscovered", 68, 9},                        // 232
    {"ERR_NO_PET", 2, "NONE", 68, 9},                                           // 233
    {"ERR_NOTYOURPET", 2, "NONE", 68, 9},                                       // 234
    {"ERR_PET_NOT_RENAMEABLE", 2, "NONE", 68, 9},                               // 235
    {"ERR_NULL_PETNAME", 2, "NONE", 68, 9},                                     // 236
    {"ERR_INVALID_PETNAME", 2, "NONE", 68, 9},                                  // 237
    {"ERR_QUEST_OBJECTIVE_COMPLETE_S", 1, "NONE", 68, 9},                       // 238
    {"ERR_QUEST_UNKNOWN_COMPLETE", 1, "NONE", 68, 9},                           // 239
    {"ERR_QUEST_ADD_KILL_SII", 1, "NONE", 68, 9},                               // 240
    {"ERR_QUEST_ADD_FOUND_SII", 1, "NONE", 68, 9},                              // 241
    {"ERR_QUEST_ADD_ITEM_SII", 1, "NONE", 68, 9},                               // 242
    {"ERR_CANNOTCREATEDIRECTORY", 2, "NONE", 68, 9},                            // 243
    {"ERR_CANNOTCREATEFILE", 2, "NONE", 68, 9},                                 // 244
    {"ERR_PLAYER_WRONG_FACTION", 2, "NONE", 68, 9},                             // 245
    {"ERR_BANKSLOT_FAILED_TOO_MANY", 2, "NONE", 68, 9},                         // 246
    {"ERR_BANKSLOT_INSUFFICIENT_FUNDS", 2, "NONE", 22, 9},                      // 247
    {"ERR_BANKSLOT_NOTBANKER", 2, "NONE", 68, 9},                               // 248
    {"ERR_FRIEND_DB_ERROR", 0, "NONE", 68, 9},                                  // 249
    {"ERR_FRIEND_LIST_FULL", 0, "NONE", 68, 9},                                 // 250
    {"ERR_FRIEND_ADDED_S", 0, "NONE", 68, 9},                                   // 251
    {"ERR_FRIEND_ONLINE_S", 0, "FRIENDJOINGAME", 68, 9},                        // 252
    {"ERR_FRIEND_OFFLINE_S", 0, "NONE", 68, 9},                                 // 253
    {"ERR_FRIEND_NOT_FOUND", 0, "NONE", 68, 9},                                 // 254
    {"ERR_FRIEND_WRONG_FACTION", 0, "NONE", 68, 9},                             // 255
    {"ERR_FRIEND_REMOVED_S", 0, "NONE", 68, 9},                                 // 256
    {"ERR_FRIEND_ERROR", 0, "NONE", 68, 9},                                     // 257
    {"ERR_FRIEND_ALREADY_S", 0, "NONE", 68, 9},                                 // 258
    {"ERR_FRIEND_SELF", 0, "NONE", 68, 9},                                      // 259
    {"ERR_IGNORE_FULL", 0, "NONE", 68, 9},                                      // 260
    {"ERR_IGNORE_SELF", 0, "NONE", 68, 9},                                      // 261
    {"ERR_IGNORE_NOT_FOUND", 0, "NONE", 68, 9},                                 // 262
    {"ERR_IGNORE_ALREADY_S", 0, "NONE", 68, 9},                                 // 263
    {"ERR_IGNORE_ADDED_S", 0, "NONE", 68, 9},                                   // 264
    {"ERR_IGNORE_REMOVED_S", 0, "NONE", 68, 9},                                 // 265
    {"ERR_ONLY_ONE_BOLT", 2, "NONE", 68, 9},                                    // 266
    {"ERR_ONLY_ONE_AMMO", 2, "NONE", 68, 9},                                    // 267
    {"ERR_SPELL_FAILED_EQUIPPED_SPECIFIC_ITEM", 2, "NONE", 68, 9},              // 268
    {"ERR_WRONG_BAG_TYPE_SUBCLASS", 2, "NONE", 28, 9},                          // 269
    {"ERR_CANT_WRAP_STACKABLE", 2, "NONE", 68, 9},                              // 270
    {"ERR_CANT_WRAP_EQUIPPED", 2, "NONE", 68, 9},                               // 271
    {"ERR_CANT_WRAP_WRAPPED", 2, "NONE", 68, 9},                                // 272
    {"ERR_CANT_WRAP_BOUND", 2, "NONE", 68, 9},                                  // 273
    {"ERR_CANT_WRAP_UNIQUE", 2, "NONE", 68, 9},                                 // 274
    {"ERR_CANT_WRAP_BAGS", 2, "NONE", 68, 9},                                   // 275
    {"ERR_OUT_OF_MANA", 2, "NONE", 15, 9},                                      // 276
    {"ERR_OUT_OF_RAGE", 2, "NONE", 63, 9},                                      // 277
    {"ERR_OUT_OF_FOCUS", 2, "NONE", 65, 9},                                     // 278
    {"ERR_OUT_OF_ENERGY", 2, "NONE", 64, 9},                                    // 279
    {"ERR_OUT_OF_HEALTH", 2, "NONE", 68, 9},                                    // 280
    {"ERR_LOOT_GONE", 2, "NONE", 68, 9},                                        // 281
    {"ERR_MOUNT_FORCEDDISMOUNT", 2, "NONE", 68, 9},                             // 282
    {"ERR_AUTOFOLLOW_TOO_FAR", 2, "NONE", 68, 9},                               // 283
    {"ERR_UNIT_NOT_FOUND", 2, "NONE", 68, 9},                                   // 284
    {"ERR_INVALID_FOLLOW_TARGET", 2, "NONE", 68, 9},                            // 285
    {"ERR_GUILDEMBLEM_SUCCESS", 2, "NONE", 68, 9},                              // 286
    {"ERR_GUILDEMBLEM_INVALID_TABARD_COLORS", 2, "NONE", 68, 9},                // 287
    {"ERR_GUILDEMBLEM_NOGUILD", 2, "NONE", 68, 9},                              // 288
    {"ERR_GUILDEMBLEM_COLORSPRESENT", 2, "NONE", 68, 9},                        // 289
    {"ERR_GUILDEMBLEM_NOTGUILDMASTER", 2, "NONE", 68, 9},                       // 290
    {"ERR_GUILDEMBLEM_NOTENOUGHMONEY", 2, "NONE", 40, 9},                       // 291
    {"ERR_GUILDEMBLEM_INVALIDVENDOR", 2, "NONE", 68, 9},                        // 292
    {"ERR_EMBLEMERROR_NOTABARDGEOSET", 2, "NONE", 68, 9},                       // 293
    {"ERR_SPELL_OUT_OF_RANGE", 2, "NONE", 46, 9},                               // 294
    {"ERR_COMMAND_NEEDS_TARGET", 0, "NONE", 68, 9},                             // 295
    {"ERR_NOAMMO_S", 2, "NONE", 1, 9},                                          // 296
    {"ERR_TOOBUSYTOFOLLOW", 2, "NONE", 68, 9},                                  // 297
    {"ERR_DUEL_REQUESTED", 0, "LEVELUP", 68, 9},                                // 298
    {"ERR_DUEL_CANCELLED", 1, "NONE", 68, 9},                                   // 299
    {"ERR_DEATHBINDALREADYBOUND", 2, "NONE", 68, 9},                            // 300
    {"ERR_DEATHBIND_SUCCESS_S", 0, "NONE", 68, 9},                              // 301
    {"ERR_NOEMOTEWHILERUNNING", 2, "NONE", 68, 9},                              // 302
    {"ERR_ZONE_EXPLORED", 1, "NONE", 68, 9},                                    // 303
    {"ERR_ZONE_EXPLORED_XP", 0, "NONE", 68, 9},                                 // 304
    {"ERR_INVALID_ITEM_TARGET", 2, "NONE", 51, 9},                              // 305
    {"ERR_IGNORING_YOU_S", 0, "NONE", 68, 9},                                   // 306
    {"ERR_FISH_NOT_HOOKED", 1, "NONE", 68, 9},                                  // 307
    {"ERR_FISH_ESCAPED", 1, "NONE", 68, 9},                                     // 308
    {"ERR_SPELL_FAILED_NOTUNSHEATHED", 1, "NONE", 68, 9},                       // 309
    {"ERR_PETITION_OFFERED_S", 0, "NONE", 68, 9},                               // 310
    {"ERR_PETITION_SIGNED", 0, "igPlayerInviteAccept", 68, 9},                  // 311
    {"ERR_PETITION_SIGNED_S", 0, "igPlayerInviteAccept", 68, 9},                // 312
    {"ERR_PETITION_DECLINED_S", 0, "igPlayerInviteDecline", 68, 9},             // 313
    {"ERR_PETITION_ALREADY_SIGNED", 2, "igPlayerInviteDecline", 68, 9},         // 314
    {"ERR_PETITION_IN_GUILD", 2, "igPlayerInviteDecline", 68, 9},               // 315
    {"ERR_PETITION_CREATOR", 2, "igPlayerInviteDecline", 68, 9},                // 316
    {"ERR_PETITION_NOT_ENOUGH_SIGNATURES", 2, "igPlayerInviteDecline", 68, 9},  // 317
    {"ERR_SPELL_UNLEARNED_S", 0, "NONE", 68, 9},                                // 318
    {"ERR_PET_SPELL_OUT_OF_RANGE", 2, "NONE", 68, 9},                           // 319
    {"ERR_PET_SPELL_NOT_BEHIND", 2, "NONE", 68, 9},                             // 320
    {"ERR_PET_SPELL_DEAD", 2, "NONE", 68, 9},                                   // 321
    {"ERR_ITEM_CANT_BE_DESTROYED", 2, "NONE", 68, 9},                           // 322
    {"ERR_TICKET_ALREADY_EXISTS", 2, "NONE", 68, 9},                            // 323
    {"ERR_TICKET_CREATE_ERROR", 2, "NONE", 68, 9},                              // 324
    {"ERR_TICKET_UPDATE_ERROR", 2, "NONE", 68, 9},                              // 325
    {"ERR_TICKET_DB_ERROR", 2, "NONE", 68, 9},                                  // 326
    {"ERR_TICKET_NO_TEXT", 2, "NONE", 68, 9},                                   // 327
    {"ERR_OBJECT_IS_BUSY", 2, "NONE", 68, 9},                                   // 328
    {"ERR_EXHAUSTION_WELLRESTED", 0, "NONE", 68, 9},                            // 329
    {"ERR_EXHAUSTION_RESTED", 0, "NONE", 68, 9},                                // 330
    {"ERR_EXHAUSTION_NORMAL", 0, "NONE", 68, 9},                                // 331
    {"ERR_EXHAUSTION_TIRED", 0, "NONE", 68, 9},                                 // 332
    {"ERR_EXHAUSTION_EXHAUSTED", 0, "NONE", 67, 9},                             // 333
    {"ERR_NO_ITEMS_WHILE_SHAPESHIFTED", 2, "NONE", 68, 9},                      // 334
    {"ERR_CANT_INTERACT_SHAPESHIFTED", 2, "NONE", 68, 9},                       // 335
    {"ERR_MAIL_QUEST_ITEM", 2, "NONE", 59, 9},                                  // 336
    {"ERR_MAIL_BOUND_ITEM", 2, "NONE", 59, 9},                                  // 337
    {"ERR_MAIL_CONJURED_ITEM", 2, "NONE", 68, 9},                               // 338
    {"ERR_MAIL_BAG", 2, "NONE", 68, 9},                                         // 339
    {"ERR_MAIL_TO_SELF", 2, "NONE", 68, 9},                                     // 340
    {"ERR_MAIL_TARGET_NOT_FOUND", 2, "NONE", 68, 9},                            // 341
    {"ERR_MAIL_DATABASE_ERROR", 2, "NONE", 68, 9},                              // 342
    {"ERR_MAIL_SENT", 1, "NONE", 68, 9},                                        // 343
    {"ERR_NOT_HAPPY_ENOUGH", 2, "NONE", 68, 9},                                 // 344
    {"ERR_USE_CANT_IMMUNE", 2, "NONE", 68, 9},                                  // 345
    {"ERR_CANT_BE_DISENCHANTED", 2, "NONE", 68, 9},                             // 346
    {"ERR_CANT_USE_DISARMED", 2, "NONE", 68, 9},                                // 347
    {"ERR_AUCTION_QUEST_ITEM", 2, "NONE", 59, 9},                               // 348
    {"ERR_AUCTION_BOUND_ITEM", 2, "NONE", 59, 9},                               // 349
    {"ERR_AUCTION_CONJURED_ITEM", 2, "NONE", 68, 9},                            // 350
    {"ERR_AUCTION_WRAPPED_ITEM", 2, "NONE", 68, 9},                             // 351
    {"ERR_AUCTION_LOOT_ITEM", 2, "NONE", 68, 9},                                // 352
    {"ERR_AUCTION_BAG", 2, "NONE", 68, 9},                                      // 353
    {"ERR_AUCTION_DATABASE_ERROR", 2, "NONE", 68, 9},                           // 354
    {"ERR_AUCTION_BID_OWN", 2, "NONE", 68, 9},                                  // 355
    {"ERR_AUCTION_BID_INCREMENT", 2, "NONE", 68, 9},                            // 356
    {"ERR_AUCTION_HIGHER_BID", 2, "NONE", 68, 9},                               // 357
    {"ERR_AUCTION_MIN_BID", 2, "NONE", 68, 9},                                  // 358
    {"ERR_AUCTION_STARTED", 1, "NONE", 68, 9},                                  // 359
    {"ERR_AUCTION_OUTBID_S", 1, "NONE", 68, 9},                                 // 360
    {"ERR_AUCTION_WON_S", 1, "NONE", 68, 9},                                    // 361
    {"ERR_AUCTION_SOLD_S", 1, "NONE", 68, 9},                                   // 362
    {"ERR_AUCTION_EXPIRED_S", 1, "NONE", 68, 9},                                // 363
    {"ERR_AUCTION_BID_PLACED", 1, "NONE", 68, 9},                               // 364
    {"ERR_LOGOUT_FAILED", 2, "NONE", 68, 9},                                    // 365
    {"ERR_QUEST_PUSH_SUCCESS_S", 0, "NONE", 68, 9},                             // 366
    {"ERR_QUEST_PUSH_INVALID_S", 0, "NONE", 68, 9},                             // 367
    {"ERR_QUEST_PUSH_ACCEPTED_S", 0, "NONE", 68, 9},                            // 368
    {"ERR_QUEST_PUSH_DECLINED_S", 0, "NONE", 68, 9},                            // 369
    {"ERR_QUEST_PUSH_TOO_FAR_S", 0, "NONE", 68, 9},                             // 370
    {"ERR_QUEST_PUSH_BUSY_S", 0, "NONE", 68, 9},                                // 371
};

// The latest message that DisplayGameError formatted. Static storage starts zeroed, so it reads as
// an empty string until the first message. It has the same size as the local buffer it is filled
// from, so a message that fits there fits here too. There is one buffer for all errors and no lock
// around it, so writing and reading belong on the same thread.
char s_lastErrorText[GERR_TEXT_SIZE];

// Plays at most one sound for a row: the speech of its voice kind or the sound it names, not both.
// The voice kind decides. A named sound is played only when the kind is GERR_VOICE_NONE, so a new
// row that should play a sound such as "LEVELUP" must carry that kind. The text, route and chat
// type of the row play no part here, so a message sounds the same wherever it is shown.
void PlayEntrySound(const GAMEERRORENTRY& entry) {
  // The kind is tested before the name, so speech wins in a row that has both, and the sound name
  // is then not even read. This branch covers the errors without speech, which either play a named
  // sound or stay silent.
  if (entry.voiceKind == GERR_VOICE_NONE) {
    // SStrCmpI returns 0 for equal strings, so the condition holds when the name differs from
    // "NONE". For "igQuestFailed" the result is not 0 and the sound is played; for "NONE" it is 0
    // and nothing happens. Silence is written in the table as this word, not as a null or empty
    // name, so it has to be compared as text. An empty name would differ from it and be passed on
    // to the sound call.
    if (SStrCmpI(entry.sound, "NONE")) GameUIPlayUISound(entry.sound);
    // Leaves even when the name was "NONE". Without it a row without speech would go on to the
    // lines below and hand GERR_VOICE_NONE to the speech call as though it were a real kind.
    return;
  }
  // The speech depends on the sex of the active player, so it needs the player object. The object
  // is fetched anew for each error and not kept, which means no pointer held here can outlive it.
  // Without an active player the speech is left out, and the named sound is not played in its
  // place. The message itself does not depend on this: DisplayGameError goes on to the text either
  // way.
  const CGPlayer_C* player = GameUIActivePlayer();
  // The kind goes through unchanged from the table. Several errors may share one: types 31 and 291
  // both carry 40 and are therefore voiced alike. To give one of them a voice of its own, change
  // the kind in its row and leave this call as it is.
  if (player) GameUIPlayErrorSpeech(player->GetSex(), entry.voiceKind);
}

}  // namespace

// One comparison covers both ends of the range, because type is unsigned: a caller's -1 arrives as
// 4294967295 and fails the test just like GERR_NUM_TYPES itself. Type 0 gives the row of
// "ERR_INV_FULL". The pointer leads into the constant table, so it stays valid for the whole run
// and must be neither freed nor written through. Callers have to test for null before they use the
// row.
const GAMEERRORENTRY* GameErrorGetEntry(uint32_t type) { return type < GERR_NUM_TYPES ? &s_gameErrors[type] : nullptr; }

// Shows one error. The arguments after type must match the placeholders of the error's text in
// number, order and type. The text is looked up only at run time, so the compiler cannot check
// them against it. The usual promotions for variable arguments apply: a float arrives as a double,
// and a char or short as an int. A std::string or another class object must be passed as its plain
// characters. An error whose text has no placeholders is called with the type alone.
void DisplayGameError(uint32_t type, ...) {
  // The lookup also checks the range, so nothing below needs to test type again. The row is
  // constant, which lets the pointer be used through the whole function, even after calls that may
  // run other code.
  const GAMEERRORENTRY* entry = GameErrorGetEntry(type);
  // An unknown number ends here without sound, message or event, and the last error text keeps its
  // former value. The variable arguments have not been touched yet, so leaving them unread is
  // fine.
  if (!entry) return;
  // The sound comes before the checks on the text. A row with an empty key, or one whose text
  // turns out empty, is therefore still heard. Moved below those checks, such errors would fall
  // silent. It also starts before any script handler runs for the message events further down.
  PlayEntrySound(*entry);
  // An empty key marks an error that has a sound but no message. It returns before the lookup, so
  // no text is searched under an empty name and the last error text is not overwritten. The key is
  // read through without a null test, so a row needs a string here, even if it is an empty one.
  if (!*entry->key) return;
  // Holds a private copy of the looked-up text. The formatter can then read a template that stays
  // the same until it is done, whatever happens meanwhile to the storage the lookup returned.
  char format[GERR_TEXT_SIZE];
  // The key is a name to search by and not the message, so the wording can change without a change
  // to the table. The copy is limited to the buffer: a text of GERR_TEXT_SIZE characters or more
  // loses its end, while the terminator is kept. The limit applies to the template here and again
  // to the finished message, which can be longer once its arguments are filled in.
  SStrCopy(format, FrameScript_GetText(entry->key, -1, 0), sizeof(format));
  // Tests the template, not the finished message. With an empty one there is nothing to format, so
  // the function ends with the sound as its only effect, and the last error text still shows the
  // message before. A template that is not empty can still give an empty message, which is why the
  // event routes below test again.
  if (!*format) return;
  // A second buffer is needed because the formatter reads format while it writes here; a shared
  // one would overwrite placeholders that have not been read yet. Being local, it also belongs to
  // this call alone, which matters if showing the message leads to another error.
  char text[GERR_TEXT_SIZE];
  va_list args;
  // Names the last fixed parameter, so reading begins with the first argument after type. Another
  // fixed parameter added behind type would have to be named here instead. The start comes after
  // all the early returns, so none of them can leave the list open. A new return must not be put
  // between this line and va_end.
  va_start(args, type);
  // The formatter gets the argument kinds for the key besides the template. The same key finds
  // both the text and the kinds, so a renamed key affects both at once and must still agree with
  // what the callers pass. The size given is that of the whole buffer. The arguments are used up
  // by this call: after it args may not be read again, and a second pass would need va_copy
  // beforehand or a new va_start.
  GameUIVFormat(text, sizeof(text), format, GameUIKeyArgumentKinds(entry->key), args);
  // Must run in the same function as va_start. The message is complete in text by now, so nothing
  // below needs the arguments, and the pointers among them are no longer used after this point.
  va_end(args);
  // The message is stored before it is sent, so code that runs during the calls below and asks for
  // the last error text gets this message and not the one before. It happens for each route, so
  // chat lines, info messages and console output replace the text as well as errors do. A message
  // that came out empty is stored too, although the event routes then send nothing.
  SStrCopy(s_lastErrorText, text, sizeof(s_lastErrorText));
  // Sends the message to exactly one place. The cases use the local text and not the shared
  // buffer: if a handler shows another error during the call, the shared buffer changes but this
  // message does not. The rows hold the route as a plain number, so a changed value of a
  // GERR_ROUTE constant would redirect existing errors unless the table changed with it.
  switch (entry->route) {
    // This is the only route that uses the chat type of the row; for the others that column has no
    // effect. Types 45 and 46 carry 22 there and the other rows carry 9. The message text and the
    // chat type are all that is passed on, and the remaining arguments are null or zero. An empty
    // message is handed over as well, since only the two event routes test for that.
    case GERR_ROUTE_CHAT: AddChatMessage(text, entry->chatType, nullptr, 0, nullptr, nullptr, nullptr); break;
    case GERR_ROUTE_INFO:
      // The test catches messages that became empty only through formatting, such as a template
      // "%s" filled with an empty string. The message goes in as an argument to "%s" and not as
      // the format itself. It may contain a percent sign from a name or from the text, as in "50%
      // done", and used as a format that would be read as a placeholder for an argument that does
      // not exist.
      if (*text) FrameScript_SignalEventArgs(EVENT_UI_INFO_MESSAGE, "%s", text);
      break;
    // Differs from the info route only in the event it raises, so scripts can show the two sorts
    // of message differently. A handler registered for one event does not see messages sent by the
    // other. An error moves between them by its route in the table alone, with no change here or
    // at its callers.
    case GERR_ROUTE_ERROR:
      // The empty test and the fixed "%s" are needed for the same reasons as in the info case. A
      // change to the arguments of one event should be made in the other too if scripts are to
      // read both alike.
      if (*text) FrameScript_SignalEventArgs(EVENT_UI_ERROR_MESSAGE, "%s", text);
      break;
    // Takes each route value that has no case of its own. A row with a new or mistyped route
    // therefore still leaves a trace in the console instead of vanishing, but the player interface
    // gets no event for it. A new route needs its own case above this one.
    default: ConsoleWrite(text, 3); break;
  }
}

// Returns the shared buffer itself and not a copy. The pointer is never null and stays valid, but
// what it points to changes with the next formatted message, so a caller that wants to keep the
// text must copy it. Reading does not clear it, and asking twice gives the same text. It may be
// older than the latest call of DisplayGameError, since an unknown number, an empty key or an
// empty template leaves it as it was. It does not tell which error or route the text came from.
const char* GameUIGetLastErrorText() { return s_lastErrorText; }
