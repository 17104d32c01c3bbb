// Checks that refuse an action and tell the user why.
#pragma once

#include <cstdint>

#include "TXString.h"

// A file (folder = false) or folder found in the application's (kind 1) or a
// workgroup's (kind 2) folder cannot be changed by the user: shows error 1,
// 2 (variant), 12 or 13 (folder) of string file 14560 with the name and the
// location's label and answers false. Any other kind answers true.
bool kx_report_file_problem(bool folder, int32_t kind, const TXString& name, bool variant);
