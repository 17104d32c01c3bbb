// The hyperlink object's regeneration: its button symbol with the label, or
// the QR code image of its text (the missing image when none can be made),
// the symbol operations it uses, and the record's write-back with the
// roll-back to the last good record.
#pragma once

#include "HLRecord.h"

namespace urlmarker {

inline constexpr int32_t kSymbolMarkTag = 0x48595354;  // 'HYST'

struct regen_state {
  button_record current;
  button_record previous;
  parameter_values values;
  regen_state();
};

// 0 after a regeneration, -6 without an object, -3 for a record a newer
// version of the module wrote.
int32_t Regenerate(regen_state& state, KDObjectHandle object, KDObjectHandle start = nullptr);

// The scale of the layer (or viewport) that holds the object; 1 for a sheet
// layer and for anything not above 0.
double LayerScaleFactor(KDObjectHandle object);

// The temporary groups of a drawing: a leading word and seven group
// handles, cleared to zero before use. Freeing deletes each handle that
// names a group (host type 11), the groups nested in it first, and sets it
// null; handles of other objects are left alone.
struct TempGroupSet {
  uint64_t word;
  KDObjectHandle groups[7];
  void Clear();
  void Free();
  // A group the drawing made, kept for freeing; false when all seven are used.
  bool Add(KDObjectHandle group);
};
static_assert(sizeof(TempGroupSet) == 64, "a leading 8-byte word and seven handles");

void ImportButtonSymbol(button_record r);
bool IsButtonSymbol(KDObjectHandle object);
kxerror MarkButtonSymbol(KDObjectHandle object);
KDObjectHandle FindLabelText(KDObjectHandle container);
// The texts among the container's members anchored, the last one the
// reference that the other members (those of a first group first) are bound to.
void AnchorSymbolTexts(KDObjectHandle container);

// The pixel edge of a QR code box of this width: millimetres at 72 pixels
// per inch, cut to an integer.
int32_t QRPixelEdge(double widthMm);
// The QR image of a text as an image object centred on the origin, or the
// missing image; null when neither could be made.
KDObjectHandle MakeQRImage(const TXString& text, double widthMm);
// The settings dialog's preview of the record's QR code in an image
// control: the code made once as a temporary image resource, which is gone
// again afterwards, or the missing image when no code can be made.
void ShowQRPreview(int32_t dialog, int32_t control, const button_record& r);
inline constexpr const char* kQRPreviewResource = "temp_qr_code_temp";
inline constexpr const char* kMissingImagePath = "Yardlow/Images/Standard Images/MissingImage.png";

}  // namespace urlmarker
