-- Seconds the empty plate stays after a cast ends.
CASTING_BAR_HOLD_TIME = 1

function CastingBarFrame_OnLoad()
  this:RegisterEvent("SPELLCAST_START")
  this:RegisterEvent("SPELLCAST_STOP")
  this:RegisterEvent("SPELLCAST_FAILED")
  this:RegisterEvent("SPELLCAST_INTERRUPTED")
  this:RegisterEvent("SPELLCAST_DELAYED")
  this.casting = nil
  this.holdTime = 0
end

-- SPELLCAST_START: the spell's name and its cast time (ms); SPELLCAST_DELAYED: the
-- delay (ms).
function CastingBarFrame_OnEvent()
  if event == "SPELLCAST_START" then
    this.elapsed = 0
    this.duration = (arg2 or 0) / 1000
    if this.duration <= 0 then
      this.duration = 0.001
    end
    this:SetMinMaxValues(0, this.duration)
    this:SetValue(0)
    CastingBarFrameText:SetText(arg1 or "")
    this.casting = 1
    this:Show()
  elseif event == "SPELLCAST_DELAYED" then
    if this.casting then
      this.elapsed = this.elapsed - (arg1 or 0) / 1000
      if this.elapsed < 0 then
        this.elapsed = 0
      end
    end
  elseif this.casting then
    this.casting = nil
    this:SetValue(0)
    this.holdTime = CASTING_BAR_HOLD_TIME
  end
end

function CastingBarFrame_OnUpdate()
  if this.casting then
    this.elapsed = this.elapsed + arg1
    if this.elapsed > this.duration then
      this.elapsed = this.duration
    end
    this:SetValue(this.elapsed)
  elseif this.holdTime > 0 then
    this.holdTime = this.holdTime - arg1
    if this.holdTime <= 0 then
      this:Hide()
    end
  end
end
