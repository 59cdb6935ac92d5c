-- The interface's global strings: the texts the program shows by token (game
-- errors, spell failures, combat-log lines) and the scripts' own. A text that takes
-- arguments takes them in the order the program passes them: names (%s) and
-- numbers (%d) as each token's comment says; a text of other conversions is shown
-- as it stands.

-- General words
DAMAGE_TEXT_FONT = "Fonts\\FRIZQT__.TTF";
UNKNOWN = "Unknown";
NONE = "None";
OKAY = "Okay";
CANCEL = "Cancel";
MANA_POINTS = "Mana";
RAGE_POINTS = "Rage";
FOCUS_POINTS = "Focus";
ENERGY_POINTS = "Energy";
HAPPINESS_POINTS = "Happiness";
UNITNAME_TITLE = "%s";
MISS = "Miss";
DODGE = "Dodge";
PARRY = "Parry";
EVADE = "Evade";
IMMUNE = "Immune";
DEFLECT = "Deflect";
ABSORB = "Absorb";
BLOCK = "Block";
RESIST = "Resist";
MISS_CAPS = "MISS";
DODGE_CAPS = "DODGE";
PARRY_CAPS = "PARRY";
EVADE_CAPS = "EVADE";
IMMUNE_CAPS = "IMMUNE";
DEFLECTED_CAPS = "DEFLECT";
ABSORB_CAPS = "ABSORB";
BLOCK_CAPS = "BLOCK";
RESIST_CAPS = "RESIST";

-- Game errors
ERR_ABILITY_COOLDOWN = "Ability is not ready yet.";
ERR_ATTACK_CONFUSED = "Can't attack while confused.";
ERR_ATTACK_DEAD = "Can't attack while dead.";
ERR_ATTACK_FLEEING = "Can't attack while fleeing.";
ERR_ATTACK_PACIFIED = "Can't attack while pacified.";
ERR_ATTACK_STUNNED = "Can't attack while stunned.";
ERR_BADATTACKFACING = "You are facing the wrong way!";
ERR_BADATTACKPOS = "You are too far away!";
ERR_CANTATTACK_NOTSTANDING = "You have to be standing to attack anything!";
ERR_DEATHBINDALREADYBOUND = "You are already bound here!";
ERR_DEATHBIND_SUCCESS_S = "%s is now your home.";
ERR_DISMOUNT_NOPET = "You have no mount.";
ERR_DISMOUNT_NOTMOUNTED = "You are not mounted.";
ERR_DISMOUNT_NOTYOURPET = "That is not your mount.";
ERR_EXHAUSTION_RESTED = "You feel rested.";
ERR_FISH_ESCAPED = "Your fish got away!";
ERR_FISH_NOT_HOOKED = "No fish are hooked.";
ERR_FOOD_COOLDOWN = "You are too full to eat more now.";
ERR_GENERIC_NO_TARGET = "You have no target.";
ERR_HUNGER_SATIATED = "You are not hungry.";
ERR_INVALID_ATTACK_TARGET = "You cannot attack that target.";
ERR_INVALID_ITEM_TARGET = "That is not a valid item target.";
ERR_INVALID_PETNAME = "That name is not valid for a pet.";
ERR_ITEM_COOLDOWN = "Item is not ready yet.";
ERR_MOUNT_ALREADYMOUNTED = "You are already mounted.";
ERR_MOUNT_FORCEDDISMOUNT = "You have been dismounted.";
ERR_MOUNT_INVALIDMOUNTEE = "You can't mount that.";
ERR_MOUNT_LOOTING = "You can't mount while looting.";
ERR_MOUNT_NOTMOUNTABLE = "That is not mountable.";
ERR_MOUNT_NOTYOURPET = "That is not your pet.";
ERR_MOUNT_OTHER = "You can't mount now.";
ERR_MOUNT_RACECANTMOUNT = "Your race can't ride that.";
ERR_MOUNT_SHAPESHIFTED = "You can't mount while shapeshifted.";
ERR_MOUNT_TOOFARAWAY = "That mount is too far away.";
ERR_NEWTAXIPATH = "New flight path discovered!";
ERR_NOAMMO_S = "Ammo needed: %s";
ERR_NOT_HAPPY_ENOUGH = "Your pet is not happy enough";
ERR_NO_ATTACK_TARGET = "There is nothing to attack.";
ERR_OUT_OF_ENERGY = "Not enough energy";
ERR_OUT_OF_FOCUS = "Not enough focus";
ERR_OUT_OF_HEALTH = "Not enough health";
ERR_OUT_OF_MANA = "Not enough mana";
ERR_OUT_OF_RAGE = "Not enough rage";
ERR_PET_SPELL_DEAD = "Your pet is dead.";
ERR_PET_SPELL_NOT_BEHIND = "Your pet must be behind its target.";
ERR_PET_SPELL_OUT_OF_RANGE = "Your pet is out of range.";
ERR_PLAYER_DIED_S = "%s has died.";
ERR_POTION_COOLDOWN = "You can't do that yet.";
ERR_SKILL_GAINED_S = "You have gained the %s skill.";
ERR_SKILL_UP_SI = "Your skill in %s has increased to %d.";
ERR_SPELL_COOLDOWN = "Spell is not ready yet.";
ERR_SPELL_FAILED_EQUIPPED_ITEM = "Must have the right item equipped";
ERR_SPELL_FAILED_EQUIPPED_ITEM_CLASS_S = "Must have a %s equipped";
ERR_SPELL_FAILED_NOTUNSHEATHED = "You have to draw your weapon";
ERR_SPELL_FAILED_REAGENTS = "Missing reagent";
ERR_SPELL_FAILED_S = "%s";
ERR_SPELL_FAILED_SHAPESHIFT_FORM_S = "Must be in %s";
ERR_SPELL_FAILED_TOTEMS = "Missing totem";
ERR_SPELL_OUT_OF_RANGE = "Out of range.";
ERR_SPELL_UNLEARNED_S = "You have unlearned %s.";
ERR_TAME_FAILED = "Taming failed.";
ERR_THIRST_SATIATED = "You are not thirsty.";
ERR_ZONE_EXPLORED = "Discovered: %s";
ERR_ZONE_EXPLORED_XP = "Discovered %s: %d experience gained";

-- Game errors of targets, following, trade, loot and items
ERR_ALREADY_TRADING = "You are already trading.";
ERR_INVALID_FOLLOW_TARGET = "You can't follow that unit.";
ERR_ITEM_CANT_BE_DESTROYED = "That item cannot be destroyed.";
ERR_NEW_LOOT_MASTER_S = "%s is now the loot master.";
ERR_PLAYER_DEAD = "You can't do that when you're dead.";
ERR_SET_LOOT_FREEFORALL = "Looting changed to free for all.";
ERR_SET_LOOT_MASTER = "Looting changed to master looter.";
ERR_SET_LOOT_ROUNDROBIN = "Looting changed to round robin.";
ERR_TRADE_BAG = "You can't trade a bag that is not empty.";
ERR_TRADE_BOUND_ITEM = "You can't trade a soulbound item.";
ERR_TRADE_QUEST_ITEM = "You can't trade a quest item.";
ERR_UNIT_NOT_FOUND = "Unknown unit.";

-- Friend and ignore list changes (a name where the token ends in _S), shown in chat
ERR_FRIEND_ADDED_S = "%s added to friends.";
ERR_FRIEND_ALREADY_S = "%s is already your friend.";
ERR_FRIEND_DB_ERROR = "Database error.";
ERR_FRIEND_ERROR = "Unknown friend response from server.";
ERR_FRIEND_LIST_FULL = "Your friend list is full.";
ERR_FRIEND_NOT_FOUND = "Player not found.";
ERR_FRIEND_OFFLINE_S = "%s has gone offline.";
ERR_FRIEND_ONLINE_S = "%s has come online.";
ERR_FRIEND_REMOVED_S = "%s removed from friends.";
ERR_FRIEND_SELF = "You can't put yourself on your friend list.";
ERR_FRIEND_WRONG_FACTION = "Friends must be part of your alliance.";
ERR_IGNORE_ADDED_S = "%s is now being ignored.";
ERR_IGNORE_ALREADY_S = "%s is already being ignored.";
ERR_IGNORE_FULL = "You can't ignore any more players.";
ERR_IGNORE_NOT_FOUND = "Player not found.";
ERR_IGNORE_REMOVED_S = "%s is no longer being ignored.";
ERR_IGNORE_SELF = "You can't ignore yourself.";

-- Loot lines: the receiver (LOOT_ITEM only), then the item's colour, id, 0, suffix,
-- count, name and the colour's end.
LOOT_ITEM = "%s receives loot: %s|Hitem:%d:%d:%d|h%d [%s]|h%s.";
LOOT_ITEM_SELF = "You receive loot: %s|Hitem:%d:%d:%d|h%d [%s]|h%s.";
LOOT_ITEM_PUSHED_SELF = "You receive item: %s|Hitem:%d:%d:%d|h%d [%s]|h%s.";

-- Spell failures, by failure code (one %s where the code names a thing)
SPELL_FAILED_AFFECTING_COMBAT = "Affecting combat";
SPELL_FAILED_ALREADY_HAVE_CHARM = "Already have charm";
SPELL_FAILED_ALREADY_HAVE_SUMMON = "Already have summon";
SPELL_FAILED_ALREADY_OPEN = "Already open";
SPELL_FAILED_AURA_BOUNCED = "Aura bounced";
SPELL_FAILED_AUTOTRACK_INTERRUPTED = "Autotrack interrupted";
SPELL_FAILED_BAD_IMPLICIT_TARGETS = "No target";
SPELL_FAILED_BAD_TARGETS = "Invalid target";
SPELL_FAILED_CANT_BE_CHARMED = "Cant be charmed";
SPELL_FAILED_CANT_BE_DISENCHANTED = "Cant be disenchanted";
SPELL_FAILED_CANT_CAST_ON_TAPPED = "Cant cast on tapped";
SPELL_FAILED_CANT_STEALTH = "Cant stealth";
SPELL_FAILED_CASTER_AURASTATE = "Caster aurastate";
SPELL_FAILED_CASTER_DEAD = "You are dead";
SPELL_FAILED_CHEST_IN_USE = "Chest in use";
SPELL_FAILED_CONFUSED = "Confused";
SPELL_FAILED_DONT_REPORT = "";
SPELL_FAILED_EQUIPPED_ITEM = "Equipped item";
SPELL_FAILED_EQUIPPED_ITEM_CLASS = "Must have a %s equipped";
SPELL_FAILED_ERROR = "Error";
SPELL_FAILED_FIZZLE = "Fizzled";
SPELL_FAILED_FLEEING = "Fleeing";
SPELL_FAILED_HIGHLEVEL = "Highlevel";
SPELL_FAILED_HUNGER_SATIATED = "Hunger satiated";
SPELL_FAILED_INTERRUPTED = "Interrupted";
SPELL_FAILED_INTERRUPTED_COMBAT = "Interrupted combat";
SPELL_FAILED_ITEM_ALREADY_ENCHANTED = "Item already enchanted";
SPELL_FAILED_ITEM_GONE = "Item gone";
SPELL_FAILED_ITEM_NOT_FOUND = "Item not found";
SPELL_FAILED_ITEM_NOT_READY = "Item not ready";
SPELL_FAILED_LEVEL_REQUIREMENT = "Level requirement";
SPELL_FAILED_LINE_OF_SIGHT = "Target not in line of sight";
SPELL_FAILED_LOWLEVEL = "Lowlevel";
SPELL_FAILED_LOW_CASTLEVEL = "Low castlevel";
SPELL_FAILED_MAINHAND_EMPTY = "Mainhand empty";
SPELL_FAILED_MOVING = "Can't do that while moving";
SPELL_FAILED_NEED_AMMO = "Need ammo";
SPELL_FAILED_NEED_AMMO_POUCH = "Need ammo pouch";
SPELL_FAILED_NEED_EXOTIC_AMMO = "Requires %s";
SPELL_FAILED_NOPATH = "Nopath";
SPELL_FAILED_NOT_BEHIND = "Not behind";
SPELL_FAILED_NOT_FISHABLE = "Not fishable";
SPELL_FAILED_NOT_HERE = "Not here";
SPELL_FAILED_NOT_INFRONT = "Not infront";
SPELL_FAILED_NOT_KNOWN = "Spell not learned";
SPELL_FAILED_NOT_MOUNTED = "Not mounted";
SPELL_FAILED_NOT_READY = "Not yet recovered";
SPELL_FAILED_NOT_SHAPESHIFT = "Not shapeshift";
SPELL_FAILED_NOT_STANDING = "Not standing";
SPELL_FAILED_NOT_TRADEABLE = "Not tradeable";
SPELL_FAILED_NOT_TRADING = "Not trading";
SPELL_FAILED_NOT_UNSHEATHED = "Not unsheathed";
SPELL_FAILED_NOT_WHILE_GHOST = "Not while ghost";
SPELL_FAILED_NO_AMMO = "No ammo";
SPELL_FAILED_NO_CHARGES_REMAIN = "No charges remain";
SPELL_FAILED_NO_COMBO_POINTS = "No combo points";
SPELL_FAILED_NO_ENDURANCE = "No endurance";
SPELL_FAILED_NO_FISH = "No fish";
SPELL_FAILED_NO_ITEMS_WHILE_SHAPESHIFTED = "No items while shapeshifted";
SPELL_FAILED_NO_MOUNTS_ALLOWED = "No mounts allowed";
SPELL_FAILED_NO_PET = "No pet";
SPELL_FAILED_NO_POWER = "Not enough power";
SPELL_FAILED_ONLY_ABOVEWATER = "Only abovewater";
SPELL_FAILED_ONLY_DAYTIME = "Only daytime";
SPELL_FAILED_ONLY_INDOORS = "Only indoors";
SPELL_FAILED_ONLY_MOUNTED = "Only mounted";
SPELL_FAILED_ONLY_NIGHTTIME = "Only nighttime";
SPELL_FAILED_ONLY_OUTDOORS = "Only outdoors";
SPELL_FAILED_ONLY_SHAPESHIFT = "Must be in %s";
SPELL_FAILED_ONLY_STEALTHED = "Only stealthed";
SPELL_FAILED_ONLY_UNDERWATER = "Only underwater";
SPELL_FAILED_OUT_OF_RANGE = "Out of range";
SPELL_FAILED_PACIFIED = "Pacified";
SPELL_FAILED_REAGENTS = "Missing reagent: %s";
SPELL_FAILED_REQUIRES_SPELL_FOCUS = "Requires %s";
SPELL_FAILED_ROOTED = "Rooted";
SPELL_FAILED_SILENCED = "Silenced";
SPELL_FAILED_SPELL_IN_PROGRESS = "Another action is in progress";
SPELL_FAILED_SPELL_LEARNED = "Spell learned";
SPELL_FAILED_SPELL_UNAVAILABLE = "Spell unavailable";
SPELL_FAILED_STUNNED = "Stunned";
SPELL_FAILED_TARGETS_DEAD = "Your target is dead";
SPELL_FAILED_TARGET_AFFECTING_COMBAT = "Target affecting combat";
SPELL_FAILED_TARGET_AURASTATE = "Target aurastate";
SPELL_FAILED_TARGET_DUELING = "Target dueling";
SPELL_FAILED_TARGET_ENEMY = "Target enemy";
SPELL_FAILED_TARGET_ENRAGED = "Target enraged";
SPELL_FAILED_TARGET_FRIENDLY = "Target friendly";
SPELL_FAILED_TARGET_IN_COMBAT = "Target in combat";
SPELL_FAILED_TARGET_IS_PLAYER = "Target is player";
SPELL_FAILED_TARGET_NOT_DEAD = "Target not dead";
SPELL_FAILED_TARGET_NOT_IN_PARTY = "Target not in party";
SPELL_FAILED_TARGET_NOT_LOOTED = "Target not looted";
SPELL_FAILED_TARGET_NOT_PLAYER = "Target not player";
SPELL_FAILED_TARGET_NO_POCKETS = "Target no pockets";
SPELL_FAILED_TARGET_NO_WEAPONS = "Target no weapons";
SPELL_FAILED_TARGET_UNSKINNABLE = "Target unskinnable";
SPELL_FAILED_THIRST_SATIATED = "Thirst satiated";
SPELL_FAILED_TOO_CLOSE = "Target too close";
SPELL_FAILED_TOO_MANY_OF_ITEM = "Too many of item";
SPELL_FAILED_TOTEMS = "Requires %s";
SPELL_FAILED_TRAINING_POINTS = "Training points";
SPELL_FAILED_TRY_AGAIN = "Try again";
SPELL_FAILED_UNIT_NOT_BEHIND = "Unit not behind";
SPELL_FAILED_UNIT_NOT_INFRONT = "Unit not infront";
SPELL_FAILED_WRONG_PET_FOOD = "Wrong pet food";
SPELL_FAILED_UNKNOWN = "Unknown reason";

-- Combat-log lines. Four forms per kind: <KIND>SELFSELF (you on yourself),
-- OTHERSELF (someone on you), SELFOTHER (you on someone), OTHEROTHER.
-- Melee: attacker, victim (the form's names), damage, absorbed.
COMBATHITOTHERSELF = "%s hits you for %d.";
COMBATHITSELFOTHER = "You hit %s for %d.";
COMBATHITOTHEROTHER = "%s hits %s for %d.";
COMBATHITCRITOTHERSELF = "%s crits you for %d.";
COMBATHITCRITSELFOTHER = "You crit %s for %d.";
COMBATHITCRITOTHEROTHER = "%s crits %s for %d.";
COMBATHITABSORBOTHERSELF = "%s hits you for %d. (%d absorbed)";
COMBATHITABSORBSELFOTHER = "You hit %s for %d. (%d absorbed)";
COMBATHITABSORBOTHEROTHER = "%s hits %s for %d. (%d absorbed)";
MISSEDOTHERSELF = "%s misses you.";
MISSEDSELFOTHER = "You miss %s.";
MISSEDOTHEROTHER = "%s misses %s.";
VSEVADEOTHERSELF = "%s attacks. You evade.";
VSEVADESELFOTHER = "You attack. %s evades.";
VSEVADEOTHEROTHER = "%s attacks. %s evades.";
VSDODGEOTHERSELF = "%s attacks. You dodge.";
VSDODGESELFOTHER = "You attack. %s dodges.";
VSDODGEOTHEROTHER = "%s attacks. %s dodges.";
VSPARRYOTHERSELF = "%s attacks. You parry.";
VSPARRYSELFOTHER = "You attack. %s parries.";
VSPARRYOTHEROTHER = "%s attacks. %s parries.";
VSBLOCKOTHERSELF = "%s attacks. You block.";
VSBLOCKSELFOTHER = "You attack. %s blocks.";
VSBLOCKOTHEROTHER = "%s attacks. %s blocks.";
VSDEFLECTOTHERSELF = "%s attacks. You deflect.";
VSDEFLECTSELFOTHER = "You attack. %s deflects.";
VSDEFLECTOTHEROTHER = "%s attacks. %s deflects.";
VSIMMUNEOTHERSELF = "%s attacks but you are immune.";
VSIMMUNESELFOTHER = "You attack but %s is immune.";
VSIMMUNEOTHEROTHER = "%s attacks but %s is immune.";
VSABSORBOTHERSELF = "%s attacks. You absorb all the damage.";
VSABSORBSELFOTHER = "You attack. %s absorbs all the damage.";
VSABSORBOTHEROTHER = "%s attacks. %s absorbs all the damage.";
BLOCK_TRAILER = " (%d blocked)";
-- Spell misses: caster, spell, target (the form's names).
SPELLMISSOTHERSELF = "%s's %s was missed by you.";
SPELLMISSSELFOTHER = "Your %s was missed by %s.";
SPELLMISSOTHEROTHER = "%s's %s was missed by %s.";
SPELLRESISTOTHERSELF = "%s's %s was resisted by you.";
SPELLRESISTSELFOTHER = "Your %s was resisted by %s.";
SPELLRESISTOTHEROTHER = "%s's %s was resisted by %s.";
SPELLEVADEDOTHERSELF = "%s's %s was evaded by you.";
SPELLEVADEDSELFOTHER = "Your %s was evaded by %s.";
SPELLEVADEDOTHEROTHER = "%s's %s was evaded by %s.";
SPELLDODGEDOTHERSELF = "%s's %s was dodged by you.";
SPELLDODGEDSELFOTHER = "Your %s was dodged by %s.";
SPELLDODGEDOTHEROTHER = "%s's %s was dodged by %s.";
SPELLPARRIEDOTHERSELF = "%s's %s was parried by you.";
SPELLPARRIEDSELFOTHER = "Your %s was parried by %s.";
SPELLPARRIEDOTHEROTHER = "%s's %s was parried by %s.";
SPELLBLOCKEDOTHERSELF = "%s's %s was blocked by you.";
SPELLBLOCKEDSELFOTHER = "Your %s was blocked by %s.";
SPELLBLOCKEDOTHEROTHER = "%s's %s was blocked by %s.";
SPELLDEFLECTEDOTHERSELF = "%s's %s was deflected by you.";
SPELLDEFLECTEDSELFOTHER = "Your %s was deflected by %s.";
SPELLDEFLECTEDOTHEROTHER = "%s's %s was deflected by %s.";
SPELLIMMUNEOTHERSELF = "%s's %s fails. You are immune.";
SPELLIMMUNESELFOTHER = "Your %s failed. %s is immune.";
SPELLIMMUNEOTHEROTHER = "%s's %s fails. %s is immune.";
-- Interrupts: interrupter, victim, spell.
SPELLINTERRUPTOTHERSELF = "%s interrupts your %s.";
SPELLINTERRUPTSELFOTHER = "You interrupt %s's %s.";
SPELLINTERRUPTOTHEROTHER = "%s interrupts %s's %s.";
-- Casts on a target: caster, spell, target.
SIMPLECASTSELFSELF = "You cast %s.";
SIMPLECASTOTHERSELF = "%s casts %s on you.";
SIMPLECASTSELFOTHER = "You cast %s on %s.";
SIMPLECASTOTHEROTHER = "%s casts %s on %s.";
SIMPLEPERFORMSELFSELF = "You perform %s.";
SIMPLEPERFORMOTHERSELF = "%s performs %s on you.";
SIMPLEPERFORMSELFOTHER = "You perform %s on %s.";
SIMPLEPERFORMOTHEROTHER = "%s performs %s on %s.";
-- Spell damage: caster, spell, target, damage, absorbed.
SPELLLOGSELFSELF = "Your %s hits you for %d.";
SPELLLOGOTHERSELF = "%s's %s hits you for %d.";
SPELLLOGSELFOTHER = "Your %s hits %s for %d.";
SPELLLOGOTHEROTHER = "%s's %s hits %s for %d.";
SPELLLOGCRITSELFSELF = "Your %s crits you for %d.";
SPELLLOGCRITOTHERSELF = "%s's %s crits you for %d.";
SPELLLOGCRITSELFOTHER = "Your %s crits %s for %d.";
SPELLLOGCRITOTHEROTHER = "%s's %s crits %s for %d.";
SPELLLOGABSORBSELFSELF = "Your %s hits you for %d. (%d absorbed)";
SPELLLOGABSORBOTHERSELF = "%s's %s hits you for %d. (%d absorbed)";
SPELLLOGABSORBSELFOTHER = "Your %s hits %s for %d. (%d absorbed)";
SPELLLOGABSORBOTHEROTHER = "%s's %s hits %s for %d. (%d absorbed)";
-- Heals: caster, spell, target, amount.
HEALEDSELFSELF = "Your %s heals you for %d.";
HEALEDOTHERSELF = "%s's %s heals you for %d.";
HEALEDSELFOTHER = "Your %s heals %s for %d.";
HEALEDOTHEROTHER = "%s's %s heals %s for %d.";
-- Damage shields: owner, damage, school, damaged.
DAMAGESHIELDOTHERSELF = "%s reflects %d %s damage to you.";
DAMAGESHIELDSELFOTHER = "You reflect %d %s damage to %s.";
DAMAGESHIELDOTHEROTHER = "%s reflects %d %s damage to %s.";
-- Immunity to a spell: target, caster, spell.
IMMUNESPELLSELFSELF = "You are immune to your %s.";
IMMUNESPELLOTHERSELF = "You are immune to %s's %s.";
IMMUNESPELLSELFOTHER = "%s is immune to your %s.";
IMMUNESPELLOTHEROTHER = "%s is immune to %s's %s.";
-- One-unit lines: the unit (for OTHER), then the spell, reason, amount or power.
SPELLTERSE_SELF = "You cast %s.";
SPELLTERSE_OTHER = "%s casts %s.";
SPELLTERSEPERFORM_SELF = "You perform %s.";
SPELLTERSEPERFORM_OTHER = "%s performs %s.";
SPELLCASTSELFSTART = "You begin to cast %s.";
SPELLCASTOTHERSTART = "%s begins to cast %s.";
SPELLPERFORMSELFSTART = "You begin to perform %s.";
SPELLPERFORMOTHERSTART = "%s begins to perform %s.";
SPELLFAILCASTSELF = "You fail to cast %s: %s.";
SPELLFAILPERFORMSELF = "You fail to perform %s: %s.";
SPELLFAILCASTOTHER = "%s fails to cast %s: %s.";
SPELLFAILPERFORMOTHER = "%s fails to perform %s: %s.";
GENERICPOWERGAIN_SELF = "You gain %d %s.";
GENERICPOWERGAIN_OTHER = "%s gains %d %s.";
AURADISPELSELF = "Your %s is removed.";
AURADISPELOTHER = "%s's %s is removed.";
AURAADDEDSELFHARMFUL = "You are afflicted by %s.";
AURAADDEDOTHERHARMFUL = "%s is afflicted by %s.";
AURAADDEDSELFHELPFUL = "You gain %s.";
AURAADDEDOTHERHELPFUL = "%s gains %s.";
AURAREMOVEDSELF = "%s fades from you.";
AURAREMOVEDOTHER = "%s fades from %s.";
UNITDIESSELF = "You die.";
UNITDIESOTHER = "%s dies.";
PET_LOYALTY_GAIN = "Your pet's loyalty has increased.";
PET_LOYALTY_LOSS = "Your pet's loyalty has decreased.";
TRADESKILL_LOG_FIRSTPERSON = "You create %s.";
TRADESKILL_LOG_THIRDPERSON = "%s creates %s.";
-- Periodic ticks. Heals: target (SELFOTHER, OTHEROTHER), amount, caster (OTHER
-- casters), spell. Damage: target (SELFOTHER, OTHEROTHER), damage, school, caster
-- (OTHER casters), spell, absorbed. Power: target (OTHER), amount, power.
PERIODICAURAHEALSELFSELF = "You gain %d health from %s.";
PERIODICAURAHEALOTHERSELF = "You gain %d health from %s's %s.";
PERIODICAURAHEALSELFOTHER = "%s gains %d health from your %s.";
PERIODICAURAHEALOTHEROTHER = "%s gains %d health from %s's %s.";
PERIODICAURADAMAGEOTHERSELF = "You suffer %d %s damage from %s's %s.";
PERIODICAURADAMAGESELFOTHER = "%s suffers %d %s damage from your %s.";
PERIODICAURADAMAGEOTHEROTHER = "%s suffers %d %s damage from %s's %s.";
PERIODICAURADAMAGEABSORBEDOTHERSELF = "You suffer %d %s damage from %s's %s. (%d absorbed)";
PERIODICAURADAMAGEABSORBEDSELFOTHER = "%s suffers %d %s damage from your %s. (%d absorbed)";
PERIODICAURADAMAGEABSORBEDOTHEROTHER = "%s suffers %d %s damage from %s's %s. (%d absorbed)";
POWERGAIN_SELF = "You gain %d %s.";
POWERGAIN_OTHER = "%s gains %d %s.";
-- Item enchantments: caster (OTHER casters), enchantment, owner (OTHER owners), item.
ITEMENCHANTMENTADDSELFSELF = "You cast %s on your %s.";
ITEMENCHANTMENTADDSELFOTHER = "You cast %s on %s's %s.";
ITEMENCHANTMENTADDOTHERSELF = "%s casts %s on your %s.";
ITEMENCHANTMENTADDOTHEROTHER = "%s casts %s on %s's %s.";
ITEMENCHANTMENTREMOVESELF = "%s has faded from your %s.";
ITEMENCHANTMENTREMOVEOTHER = "%s has faded from %s's %s.";
-- Kills by the party: victim, killer. Resisted procs: resister (SELFOTHER,
-- OTHEROTHER), caster (OTHER casters), spell. Failed dispels: caster (OTHER
-- casters), target (OTHER targets), spell.
PARTYKILLOTHER = "%s is slain by %s!";
PROCRESISTSELFSELF = "You resist your %s.";
PROCRESISTOTHERSELF = "You resist %s's %s.";
PROCRESISTSELFOTHER = "%s resists your %s.";
PROCRESISTOTHEROTHER = "%s resists %s's %s.";
DISPELFAILEDOTHERSELF = "%s fails to dispel your %s.";
DISPELFAILEDSELFOTHER = "You fail to dispel %s's %s.";
DISPELFAILEDOTHEROTHER = "%s fails to dispel %s's %s.";
-- Experience: the victim's name, the amount; rested kills: name, base amount, the
-- bonus (+N), the rest state's name. The loss takes the amount as a negative number.
COMBATLOG_XPGAIN_FIRSTPERSON = "%s dies, you gain %d experience.";
COMBATLOG_XPGAIN_FIRSTPERSON_UNNAMED = "You gain %d experience.";
COMBATLOG_XPLOSS_FIRSTPERSON_UNNAMED = "Your experience changes by %d.";
COMBATLOG_XPGAIN_EXHAUSTION1 = "%s dies, you gain %d experience. (%s exp %s bonus)";
COMBATLOG_XPGAIN_EXHAUSTION2 = "%s dies, you gain %d experience. (%s exp %s bonus)";
COMBATLOG_XPGAIN_EXHAUSTION3 = "%s dies, you gain %d experience. (%s exp %s penalty)";
COMBATLOG_XPGAIN_EXHAUSTION4 = "%s dies, you gain %d experience. (%s exp %s penalty)";
COMBATLOG_XPGAIN_EXHAUSTION5 = "%s dies, you gain %d experience. (%s exp %s penalty)";
-- Environmental damage: the unit (for OTHER), the damage.
VSENVIRONMENTALDAMAGE_FATIGUE_SELF = "You are exhausted and lose %d health.";
VSENVIRONMENTALDAMAGE_FATIGUE_OTHER = "%s is exhausted and loses %d health.";
VSENVIRONMENTALDAMAGE_DROWNING_SELF = "You are drowning and lose %d health.";
VSENVIRONMENTALDAMAGE_DROWNING_OTHER = "%s is drowning and loses %d health.";
VSENVIRONMENTALDAMAGE_FALLING_SELF = "You fall and lose %d health.";
VSENVIRONMENTALDAMAGE_FALLING_OTHER = "%s falls and loses %d health.";
VSENVIRONMENTALDAMAGE_LAVA_SELF = "You lose %d health for swimming in lava.";
VSENVIRONMENTALDAMAGE_LAVA_OTHER = "%s loses %d health for swimming in lava.";
VSENVIRONMENTALDAMAGE_SLIME_SELF = "You lose %d health for swimming in slime.";
VSENVIRONMENTALDAMAGE_SLIME_OTHER = "%s loses %d health for swimming in slime.";
VSENVIRONMENTALDAMAGE_FIRE_SELF = "You suffer %d points of fire damage.";
VSENVIRONMENTALDAMAGE_FIRE_OTHER = "%s suffers %d points of fire damage.";
COMBATLOGENABLED = "Combat being logged to Logs\\PlayerCombatLog.txt";
COMBATLOGDISABLED = "Combat logging disabled";

-- The kill's experience and the sample spell's burn: the victim, the amount; the
-- rested lines add the base amount, the bonus ("+15") and the rest state's name.
COMBATLOG_XPGAIN_FIRSTPERSON = "%s dies, you gain %d experience.";
COMBATLOG_XPGAIN_FIRSTPERSON_UNNAMED = "You gain %d experience.";
COMBATLOG_XPGAIN_EXHAUSTION1 = "%s dies, you gain %d experience. (%s exp %s bonus)";
COMBATLOG_XPGAIN_EXHAUSTION2 = "%s dies, you gain %d experience. (%s exp %s bonus)";
COMBATLOG_XPGAIN_EXHAUSTION3 = "%s dies, you gain %d experience. (%s exp %s penalty)";
COMBATLOG_XPGAIN_EXHAUSTION4 = "%s dies, you gain %d experience. (%s exp %s penalty)";
COMBATLOG_XPGAIN_EXHAUSTION5 = "%s dies, you gain %d experience. (%s exp %s penalty)";
PERIODICAURADAMAGESELFOTHER = "%s suffers %d %s damage from your %s.";

-- Money, loot and vendors: the coin names, the loot and vendor errors, the money
-- notices (the money's text; the looter, the total and the share).
GOLD = "Gold";
SILVER = "Silver";
COPPER = "Copper";
ERR_LOOT_TOO_FAR = "You are too far away to loot that!";
ERR_LOOT_BAD_FACING = "You must be facing the corpse to loot it.";
ERR_LOOT_LOCKED = "Someone is already looting that corpse.";
ERR_LOOT_DIDNT_KILL = "You don't have permission to loot that corpse.";
ERR_LOOT_NOTSTANDING = "You need to be standing up to loot something!";
ERR_LOOT_STUNNED = "You can't loot anything while stunned!";
ERR_LOOT_NO_UI = "You can't loot right now.";
LOOT_MONEY_SPLIT = "Your share of the loot is %s.";
SPLIT_MONEY_SPLIT_SELF = "You loot %s.";
SPLIT_MONEY_SPLIT = "%s looted %s; your share is %s.";
ERR_ITEM_NOT_FOUND = "Item not found.";
ERR_VENDOR_SOLD_OUT = "That item is currently sold out.";
ERR_NOT_ENOUGH_MONEY = "You don't have enough money.";
ERR_VENDOR_HATES_YOU = "That merchant doesn't like you.";
ERR_VENDOR_TOO_FAR = "You are too far away.";
ERR_ITEM_MAX_COUNT = "You can't carry any more of those items.";
ERR_VENDOR_NOT_INTERESTED = "The merchant doesn't want that item.";
ERR_NOT_OWNER = "You don't own that item.";
ERR_DESTROY_NONEMPTY_BAG = "You can only do that with empty bags.";

-- Key binding names (Bindings.xml)
BINDING_HEADER_TARGETING = "Targeting";
BINDING_NAME_TARGETNEARESTENEMY = "Target Nearest Enemy";
BINDING_NAME_ATTACKTARGET = "Attack Target";
BINDING_HEADER_ACTIONBAR = "Action Bar";
BINDING_NAME_ACTIONBUTTON1 = "Action Button 1";
BINDING_NAME_STOPCASTING = "Stop Casting";
BINDING_NAME_TARGETMERCHANT = "Target the Merchant";

-- Macros and the chat log
MACROS = "Macros";
MACRO_USAGE = "Usage: /macro <name> <text>";
CHAT_SAY_GET = "%s says: ";
CHAT_PARTY_GET = "[Party] %s: ";
CHAT_GUILD_GET = "[Guild] %s: ";
CHAT_OFFICER_GET = "[Officer] %s: ";
CHAT_YELL_GET = "%s yells: ";
CHAT_WHISPER_GET = "%s whispers: ";
CHAT_WHISPER_INFORM_GET = "To %s: ";
CHAT_EMOTE_GET = "%s ";
CHAT_TEXT_EMOTE_GET = "";
CHAT_SYSTEM_GET = "";
