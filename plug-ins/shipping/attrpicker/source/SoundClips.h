// The twenty click clips (ids 1004-1023), made at build time and embedded
// in the library; registered as this module's resources on first use.
#pragma once

namespace Attrpicker {
void RegisterSoundClips();
}
