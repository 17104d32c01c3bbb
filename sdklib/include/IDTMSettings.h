// The settings of one site-model object {361A3F29-E180-4DDE-9544-D84C96086B1A},
// handed out by the site-model service (`IDTMSupport::GetObjectInterface`):
// five blocks the host reads and writes whole. Each block starts with its
// byte size as a 32-bit number, which the caller sets; the rest is the
// host's. A block whose size is not the one the host expects is refused
// (answer 1) and nothing is read or written.
//
// The surface settings (the second block) name the surface a model shows
// in its 32-bit field at byte 4 (1 existing, 2 proposed, 3 both) and the
// surface objects are fitted to in the field at byte 28 (2 proposed, any
// other value existing).
#pragma once

#include <cstddef>
#include <cstdint>

#include "IYDUnknown.h"

inline constexpr size_t kDTMSettingsBlockCount = 5;
inline constexpr int32_t kDTMSettingsBlockSizes[kDTMSettingsBlockCount] = {80, 80, 1248, 128, 8};

// Slots after IYDUnknown: the read and the write of each block in turn.
class YD_EXPORT_TYPE IDTMSettings : public IYDUnknown {
 public:
  virtual int32_t GetSiteSettings(void* block) = 0;
  virtual int32_t SetSiteSettings(const void* block) = 0;
  virtual int32_t GetSurfaceSettings(void* block) = 0;
  virtual int32_t SetSurfaceSettings(const void* block) = 0;
  virtual int32_t GetDisplaySettings(void* block) = 0;
  virtual int32_t SetDisplaySettings(const void* block) = 0;
  virtual int32_t GetContourSettings(void* block) = 0;
  virtual int32_t SetContourSettings(const void* block) = 0;
  virtual int32_t GetExtraSettings(void* block) = 0;
  virtual int32_t SetExtraSettings(const void* block) = 0;
};
