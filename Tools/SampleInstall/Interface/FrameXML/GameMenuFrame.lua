-- Escape and the game menu: Escape stops a cast or a spell's aiming first, then
-- closes the open panels one at a time, the last opened first; with none open it
-- shows the game menu (Log Out, Exit Game, Return to Game), and hides it again.
-- The logout's wait shows its own box with a Cancel.

-- The panels Escape closes. Others may add theirs.
UI_PANEL_FRAMES = UI_PANEL_FRAMES or {}
for _, name in ipairs({
  "LootFrame", "MerchantFrame", "GossipFrame", "QuestFrame", "QuestLogFrame", "SpellBookFrame", "WorldMapFrame",
  "TaxiFrame", "CharacterFrame", "ReputationFrame", "ContainerFrame1", "ContainerFrame2", "BankFrame", "TradeFrame",
  "MailFrame", "AuctionFrame", "ItemTextFrame", "ClassTrainerFrame", "TradeSkillFrame", "CraftFrame", "SkillFrame",
  "TalentFrame", "PetStableFrame", "GuildFrame", "GuildRegistrarFrame", "PetitionFrame", "TabardFrame",
  "BattlefieldFrame", "MacroFrame",
}) do
  table.insert(UI_PANEL_FRAMES, name)
end

-- The shown panels in the order they opened.
local opened = {}

local function Find(name)
  for i, other in ipairs(opened) do
    if other == name then
      return i
    end
  end
  return nil
end

-- Notes the panels that opened or closed since the last look.
function UIPanels_Update()
  for _, name in ipairs(UI_PANEL_FRAMES) do
    local frame = getglobal(name)
    local at = Find(name)
    if frame and frame:IsVisible() then
      if not at then
        table.insert(opened, name)
      end
    elseif at then
      table.remove(opened, at)
    end
  end
end

-- Hides the panel opened last; nil when none is open.
function CloseTopPanel()
  UIPanels_Update()
  local name = opened[table.getn(opened)]
  if not name then
    return nil
  end
  getglobal(name):Hide()
  UIPanels_Update()
  return 1
end

function ToggleGameMenu()
  if SpellStopTargeting() or SpellStopCasting() then
    return
  end
  if GameMenuFrame:IsVisible() then
    GameMenuFrame:Hide()
  elseif LogoutFrame:IsVisible() then
    LogoutFrame_Cancel()
  elseif not CloseTopPanel() then
    GameMenuFrame:Show()
  end
end

function LogoutFrame_OnEvent()
  if event == "PLAYER_CAMPING" then
    LogoutFrameText:SetText(LOGGING_OUT)
  else
    LogoutFrameText:SetText(QUITTING)
  end
  LogoutFrame:Show()
end

function LogoutFrame_Cancel()
  CancelLogout()
  LogoutFrame:Hide()
end
