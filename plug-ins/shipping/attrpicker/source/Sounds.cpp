// The click sounds: "WAVE" resources of this library, found through the
// library's own module handle and handed to the host's player.
#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "SoundClips.h"
#include "Win32Resources.h"

namespace Attrpicker {

void PlayToolSound(uint16_t resourceId) {
  RegisterSoundClips();
  HMODULE module = GetModuleHandleW(u"attrpicker.so");
  if (!module) return;
  HRSRC found = FindResourceExW(module, u"WAVE", MAKEINTRESOURCEW(resourceId), LANG_NEUTRAL);
  if (!found) return;
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return;
  // The host routine that plays a loaded sound resource (JD_PlaySoundResource).
  if (LockResource(loaded)) JD_PlaySound(gHostCallBack, loaded, false, false);
  FreeResource(loaded);
}

}  // namespace Attrpicker
