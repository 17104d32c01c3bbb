// How the user last set up the tag labels of one kind of tagged object,
// kept in a record format of the document ("__HRX_Document_TagLabel_Format"
// and the kind key): the label's position and leader settings, the
// shoulder offset at which a new label is placed and the symbol it shows.
// A new label takes them; a label regenerated while "IsForUpdate" is set
// writes its own back.
#pragma once

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint2D.h"

namespace YDFC::YDObjects {
class YDParametricObj;
}

namespace Irrigation::Data {

// The names of a tag label's placement settings and of the document's
// format record, made once when the module loads and shared by the label,
// its tool, its pane and the format.
namespace TagLabelNames {
extern const TXString kFormatName;  // followed by a kind key
extern const TXString kHorizontalPosition;
extern const TXString kLeaderType;
extern const TXString kCustomLeaderLength;
extern const TXString kLeaderLength;
extern const TXString kLeaderRadius;
extern const TXString kAssociationOffX;
extern const TXString kAssociationOffY;
extern const TXString kAssociationOffZ;
extern const TXString kBezierLenFactor1;
extern const TXString kBezierLenFactor2;
extern const TXString kBezierOffset1;
extern const TXString kBezierOffset2;
extern const TXString kShoulderOffX;
extern const TXString kShoulderOffY;
extern const TXString kIsForUpdate;
extern const TXString kSymbolName;
}  // namespace TagLabelNames

class CDocumentTagLabelFormat {
 public:
  explicit CDocumentTagLabelFormat(const TXString& kindKey);
  virtual ~CDocumentTagLabelFormat() = default;

  KDObjectHandle CreateFormat();
  KDObjectHandle GetFormat() const { return fFormat; }
  const TXString& GetFormatName() const { return fFormatName; }
  // Every label parameter with a field of the same name, as text.
  void ApplyToLabel(YDFC::YDObjects::YDParametricObj& label);
  void UpdateFromLabel(YDFC::YDObjects::YDParametricObj& label);
  YDFC::Math::YDPoint2D GetShoulderOffset();
  void SetShoulderOffset(const YDFC::Math::YDPoint2D& offset);
  bool IsForUpdate();
  void SetForUpdate(bool on);
  TXString GetSymbolName();
  void SetSymbolName(const TXString& name);

  // The kind key of a tagged object: its parametric name, a drip outlet's
  // with its "Type" after it.
  static TXString KindKeyOf(KDObjectHandle tagged);

 private:
  KDObjectHandle fFormat = nullptr;
  TXString fFormatName;
};

}  // namespace Irrigation::Data
