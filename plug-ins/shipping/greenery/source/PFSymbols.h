// The plant folder, its plant documents and the document's plant symbol
// folder.
#pragma once

#include "YDTypes.h"

class kx_file_path;
class kx_ps_array;

// The plant folder: entry 1 of list 11001 in the application's standard
// folder 14.
bool pflanze_3d_fr_plant_folder(kx_file_path& folder);
// Makes sure the plant folder exists (each missing level created); what
// came of it is not looked at.
void pflanze_3d_fr_create_plant_folder();
// The names of the plant folder's files that end exactly in ".ydx".
void pflanze_3d_fr_list_plant_documents(kx_ps_array& names);
// The document's plant symbol folder (entry 2 of list 11001), created (and
// recorded for undo) when asked and missing.
KDObjectHandle pflanze_3d_fr_plant_symbol_folder(bool create);
