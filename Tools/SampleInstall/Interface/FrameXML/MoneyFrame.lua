-- An amount of copper as its coins from gold down, skipping the empty ones.

function MoneyFrame_Text(copper)
  copper = copper or 0
  local gold = math.floor(copper / 10000)
  local silver = math.floor((copper - gold * 10000) / 100)
  local rest = copper - gold * 10000 - silver * 100
  local text = ""
  if gold > 0 then
    text = gold .. " " .. GOLD
  end
  if silver > 0 then
    text = text .. (text ~= "" and " " or "") .. silver .. " " .. SILVER
  end
  if rest > 0 or text == "" then
    text = text .. (text ~= "" and " " or "") .. rest .. " " .. COPPER
  end
  return text
end

function MoneyFrame_OnLoad()
  this:RegisterEvent("PLAYER_MONEY")
  this:RegisterEvent("PLAYER_ENTERING_WORLD")
end
