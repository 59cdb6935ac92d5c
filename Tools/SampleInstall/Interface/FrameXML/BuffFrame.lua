-- The buffs: each button shows the buff index GetPlayerBuff gives for its id
-- (helpful and harmful auras), its icon and its whole seconds left.

BUFF_BUTTONS = 16
BUFF_FILTER = "HELPFUL|HARMFUL"
BUFF_REFRESH = 0.2

function BuffFrame_OnLoad()
  this:RegisterEvent("PLAYER_AURAS_CHANGED")
  this.sinceRefresh = 0
end

function BuffFrame_Update()
  for id = 1, BUFF_BUTTONS do
    local button = getglobal("BuffButton" .. id)
    local buffIndex, untilCancelled = GetPlayerBuff(id - 1, BUFF_FILTER)
    button.buffIndex = buffIndex
    button.untilCancelled = untilCancelled
    if buffIndex >= 0 then
      getglobal("BuffButton" .. id .. "Icon"):SetTexture(GetPlayerBuffTexture(buffIndex))
      BuffButton_UpdateDuration(button, id)
      button:Show()
    else
      button:Hide()
    end
  end
end

function BuffButton_UpdateDuration(button, id)
  local text = ""
  if button.untilCancelled == 0 then
    local left = GetPlayerBuffTimeLeft(button.buffIndex)
    if left and left > 0 then
      text = math.floor(left) .. " s"
    end
  end
  getglobal("BuffButton" .. id .. "Duration"):SetText(text)
end

function BuffFrame_OnUpdate()
  this.sinceRefresh = this.sinceRefresh + arg1
  if this.sinceRefresh < BUFF_REFRESH then
    return
  end
  this.sinceRefresh = 0
  for id = 1, BUFF_BUTTONS do
    local button = getglobal("BuffButton" .. id)
    if button.buffIndex and button.buffIndex >= 0 then
      BuffButton_UpdateDuration(button, id)
    end
  end
end

function BuffButton_OnClick()
  if this.buffIndex and this.buffIndex >= 0 then
    CancelPlayerBuff(this.buffIndex)
  end
end
