-- The panels over the world: their open order (Escape closes the last opened
-- first), their header with its title and close button, and one rule for where a
-- panel opens. A panel opens where its layout puts it when that overlaps no open
-- panel; otherwise at its own height in the first free one of the left, centre and
-- right places; when none is free the oldest open panel closes to make room. At
-- any place a panel keeps clear of the unit frames at the top left and of the
-- minimap at the top right (it moves down below them) and of the open bags in
-- their corner (it moves up above them). The bags keep their corner unless a panel
-- opened before them covers it: then they move left of that panel.

-- A unit under the pointer in the world (the world frame announces it only while no
-- frame is under the pointer): its tooltip at the default place, as a game object's.
function UIParent_OnEvent()
  if event == "UPDATE_MOUSEOVER_UNIT" then
    GameTooltip:SetOwner(UIParent, "ANCHOR_NONE")
    GameTooltip:SetPoint("BOTTOMRIGHT", "UIParent", "BOTTOMRIGHT", -16, 96)
    GameTooltip:SetUnit("mouseover")
  end
end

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

-- Each panel's header title.
UI_PANEL_TITLES = {
  LootFrame = "Loot", MerchantFrame = "Merchant", GossipFrame = "Conversation", QuestFrame = "Quest",
  QuestLogFrame = "Quest Log", SpellBookFrame = "Spellbook", WorldMapFrame = "World Map", TaxiFrame = "Flight Paths",
  CharacterFrame = "Character", ReputationFrame = "Reputation", ContainerFrame1 = "Backpack", ContainerFrame2 = "Bag",
  BankFrame = "Bank", TradeFrame = "Trade", MailFrame = "Mailbox", AuctionFrame = "Auction House",
  ItemTextFrame = "Reading", ClassTrainerFrame = "Trainer", TradeSkillFrame = "Trade Skill", CraftFrame = "Craft",
  SkillFrame = "Skills", TalentFrame = "Talents", PetStableFrame = "Stable", GuildFrame = "Guild",
  GuildRegistrarFrame = "Guild Registrar", PetitionFrame = "Petition", TabardFrame = "Tabard",
  BattlefieldFrame = "Battlegrounds", MacroFrame = MACROS,
}

-- Panels that keep the place their layout gives them.
UI_PANEL_FIXED = {ContainerFrame1 = 1, ContainerFrame2 = 1}

UI_PANEL_MARGIN = 16
UI_PANEL_HEADER = 20 -- the header's strip over a panel's top edge
UI_PANEL_GAP = 4

-- What a panel moves down below when it would cover it (those shown), from the top
-- down, each with how far its pieces reach below it (the player's portrait hangs
-- under its frame, the zoom buttons under the minimap).
UI_PANEL_TOP_FRAMES = {{"PlayerFrame", 68}, {"PetFrame", 0}, {"PartyMemberFrame1", 0}, {"Minimap", 22}}
-- The bags' column, right to left, and its distance from the screen's bottom right.
UI_PANEL_BAGS = {"ContainerFrame1", "ContainerFrame2"}
UI_PANEL_BAGS_RIGHT = 16
UI_PANEL_BAGS_BOTTOM = 24
UI_PANEL_BAGS_GAP = 8

-- The shown panels in the order they opened.
local opened = {}
-- Each placed panel's own place (left and top edge) before the rule moved it.
local homes = {}
local hooked = {}

local function Find(name)
  for i, other in ipairs(opened) do
    if other == name then
      return i
    end
  end
  return nil
end

local function IsPanel(name)
  for _, other in ipairs(UI_PANEL_FRAMES) do
    if other == name then
      return 1
    end
  end
  return nil
end

-- The screen rectangle a panel takes with its header (left, right, bottom, top).
local function Extent(frame)
  local left, right, bottom, top = frame:GetLeft(), frame:GetRight(), frame:GetBottom(), frame:GetTop()
  if not (left and right and bottom and top) then
    return nil
  end
  if getglobal(frame:GetName() .. "Header") then
    top = top + UI_PANEL_HEADER
  end
  return left, right, bottom, top
end

local function Overlaps(name, left, right, bottom, top)
  for _, other in ipairs(opened) do
    local frame = getglobal(other)
    if other ~= name and not UI_PANEL_FIXED[other] and frame:IsVisible() then
      local l, r, b, t = Extent(frame)
      if l and left < r + UI_PANEL_GAP and l < right + UI_PANEL_GAP and bottom < t + UI_PANEL_GAP
          and b < top + UI_PANEL_GAP then
        return 1
      end
    end
  end
  return nil
end

local function Crosses(l, r, b, t, left, right, bottom, top)
  return left < r + UI_PANEL_GAP and l < right + UI_PANEL_GAP and bottom < t + UI_PANEL_GAP
      and b < top + UI_PANEL_GAP
end

-- The shown frames of a list of names or of {name, depth below}, as rectangles
-- (left, right, bottom, top) with their headers.
local function Shown(entries)
  local rects = {}
  for _, entry in ipairs(entries) do
    local name, below = entry, 0
    if type(entry) == "table" then
      name, below = entry[1], entry[2]
    end
    local frame = getglobal(name)
    if frame and frame:IsVisible() then
      local l, r, b, t = Extent(frame)
      if l then
        table.insert(rects, {l, r, b - below, t})
      end
    end
  end
  return rects
end

-- The top a panel of this width, height and header takes at a left edge: its own,
-- lowered below the unit frames and the minimap it would cover, raised above the
-- open bags.
local function ClearTop(left, width, height, header, top)
  for _, u in ipairs(Shown(UI_PANEL_TOP_FRAMES)) do
    if Crosses(u[1], u[2], u[3], u[4], left, left + width, top - height, top + header) then
      top = u[3] - UI_PANEL_GAP - header
    end
  end
  for _, bag in ipairs(Shown(UI_PANEL_BAGS)) do
    if Crosses(bag[1], bag[2], bag[3], bag[4], left, left + width, top - height, top + header) then
      top = bag[4] + UI_PANEL_GAP + height
    end
  end
  return top
end

local function MoveTo(frame, left, top)
  frame:ClearAllPoints()
  frame:SetPoint("TOPLEFT", "UIParent", "BOTTOMLEFT", left - UIParent:GetLeft(), top - UIParent:GetBottom())
end

-- Puts a panel that is about to show where the rule says, closing the oldest open
-- panel when no place is free.
function UIPanel_Place(name)
  local frame = getglobal(name)
  if not frame or UI_PANEL_FIXED[name] then
    return
  end
  UIPanels_Update()
  if not homes[name] then
    local left, top = frame:GetLeft(), frame:GetTop()
    if not (left and top) then
      return
    end
    homes[name] = {left = left, top = top}
  end
  local home = homes[name]
  local width, height = frame:GetWidth(), frame:GetHeight()
  local screenLeft, screenRight = UIParent:GetLeft(), UIParent:GetRight()
  local header = getglobal(name .. "Header") and UI_PANEL_HEADER or 0
  local places = {
    home.left,
    screenLeft + UI_PANEL_MARGIN,
    (screenLeft + screenRight - width) / 2,
    screenRight - UI_PANEL_MARGIN - width,
  }
  while 1 do
    for _, left in ipairs(places) do
      local top = ClearTop(left, width, height, header, home.top)
      if not Overlaps(name, left, left + width, top - height, top + header) then
        MoveTo(frame, left, top)
        return
      end
    end
    local oldest
    for _, other in ipairs(opened) do
      if other ~= name and not UI_PANEL_FIXED[other] then
        oldest = other
        break
      end
    end
    if not oldest then
      MoveTo(frame, home.left, ClearTop(home.left, width, height, header, home.top))
      return
    end
    getglobal(oldest):Hide()
    UIPanels_Update()
  end
end

-- The bags' column at its corner, or left of the open panels that cover it.
local function PlaceBags()
  local backpack = getglobal(UI_PANEL_BAGS[1])
  if not backpack or not backpack:IsVisible() then
    return
  end
  local width = 0
  for i, bag in ipairs(UI_PANEL_BAGS) do
    local frame = getglobal(bag)
    if frame:IsVisible() then
      width = width + frame:GetWidth() + (i > 1 and UI_PANEL_BAGS_GAP or 0)
    end
  end
  local bottom = UIParent:GetBottom() + UI_PANEL_BAGS_BOTTOM
  local top = bottom + backpack:GetHeight() + UI_PANEL_HEADER
  local right = UIParent:GetRight() - UI_PANEL_BAGS_RIGHT
  -- Each move passes one panel at least: as many rounds as panels are open.
  for _ = 0, table.getn(opened) do
    local moved
    for _, other in ipairs(opened) do
      local frame = getglobal(other)
      if not UI_PANEL_FIXED[other] and frame:IsVisible() then
        local l, r, b, t = Extent(frame)
        if l and l - UI_PANEL_GAP < right and Crosses(l, r, b, t, right - width, right, bottom, top) then
          right = l - UI_PANEL_GAP
          moved = 1
        end
      end
    end
    if not moved then
      break
    end
  end
  backpack:ClearAllPoints()
  backpack:SetPoint("BOTTOMRIGHT", "UIParent", "BOTTOMLEFT", right - UIParent:GetLeft(), UI_PANEL_BAGS_BOTTOM)
end

-- A panel's Show places it first (every opening path of the scripts goes through it).
local function Hook(name)
  local frame = getglobal(name)
  if hooked[name] or not frame then
    return
  end
  hooked[name] = 1
  local show = frame.Show
  frame.Show = function(self)
    local opening = not self:IsShown()
    if opening then
      UIPanel_Place(name)
    end
    show(self)
    UIPanels_Update()
    if opening and UI_PANEL_FIXED[name] then
      PlaceBags()
    end
  end
end

-- Notes the panels that opened or closed since the last look; a panel shown some
-- other way is placed when first seen.
function UIPanels_Update()
  for _, name in ipairs(UI_PANEL_FRAMES) do
    Hook(name)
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

function HideUIPanel(frame)
  if frame then
    frame:Hide()
    UIPanels_Update()
  end
end

function UIPanelHeader_OnLoad()
  local panel = this:GetParent()
  getglobal(this:GetName() .. "Text"):SetText(UI_PANEL_TITLES[panel:GetName()] or "")
end

-- The close button closes the panel it sits on (the nearest enclosing panel).
function UIPanelCloseButton_OnClick()
  local frame = this:GetParent()
  while frame and not IsPanel(frame:GetName()) do
    frame = frame:GetParent()
  end
  HideUIPanel(frame)
end
