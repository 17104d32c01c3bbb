// The small style services of the tag: whether a definition is a tag style,
// who owns a tag's layout, pushing a style's layout onto a tag, and making
// the tag's hidden parameters per-instance parameters of a style.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::Utilities {

// A symbol definition whose style object is a data tag.
bool IsDatamarkStyle(KDObjectHandle definition);
// The object's parent is a data tag style.
bool IsInDatamarkStyle(KDObjectHandle object);
// Its callers' list of data tag services names this CanEditTagLayout; the data tag's own text names
// it IsDatamarkLayoutEditable. The two texts differ and the data tag's defines it.
// False only when the tag's style controls the layout ("__Edit Tag Layout"
// set by style).
bool IsDatamarkLayoutEditable(KDObjectHandle tag);
// Its callers' list of data tag services names this GetStyleParameterKind; the data tag's own text
// names it GetStyleParamSetting. The two texts differ and the data tag's defines it.
// The kind the tag's style gives a parameter (1 fixed by the style, 2 per
// instance); 0 without a style or without that parameter.
int16_t GetStyleParamSetting(KDObjectHandle tag, const TXString& name);
// Its callers' list of data tag services names this GetTagStyleFolder; the data tag's own text
// names it GetStyleFolder. The two texts differ and the data tag's defines it.
// The resource folder of tag styles, named by "StyleFolderName"; made (and
// recorded for undo) when there is none.
KDObjectHandle GetStyleFolder();
// Its callers' list of data tag services names this MoveStyleIntoFolder; the data tag's own text
// names it MoveStyleToFolder. The two texts differ and the data tag's defines it.
// Moves a style definition into a symbol folder unless it is there.
void MoveStyleToFolder(KDObjectHandle style, KDObjectHandle folder);
// After a style was edited: every other tag of that style takes it again
// (its layout with the tags' own values kept) and is regenerated.
void UpdateTagsOfStyle(KDObjectHandle tag, KDObjectHandle style);
// Its callers' list of data tag services names this ApplyStyleToTag; the data tag's own text names
// it ApplyStyleProfileGroup. The two texts differ and the data tag's defines it.
// The style's layout onto the tag, keeping the tag's own values; false and
// nothing changed when the definition is no tag style.
bool ApplyStyleProfileGroup(KDObjectHandle tag, KDObjectHandle style);
// The values the style fixes (style setting 1), read from `source` (a tag;
// null: the style's own object), become the defaults of new tags.
void CopyByStyleValuesToDefaults(KDObjectHandle source, KDObjectHandle style);
// For the object type's default style only: the tag's by-style values
// become the defaults of new tags, the defaults recorded for undo.
void UpdateDefaultsFromStyle(KDObjectHandle tag, KDObjectHandle style);
// Its callers' list of data tag services names this PrepareLayoutEditing; the data tag's own text
// names it RemoveProfileGroupMarker. The two texts differ and the data tag's defines it.
// Before a layout is opened for editing: the placeholder locus of an empty
// layout (its first member, marked 'tldc') is deleted without undo. A null
// group or another first member changes nothing.
void RemoveProfileGroupMarker(KDObjectHandle group);
// Its callers' list of data tag services names this FinishLayoutEditing; the data tag's own text
// names it FitViewToGroup. The two texts differ and the data tag's defines it.
// After a layout group was opened for editing: the view is fitted to the
// objects (nothing for a null group).
void FitViewToGroup(KDObjectHandle group);
// Every hidden parameter of the tag becomes a per-instance parameter (kind
// 2) of the style, which is then saved; false when it is no tag style.
bool MakeHiddenParametersPerInstance(KDObjectHandle style);

}  // namespace Datamark::Utilities
