// The readers of a view's annotations: text notes and independent tags as
// styled host texts, with a box where the note's type shows one.
#pragma once

#include "revitimport/RevitImport.h"

namespace RevitImport {

// Text notes as host texts (option "Native"): the text at the note's origin,
// turned to its base direction, in its font, colour and size (sheet feet to
// points at the current layer's scale), justified by the first matching
// flag, its styles set in the order bold, italic, underlined (the last one
// set holds), wrapped unless the note says not, and its box.
class CRvtTextNote_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
};

// Tags of straight walls (option "Native"): the tag family's label and the
// tagged wall type's values (its name for a "Type Name" entry, else the
// type's text parameter of the entry's id, each with its prefix and suffix
// and a line break) as two texts styled like the label, the values beside
// the label. The layer takes the scale of the tag's plan view. Tags of
// anything else are drawn as geometry.
class CRvtIndependentTag_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override;
};

// The value text of a wall tag: two blanks, then per layout entry its
// prefix, the value and its suffix and "\r\n"; an entry whose parameter the
// type does not have adds nothing.
std::string TagValueText(const OdBmTagNoteData& layout, const OdBmHostObjAttr& wallType);

}  // namespace RevitImport
