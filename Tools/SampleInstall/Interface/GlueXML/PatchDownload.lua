-- The patch screen: the program shows it when the login server offers an update,
-- reports the download's progress and says when the file is in.

GLUE_SCREENS.patchdownload = "PatchDownload"

function PatchDownload_OnLoad()
  this:RegisterEvent("PATCH_UPDATE_PROGRESS")
  this:RegisterEvent("PATCH_DOWNLOADED")
end

function PatchDownload_OnShow()
  PatchDownloadBar:SetValue(PatchDownloadProgress())
  PatchDownloadApplyButton:Disable()
end

function PatchDownload_OnEvent()
  if event == "PATCH_UPDATE_PROGRESS" then
    PatchDownloadBar:SetValue(PatchDownloadProgress())
  elseif event == "PATCH_DOWNLOADED" then
    PatchDownloadBar:SetValue(1)
    PatchDownloadApplyButton:Enable()
  end
end

function PatchDownload_Apply()
  PatchDownloadApplyButton:Disable()
  PatchDownloadApply()
end

function PatchDownload_Cancel()
  PatchDownloadCancel()
end

function PatchDownload_OnKeyDown()
  if arg1 == "ESCAPE" then
    PatchDownload_Cancel()
  end
end
