// Where tag and label symbols live: the content files of folder 199 (the
// user's copy, a workgroup's, then the application's) and, once brought into the drawing, the tag symbols'
// folder named by "Tag Symbols Resource Folder Name".
#pragma once

#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::Tools {
class YDResourceList;
}

namespace Irrigation::Tools {

// The symbol definitions of a content file of the tag symbols' folder;
// false when the file is nowhere (the list is then left empty).
bool ListTagSymbolFile(const TXString& fileName, YDFC::Tools::YDResourceList& list);
// The same for the file of that name in the user's copy of the tag symbols'
// folder, else in the application's (no other folder is looked at).
bool ListUserOrApplicationTagSymbolFile(const TXString& fileName, YDFC::Tools::YDResourceList& list);
// Brings an entry of such a list into the drawing: a symbol definition, or
// null (a name the drawing holds for something else gives the symbol a
// name of its own).
KDObjectHandle ImportTagSymbol(YDFC::Tools::YDResourceList& list, int64_t index);
// Moves a symbol definition into the tag symbols' folder, made (with undo)
// when the drawing lacks it; nothing for a null handle or an empty name.
void MoveToTagSymbolFolder(KDObjectHandle definition);

}  // namespace Irrigation::Tools
