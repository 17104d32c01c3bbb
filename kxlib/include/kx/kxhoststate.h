// Host state for KX code: the host's language (found once, asked again while
// unknown), the resource-import bracket and imports from resource lists,
// replacement fills by kind, tool help texts by the number of points a tool
// has, class look-ups, the plug-in's version text and small code tables.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

class kx_file_path;

struct CallBackBlock;

// 1 "ENG", 2 "DEU", 3 "FRA", 4 "SPA", 5 "ITA", 6 "NLD", 7 "JPN", 8 "POR",
// 9 "NOR", 10 "ZHO", 11 "POL"; -1 for another code.
int32_t kx_detect_language();
int32_t kx_get_language();
// The next use asks the host again.
void kx_forget_language();
bool kx_is_japanese();
bool kx_is_chinese();
bool kx_is_japanese_or_chinese();
// The code of the table, or "Unknown language <n>".
void kx_get_language_code(int32_t language, TXString& out);
bool kx_is_ansi_western();

// Request 2022 around resource imports.
bool kx_begin_resource_import();
void kx_end_resource_import(bool flag);
// Modes 0 to 2 import under the name-conflict rule with the name; any other
// mode imports plainly.
KDObjectHandle kx_import_resource_from_list(int32_t list, int32_t index, int32_t mode, const TXString& name);
// A host list of a library folder holds the document's resources, an entry
// "-" that names no resource, then the library's: the 1-based index of the
// library's first entry (count + 1 when the library adds none), or 1 for a
// list without that "-" (the document's alone).
int32_t kx_first_library_entry(int32_t list, int32_t count);
// Hands the object, the host identifier of the file and the flag to the
// host's import from a file and answers its result; false when the file
// does not exist, has no host identifier or no object is given.
bool kx_import_resource_file(KDObjectHandle object, const kx_file_path& path, bool flag);
// Exports the resource through the host into the file at the path (a
// folder: the host's library file of the resource there); flag: an entry
// of the same name is replaced. False when the path does not exist, no
// resource is given or the export fails.
bool kx_export_resource_to_file(CallBackBlock* cb, KDObjectHandle resource, const kx_file_path& path, bool flag);
// The replacement resource of the kind from folder 14, under the name.
KDObjectHandle kx_import_hatch(const TXString& name);
KDObjectHandle kx_import_image_fill(const TXString& name);
KDObjectHandle kx_import_gradient(const TXString& name);
KDObjectHandle kx_import_tile(const TXString& name);
KDObjectHandle kx_import_resource_97(const TXString& name);

// The first index 1..60 of the plug-in's indexed list whose entry equals the
// text; the default when none does.
int16_t kx_find_resource_string(int16_t list, const TXString& text, int16_t fallback);
int16_t kx_fill_kind_to_style(int16_t kind);
void kx_get_code_list(int16_t capacity, int16_t* codes, int16_t& count);
void kx_get_full_code_list(int16_t capacity, int16_t* codes, int16_t& count);

// Preference 164 off; preference 173 (true without a host, false when
// unreadable) and its negation (false without a host, true when unreadable).
bool kx_preference_164_off();
bool kx_preference_173();
bool kx_preference_173_off();
// Preferences 6702 (x) and 6703 (y) when both are set (answers false);
// otherwise the host's reference point and its answer.
bool kx_get_reference_point(WorldPt& point);
WorldPt kx_get_reference_point();
// The document's identifier (request 5582); a missing one is made as a new
// braced UUID text and written, the answer being that write's. False when
// one existed.
bool kx_get_document_id(TXString& out);
bool kx_document_id_differs(const TXString& id);

bool kx_is_class_index_valid(int32_t index);
void kx_get_preset_class_name(TXString& out);
// The same of the host's second preset class.
void kx_get_preset_class_name_b(TXString& out);
void kx_set_active_layer_if_other(KDObjectHandle layer);

// Tool help: the mode text and a description chosen by the tool's point
// count, each entry + 1 of its indexed list (read when the code is above 0)
// or of its string file (read when the name is not empty).
void kx_set_tool_help(int16_t modeList, int16_t firstList, int16_t laterList, int16_t entry);
void kx_set_tool_help_3(int16_t modeList, int16_t list0, int16_t list1, int16_t list2, int16_t entry);
void kx_set_tool_help_by_name(const TXString& modeFile, const TXString& firstFile, const TXString& laterFile,
                              int16_t entry);
void kx_set_tool_help_by_name_3(const TXString& modeFile, const TXString& file0, const TXString& file1,
                                const TXString& file2, int16_t entry);

// The plug-in's version information (its indexed list 22334) as one text,
// and that text in a host alert.
void kx_get_version_info_text(TXString& out);
void kx_show_version_info();
