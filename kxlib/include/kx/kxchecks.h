// Checks that refuse an action and tell the user why.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

// A file (folder = false) or folder found in the application's (kind 1) or a
// workgroup's (kind 2) folder cannot be changed by the user: shows error 1,
// 2 (variant), 12 or 13 (folder) of string file 14560 with the name and the
// location's label and answers false. Any other kind answers true.
bool kx_report_file_problem(bool folder, int32_t kind, const TXString& name, bool variant);
// The six entry points with the two yes/no arguments fixed: the first set
// (second set false) with the variant given, without it and with it; and the
// second set the same.
bool kx_report_file_problem_first(int32_t kind, const TXString& name, bool variant);
bool kx_report_file_problem_first_plain(int32_t kind, const TXString& name);
bool kx_report_file_problem_first_variant(int32_t kind, const TXString& name);
bool kx_report_file_problem_second(int32_t kind, const TXString& name, bool variant);
bool kx_report_file_problem_second_plain(int32_t kind, const TXString& name);
bool kx_report_file_problem_second_variant(int32_t kind, const TXString& name);

// ---- the solid flag, detail levels and new resource names ----
// Object kinds that carry the solid flag (object variable 702).
bool kx_has_solid_flag_kind(KDObjectHandle object);
// The object's flag; for a null object the module-wide default the
// geometry builder reads.
bool kx_get_solid_flag(KDObjectHandle object);
// The flag on the object and its members; a null object switches the
// module-wide default on, whatever the value.
void kx_set_solid_flag(KDObjectHandle object, bool value);
void kx_mark_object_9751(KDObjectHandle object);
int32_t kx_count_resources_96();
// The text that explains the detail levels' thresholds (2 or 3 levels).
void kx_get_detail_level_text(TXString& out, int16_t levels);
// The name of detail level 1 (low), 2 (medium) or 3 (high).
void kx_detail_level_name(TXString& out, int32_t level);
// Empty (14), 64 characters or more (15) or taken (17): errors of 14502.
void kx_check_new_resource_name(kxerror& error, const TXString& name);
// The host's check of a new name; a refusal is shown (error 17 of 14560 for
// an empty name, 19 with the name otherwise). Answers the host's verdict.
bool kx_check_name(const TXString& name);
