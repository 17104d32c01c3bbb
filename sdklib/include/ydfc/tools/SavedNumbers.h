// Saved settings kept as numbers: one number per category and key, as text,
// through the host's requests 3653 (read) and 3652 (write).
#pragma once

#include <cstdint>

namespace YDFC::Tools {

// False when the setting is missing or its text is not a finite number.
bool ReadSavedNumber(const char* category, const char* key, double& out);
// The number formatted by the host (kind 1, the given second flag, 0).
void WriteSavedNumber(const char* category, const char* key, double value, uint8_t format);

}  // namespace YDFC::Tools
