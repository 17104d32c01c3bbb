// Rebuilds a tag's layout group from a source (the layout of the tag's style
// or of another tag), carrying over what belongs to the tag: the values the
// user entered and its own incrementing values. When a tag is placed from a
// style the rebuild hands it the style's next incrementing values and
// advances them in the style.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::Utilities {

// What the target's old layout says about one linked text.
struct SavedFieldValue {
  int32_t link = -1;
  bool calculated = true;
  TXString formula;
  int32_t dataType = 0;
  uint8_t fieldStyle = 0;
  uint8_t fieldAccuracy = 0;
  std::vector<TXString> choices;
  TXString value;
};

class CProfileGroupUpdater {
 public:
  CProfileGroupUpdater(KDObjectHandle source, KDObjectHandle target, bool keep, bool userValues, bool increment);
  virtual ~CProfileGroupUpdater() = default;

  // False when nothing could be done.
  bool Update();

  // The layout group a source hands over: a style's when its "__Edit Tag
  // Layout" is set by style (or, with `perInstanceToo`, has any setting
  // other than 0), a tag's own; null otherwise.
  static KDObjectHandle SourceGroupOf(KDObjectHandle source, bool perInstanceToo = false);

 private:
  using SavedValues = std::map<int32_t, SavedFieldValue>;
  void CollectSavedValues(KDObjectHandle group, SavedValues& map) const;
  void RebuildGroup(KDObjectHandle source, KDObjectHandle target, const SavedValues& map);
  KDObjectHandle CopyTextWithLink(KDObjectHandle group, KDObjectHandle text, int32_t link) const;

  KDObjectHandle fSource;
  KDObjectHandle fTarget;
  bool fKeep;
  bool fUserValues;
  bool fIncrement;
  bool fStyleRecorded = false;
};

}  // namespace Datamark::Utilities
