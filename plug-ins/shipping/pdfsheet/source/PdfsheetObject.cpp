// The PDF page object: its definition and parameters, its data record, the
// recalculation with the one-time fit, and the module entry.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Pdfsheet.h"
#include "RecordHandlers.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

using namespace YDFC::ExtensionSupport;
using YDFC::Math::HostMatrixInvert;
using YDFC::Math::HostMatrixMultiply;
using YDFC::Math::HostMatrixTransformPoint;

namespace {

// Defines the page object for the host and rebuilds it when the host asks. The module entry hands
// out the extension, whose event sink receives the messages; action 3 reads the record and runs
// RecalculatePage. That function first tries the fit, which resizes the object and replaces its
// matrix, then draws the page rectangle from the resulting size. State lives on the object: sizes
// and flags in its record, the PDF, page number and placement marker in its tagged data. The order
// of kParams gives the field numbers used by ForEachField, so the two must change together.
const ParametricDefinitionByIndex kDefinition{13000, 1, 20, false, false, false, false, false, false};

// Defaults of the lengths: inches, the inch sign straight after the digits.
const ParamEntryByIndex kParams[] = {
    {TXString("LineLength"), 13001, 1, TXString("8.3\""), TXString("8.3\""), 7, 0},
    {TXString("BoxWidth"), 13001, 2, TXString("11.7\""), TXString("11.7\""), 7, 0},
    {TXString("Source"), 13001, 3, TXString(""), TXString(""), 14, 0},
    {TXString("__OrigPageNum"), 13001, 4, TXString("1"), TXString("1"), 1, 0},
    {TXString("Snap to Geometry"), 13001, 5, TXString("0"), TXString("0"), 2, 0},
    {TXString("Show Annotations"), 13001, 6, TXString("0"), TXString("0"), 2, 0},
    {TXString("Crop Visible"), 13001, 7, TXString("0"), TXString("0"), 2, 0},
    {TXString(""), 0, 0, TXString(""), TXString(""), 0, 0},
};
const ChoiceEntryByIndex kChoices[] = {{0, TXString(""), 0, 0}};

constexpr int16_t kPreferenceResolution = 270;

}  // namespace

// The origin is the middle of the left edge: lineLength runs along x, boxWidth is split evenly
// above and below. PageBox(215.9, 279.4) gives left 0, right 215.9, top 139.7, bottom -139.7.
WorldRect PageBox(double lineLength, double boxWidth) {
  WorldRect box;
  box.top = boxWidth * 0.5;
  box.left = 0;
  box.bottom = boxWidth * -0.5;
  box.right = lineLength;
  return box;
}

// Measures along x, so for a box from PageBox this is the line length, not the boxWidth argument.
double BoxWidthOf(const WorldRect& box) {
  if (box.left > box.right || box.bottom > box.top) return 0;
  return box.right - box.left;
}

// --- the data record -----------------------------------------------------------

namespace {
// Fields 1, 2, 5, 6, 7: read each, and with `write` set the new value back.
bool ForEachField(CPdfsheetObjectData& data, bool write) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!YDFC::YDObjects::GetParametricRecord(data.fObject, record, format)) return false;
  TFormatHandler formatHandler(format);
  TRecordHandler recordHandler(record);
  struct Field {
    int16_t index;
    double* real;
    bool* flag;
  } fields[] = {{1, &data.fLineLength, nullptr},
                {2, &data.fBoxWidth, nullptr},
                {5, nullptr, &data.fSnapToGeometry},
                {6, nullptr, &data.fShowAnnotations},
                {7, nullptr, &data.fCropVisible}};
  for (const Field& f : fields) {
    TRecordItem item(formatHandler.GetFieldType(f.index), false, false);
    // The item is read even when writing, and only then overwritten. A failure ends the loop at
    // once, so when writing, the fields before it have already been stored.
    if (!recordHandler.GetFieldValue(f.index, item)) return false;
    if (write) {
      if (f.real)
        item.SetValue(*f.real);
      else
        item.SetValue(*f.flag);
      recordHandler.SetFieldValue(f.index, item);
    } else {
      bool ok = f.real ? item.GetValue(*f.real) : item.GetValue(*f.flag);
      if (!ok) return false;
    }
  }
  return true;
}
}  // namespace

bool CPdfsheetObjectData::Read() { return ForEachField(*this, false); }
bool CPdfsheetObjectData::Write() { return ForEachField(*this, true); }

// --- the recalculation -------------------------------------------------------------

int32_t ReadPlacementMarker(KDObjectHandle object) {
  void* value = nullptr;
  int32_t marker = 0;
  if (JD_GetTaggedDataValue(gHostCallBack, object, kPdfTag, 8, 5, nullptr, &value) && value)
    std::memcpy(&marker, value, sizeof marker);
  return marker;
}

namespace {

// Fills the six doubles through the PDF library's routine, when there is one;
// false (the buffer untouched) otherwise.
bool CallPageMatrix(const void* bytes, int32_t size, int32_t page, double* matrix) {
  TXString routine("PDF_GetPageMatrixFromBlob");
  if (!JD_FindPluginLibraryRoutine(gHostCallBack, routine)) return false;
  YDPluginLibraryArgTable table;
  // Every argument slot starts with type 0; the four set below are the ones this routine takes.
  for (int i = 0; i < kPluginLibraryArgCount; ++i) table.GetArgument(i).GetRecord()->type = 0;
  auto* r0 = table.GetArgument(0).GetRecord();
  r0->type = kArgPointer;
  r0->value.pointer = const_cast<void*>(bytes);
  auto* r1 = table.GetArgument(1).GetRecord();
  r1->type = kArgLong;
  r1->value.longValue = size;
  auto* r2 = table.GetArgument(2).GetRecord();
  r2->type = kArgLong;
  r2->value.longValue = page;
  auto* r3 = table.GetArgument(3).GetRecord();
  r3->type = kArgPointer;
  r3->value.pointer = matrix;
  // The result comes back through the matrix pointer alone. True therefore means the routine was
  // called, not that it wrote anything, and the caller has to examine the buffer.
  JD_CallPluginLibrary(gHostCallBack, routine, table.GetData(), 0);
  return true;
}

}  // namespace

// The data record is a copy, so the caller's sizes stay as read; the fitted sizes reach the object
// through data.Write().
bool RecalculatePage(KDObjectHandle object, CPdfsheetObjectData data) {
  WorldRect box = PageBox(data.fLineLength, data.fBoxWidth);
  // 72 stands if the preference call writes nothing. The value serves here only as a gate: at 0 or
  // below there is no fit, but the rectangle is still drawn.
  int32_t resolution = 72;
  JD_GetPreference(gHostCallBack, kPreferenceResolution, &resolution);
  int32_t size = 0;
  void* bytes = nullptr;
  void* numbers = nullptr;
  // The size test comes before the bytes are fetched because a host may hand out an address even
  // for an empty item.
  const bool havePdf = resolution > 0 && JD_GetTaggedDataCount(gHostCallBack, object, kPdfTag, 1, 1, &size) &&
                       size > 0 && JD_GetTaggedDataValue(gHostCallBack, object, kPdfTag, 1, 1, nullptr, &bytes) &&
                       JD_GetTaggedDataValue(gHostCallBack, object, kPdfTag, 8, 4, nullptr, &numbers) && bytes &&
                       numbers;
  if (havePdf && ReadPlacementMarker(object) == 0) {
    TransformMatrix E;
    JD_GetEntityMatrix(gHostCallBack, object, &E);
    TransformMatrix R = E;
    // R keeps the object's turn without its position, so it can carry offsets as well as points.
    R.mat[3][0] = R.mat[3][1] = R.mat[3][2] = 0;
    WorldPt3 C;
    // C is the centre of the unfitted page in the coordinates E maps to. It must be taken before
    // the sizes change, since the fit puts the new centre back on it.
    HostMatrixTransformPoint(WorldPt3{BoxWidthOf(box) / 2, 0, 0}, E, C);
    int32_t page = 0;
    std::memcpy(&page, numbers, sizeof page);
    // A NaN-filled buffer shows whether the routine wrote it: an unfilled
    // buffer is no page matrix, and the fit is left out. So is a singular
    // one: it has no inverse (the inversion hands it back unchanged), and
    // fitted with it the object's matrix would flatten the page onto a line
    // and write a size of 0 or the page's own length into its parameters.
    double m[6] = {NAN, NAN, NAN, NAN, NAN, NAN};
    const bool called = CallPageMatrix(bytes, size, page, m);
    // Only the four turn and scale entries are tested. {1, 2, 2, 4} is refused because 1*4 - 2*2
    // is 0.
    const bool filled = called && std::isfinite(m[0]) && std::isfinite(m[1]) && std::isfinite(m[2]) &&
                        std::isfinite(m[3]) && (m[0] * m[3] - m[1] * m[2]) != 0;
    if (filled) {
      TransformMatrix P;
      // Points are row vectors here, with the translation in row 3. The routine's last two values
      // are left out, as the position is worked out from C.
      P.mat[0][0] = m[0], P.mat[0][1] = m[1], P.mat[0][2] = 0;
      P.mat[1][0] = m[2], P.mat[1][1] = m[3], P.mat[1][2] = 0;
      P.mat[2][0] = 0, P.mat[2][1] = 0, P.mat[2][2] = 1;
      P.mat[3][0] = P.mat[3][1] = P.mat[3][2] = 0;
      TransformMatrix inverse;
      HostMatrixInvert(P, inverse);
      P = inverse;
      WorldPt3 T;
      // The box width goes in as x and the line length as y. For a quarter turn {0, 1, -1, 0}, the
      // inverse takes (11.7, 8.3) to (8.3, -11.7); the absolute values make the new width 8.3 and
      // the new length 11.7.
      HostMatrixTransformPoint(WorldPt3{data.fBoxWidth, data.fLineLength, 0}, P, T);
      data.fBoxWidth = std::fabs(T.x);
      data.fLineLength = std::fabs(T.y);
      // Stored before the rectangle is built, so the record and the drawn page agree.
      data.Write();
      box = PageBox(data.fLineLength, data.fBoxWidth);
      const double w2 = BoxWidthOf(box) / 2;
      TransformMatrix Rp = R;
      WorldPt3 shift;
      // The half length is that of the fitted box, turned by R, so an object already turned in the
      // plan is shifted in both directions.
      HostMatrixTransformPoint(WorldPt3{w2, 0, 0}, R, shift);
      Rp.mat[3][0] = -shift.x, Rp.mat[3][1] = -shift.y, Rp.mat[3][2] = -shift.z;
      TransformMatrix Ep;
      // Rp brings the new box's centre to the origin, P then turns the page about it, and adding C
      // moves the centre back to where it was. With the factors swapped, P would turn the page
      // before it is centred and the centre would move.
      HostMatrixMultiply(Ep, Rp, P);
      Ep.mat[3][0] += C.x, Ep.mat[3][1] += C.y, Ep.mat[3][2] += C.z;
      JD_SetEntityMatrix(gHostCallBack, object, Ep);
      const int32_t one = 1;
      if (JD_PrepareTaggedData(gHostCallBack, object, kPdfTag, 8, 5, 1))
        JD_SetTaggedDataValue(gHostCallBack, object, kPdfTag, 8, 5, nullptr, &one);
      // The marker is what keeps a later recalculation from turning the page again, so one that
      // does not read back counts as failure, and Event answers -2. The new sizes and matrix have
      // been stored by then.
      if (ReadPlacementMarker(object) != 1) return false;
    }
  }
  // The white page rectangle.
  if (KDObjectHandle rect = JD_CreateRectangle(gHostCallBack, box)) {
    gSDK->SetLineStyle(rect, 2);
    JD_SetFillPattern(gHostCallBack, rect, 1);
    ColorRecord colors;
    // The present colours are read first so that changing fillBack leaves the others as they were.
    JD_GetColors(gHostCallBack, rect, &colors);
    int16_t white = 0;
    JD_RGBToColorIndex(gHostCallBack, RGBColor{65535, 65535, 65535}, &white);
    colors.fillBack = uint16_t(white);
    JD_SetColors(gHostCallBack, rect, colors);
  }
  // A second rectangle of the same box is handed over as the object's geometry, separate from the
  // white page drawn above.
  if (KDObjectHandle geometry = gSDK->CreateRectangleFromBox(box)) gSDK->AttachObjectGeometry(object, geometry);
  return true;
}

// --- the extension ---------------------------------------------------------------

CExtPdfsheetObject::CExtPdfsheetObject(CallBackBlock* block)
    : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}

const TXString& CExtPdfsheetObject::GetUniversalName() {
  // Kept in a member because the caller receives a reference, which must outlive this call.
  fUniversalName = TXString("__PDF");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CExtPdfsheetObject::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CExtPdfsheetObject_EventSink(owner);
}

void CExtPdfsheetObject::CreateProvider() {
  // Any other requested provider leaves nothing produced here.
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(new (std::nothrow) ExtPdfsheetObject::CPdfsheetObject_ShapePane(this));
}

int32_t CExtPdfsheetObject_EventSink::Event(Yardlow::Extension::ParametricMessage* message) {
  if (!message) return 0;
  const int32_t action = message->fAction;
  KDObjectHandle object = message->fObject;
  switch (action) {
    case 3: {
      CPdfsheetObjectData data(object);
      // An unreadable record answers 0 and draws nothing; -2 is kept for a recalculation that
      // failed.
      if (!data.Read()) return 0;
      return RecalculatePage(object, data) ? 0 : -2;
    }
    case 5: {
      // The action number alone does not prove the message's type, so the cast is checked before
      // fID is read.
      auto* props = dynamic_cast<Yardlow::Extension::ParametricInitXPropsMessage*>(message);
      if (!props) return 0;
      const int32_t id = props->fID;
      if (!JD_SetObjectTypePropertyChar(gHostCallBack, id, 11, 1)) return -2;
      if (!JD_SetObjectTypeProperty(gHostCallBack, id, 7, true)) return -2;
      if (!JD_SetObjectTypeProperty(gHostCallBack, id, 79, true)) return -2;
      return 0;
    }
    case 83: {
      auto* edit = dynamic_cast<Yardlow::Extension::ParametricCanEditAttrMessage*>(message);
      if (!edit) return -2;
      // No attribute of the page is edited through the host's controls.
      std::fill(std::begin(edit->fCanEdit), std::end(edit->fCanEdit), false);
      return 0;
    }
    default:
      return 0;
  }
}

// --- the module entry ---------------------------------------------------------------

YD_ENTRY_POINT int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "pdfsheet"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // One row ties the class identifier to its creator and its matching destroyer; a further class
  // in this module would need its own row. The table is static, so it is built once and stays
  // valid between calls.
  static const ModuleClassRow kRows[] = {
      {&kPdfsheetClass, &IID_ExtensionKindParametric,
       [](CallBackBlock* b) -> IYDUnknown* { return new (std::nothrow) CExtPdfsheetObject(b); },
       &DestroyModuleObjectAs<CExtPdfsheetObject>},
  };
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
