// The document freezer. One record class per object kind gathers the
// object's values when it is built; its Freeze writes them as a tagged
// record and its Assert reads a stored record back in the same order and
// checks each value against the document's, stopping at the first
// difference. The blocks every record carries (attached objects, class,
// attributes, textures) and the walks of lists are the base class's.
#include "ydfc/tools/documentfreezer/DocumentFreezer.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/tools/StringConv.h"

using Yardlow::Filing::IStdFile;

namespace YDFC::Tools {
namespace DocumentFreezer {

// Where a check stands in this file, handed to the asserter with a report.
struct SSourceLocation {
  const char* file;
  int line;
};
// This has to be a macro: __FILE__ and __LINE__ must expand at the check that fails, while inside
// a function they would name the function's own line.
#define YD_HERE (::YDFC::Tools::DocumentFreezer::SSourceLocation{__FILE__, __LINE__})

namespace {

// SameDouble uses this number twice: as an absolute limit near zero and as a relative one for
// larger values.
constexpr double kEpsilon = 1e-6;
// Both ends are included, so the constructor asks the host for 24 parts.
constexpr int16_t kTextureFirstPart = 3, kTextureLastPart = 26;
// GetTextureMappingInfo gets no size, so the buffer must be at least as large as the block the
// host writes.
constexpr size_t kMappingBytes = 152;

// A message longer than 1023 characters is cut by vsnprintf, which keeps room for the terminating
// zero.
std::string Printf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Without an asserter the message is dropped; the false result of the check still reaches the
// caller.
void Report(IDocumentFreezerAsserter* asserter, const std::string& message, SSourceLocation at) {
  if (!asserter) return;
  TXString text;
  text = message.c_str();
  asserter->ReportFailure(text, at.file, at.line);
}

// A null handle or a missing host gives 0, a number WithRecord has no case for, so no record is
// built.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }
// These three answer null without the host. The loops over lists end at null, so they then simply
// do not run.
KDObjectHandle Next(KDObjectHandle h) { return gSDK ? gSDK->GetNextObject(h) : nullptr; }
KDObjectHandle FirstMember(KDObjectHandle h) { return gSDK ? gSDK->GetFirstMemberObject(h) : nullptr; }
KDObjectHandle FirstAux(KDObjectHandle h) { return gSDK ? gSDK->GetFirstAuxObject(h) : nullptr; }
TXString NameOf(KDObjectHandle h) {
  TXString name;
  if (h && gSDK) gSDK->GetObjectName(h, name);
  return name;
}

// The value kinds as they are written; the results of the writes are not
// looked at.
void WriteTag(IStdFile* s, const char* tag) { s->WriteString(TXString(tag), 1); }
void WriteText(IStdFile* s, const TXString& text) { s->WriteString(text, 1); }
// Any true value becomes the byte 1. A raw byte has to go through WriteBool directly, as the
// colour components do.
void WriteByte(IStdFile* s, bool value) { s->WriteBool(value ? 1 : 0); }
// The eight bytes go out as they lie in memory, so no digits are lost. AssertDouble reads them
// back the same way.
void WriteDouble(IStdFile* s, double value) { s->WriteBuffer(&value, sizeof value); }
// The order red, green, blue is the one in which AssertColor reads the three bytes.
void WriteColor(IStdFile* s, const CRGBColor& c) {
  for (uint8_t component : {c.GetRed(), c.GetGreen(), c.GetBlue()}) s->WriteBool(component);
}

// A mesh's data from the host, released however the record ends.
struct MeshRelease {
  // unique_ptr does not call its deleter for a null pointer, so d needs no test.
  void operator()(IMeshObjectData* d) const { d->Release(); }
};
using MeshDataPtr = std::unique_ptr<IMeshObjectData, MeshRelease>;
// Null means that the host is missing or gave no data. The writer and the check both treat that as
// a mesh without its own data block.
MeshDataPtr MeshDataOf(KDObjectHandle h) {
  IMeshObjectData* raw = nullptr;
  if (!gSDK || !gSDK->GetMeshData(h, &raw)) return nullptr;
  return MeshDataPtr(raw);
}

// Entry i names the value mat[i / 3][i % 3]. For i = 5 that is row 1, column 2, so a12; for i = 9
// it is row 3, column 0, so xOff. The names are used in failure reports and are not stored.
const char* const kMatrixNames[12] = {
    "localTransform.v1.a00 ", "localTransform.v1.a01 ", "localTransform.v1.a02 ", "localTransform.v1.a10 ",
    "localTransform.v1.a11 ", "localTransform.v1.a12 ", "localTransform.v1.a20 ", "localTransform.v1.a21 ",
    "localTransform.v1.a22 ", "localTransform.v1.xOff", "localTransform.v1.yOff", "localTransform.v1.zOff"};
// Same order as the twelve numbers of fOriginOrient: nine matrix values by rows, then the three
// offsets.
const char* const kOrientNames[12] = {
    "textureInfo.fMapping.fOriginOrient.v1.a00 ", "textureInfo.fMapping.fOriginOrient.v1.a01 ",
    "textureInfo.fMapping.fOriginOrient.v1.a02 ", "textureInfo.fMapping.fOriginOrient.v1.a10 ",
    "textureInfo.fMapping.fOriginOrient.v1.a11 ", "textureInfo.fMapping.fOriginOrient.v1.a12 ",
    "textureInfo.fMapping.fOriginOrient.v1.a20 ", "textureInfo.fMapping.fOriginOrient.v1.a21 ",
    "textureInfo.fMapping.fOriginOrient.v1.a22 ", "textureInfo.fMapping.fOriginOrient.v1.xOff",
    "textureInfo.fMapping.fOriginOrient.v1.yOff", "textureInfo.fMapping.fOriginOrient.v1.zOff"};

}  // namespace

// NaN equals nothing here, not even another NaN. When either value lies within 1e-6 of zero, the
// difference itself may be at most 1e-6. Otherwise the limit grows with the larger value: 1000 and
// 1000.0005 differ by 0.0005, the limit is about 0.001, so they count as the same.
bool SameDouble(double stored, double live) {
  if (std::isnan(stored) || std::isnan(live)) return false;
  const double d = std::fabs(stored - live);
  if (std::fabs(stored) <= kEpsilon || std::fabs(live) <= kEpsilon) return d <= kEpsilon;
  return d <= std::max(std::fabs(stored), std::fabs(live)) * kEpsilon;
}

// Field name to value text, in case-insensitive name order; a name met a
// second time (case ignored) keeps its first value.
struct NoCaseLess {
  // The snapshot and the check both fill their maps in this order, so entries can be paired by
  // position and the order of fields in the document does not matter.
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using FieldMap = std::map<TXString, TXString, NoCaseLess>;

// The mapping values of one textured part.
struct STextureMapping {
  // These defaults stand when the host gives no mapping for the part: the unit matrix by rows,
  // with no offset.
  double fOriginOrient[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  uint8_t fInitialized = 0;
  int32_t fParamSpaceKind = 0;
  double f2DOffset[2] = {0, 0};
  double f2DScale = 1, f2DRotation = 0, fRadius = 0;
  uint8_t fFlipTexture = 0, fRepeatH = 0, fRepeatV = 0, fUseWorldZ = 0, fAutoAlignPlanar = 0,
          fAutoAlignPlanarLongestEdge = 0;
};
struct STextureInfo {
  int fPartID = 0;
  TXString fName;
  STextureMapping fMapping;
};

// The level handed to every record is the file's header value; a record
// writes and compares its content for a level of 0 or less.
class CPrimitive {
 public:
  // The values every record class shares are gathered here, so writing and checking work from one
  // reading of the object. Attached objects, members and mesh data are the exception: they are
  // fetched through fHandle when needed.
  explicit CPrimitive(KDObjectHandle h) : fHandle(h) {
    if (gSDK) {
      const int32_t cls = gSDK->GetObjectClass(h);
      // The class is kept by name, not by number, so the comparison does not depend on numbering.
      // An object without a valid class gets an empty name.
      if (gSDK->IsValidClass(cls)) gSDK->GetClassName(cls, fClassName);
    }
    // The attribute wrapper's by-class tests are IsPenColorByClass and
    // IsFillColorByClass, the names of the object wrappers that define them
    // (the freezer's record calls them IsPenByClass and IsFillByClass).
    YDObjects::YDObjectAttr attr(h);
    fClrPenBack = attr.GetPenBackColor();
    fClrPenFore = attr.GetPenForeColor();
    fPenByClass = attr.IsPenColorByClass();
    fClrFillBack = attr.GetFillBackColor();
    fClrFillFore = attr.GetFillForeColor();
    fFillByClass = attr.IsFillColorByClass();
    // The list holds textured parts only, in rising part order. Since the snapshot and the check
    // use the same loop, the same entries meet at the same place.
    for (int16_t part = kTextureFirstPart; part <= kTextureLastPart && gSDK; ++part) {
      const int32_t ref = gSDK->GetTextureRef(h, part, false);
      if (!ref) continue;
      STextureInfo info;
      gSDK->GetNameByIndex(ref, info.fName);
      // A reference whose name comes back empty is skipped like a missing one, so the stored count
      // covers named textures alone.
      if (info.fName.IsEmpty()) continue;
      info.fPartID = part;
      ReadMapping(part, info.fMapping);
      // info is copied after its mapping has been read; a later change to the local would not
      // reach the list.
      fTextures.push_back(info);
    }
  }
  virtual ~CPrimitive() = default;
  CPrimitive(const CPrimitive&) = delete;
  CPrimitive& operator=(const CPrimitive&) = delete;

  // Writes the record.
  virtual void Freeze(IStdFile* stream, int level) = 0;
  // Reads the record stored where the stream stands and compares it with
  // the object; false at the first difference, nothing after it read.
  virtual bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) = 0;

  // The object's attached objects (records among them); the tags are
  // written also when there is nothing attached.
  virtual void FreezeAux(IStdFile* stream, int level) {
    WriteTag(stream, "AUX:B");
    // The null test is needed: FreezeChildren takes a null first to mean the object's members,
    // which would then be written as attached objects.
    if (KDObjectHandle first = FirstAux(fHandle)) FreezeChildren(stream, level, first);
    WriteTag(stream, "AUX:E");
  }
  virtual void FreezeClass(IStdFile* stream, int) {
    WriteTag(stream, "Cls:B");
    WriteText(stream, fClassName);
    WriteTag(stream, "Cls:E");
  }
  // AssertAttributes must read exactly this order: pen back, pen fore, by-class flag, then the
  // same three for the fill. The stream has no field names, so a swap on one side would compare
  // the wrong values.
  virtual void FreezeAttributes(IStdFile* stream, int) {
    WriteTag(stream, "Att:B");
    WriteColor(stream, fClrPenBack);
    WriteColor(stream, fClrPenFore);
    WriteByte(stream, fPenByClass);
    WriteColor(stream, fClrFillBack);
    WriteColor(stream, fClrFillFore);
    WriteByte(stream, fFillByClass);
    WriteTag(stream, "Att:E");
  }
  virtual void FreezeTextureAttributes(IStdFile* stream, int) {
    WriteTag(stream, "TAt:B");
    // The count goes first so that the check can notice an added or removed texture before it
    // reads any entry.
    stream->WriteSize(fTextures.size());
    for (const STextureInfo& t : fTextures) {
      const STextureMapping& m = t.fMapping;
      stream->WriteInt(t.fPartID);
      // This byte is written raw and compared exactly by AssertByte. The six flags further down go
      // through WriteByte, which makes them 0 or 1, and are compared as booleans.
      stream->WriteBool(m.fInitialized);
      stream->WriteInt(m.fParamSpaceKind);
      // The name stands between the parameter space kind and the orientation;
      // AssertTextureAttributes reads it at the same place.
      WriteText(stream, t.fName);
      for (double v : m.fOriginOrient) WriteDouble(stream, v);
      WriteDouble(stream, m.f2DOffset[0]);
      WriteDouble(stream, m.f2DOffset[1]);
      WriteDouble(stream, m.f2DScale);
      WriteDouble(stream, m.f2DRotation);
      WriteDouble(stream, m.fRadius);
      for (uint8_t flag : {m.fFlipTexture, m.fRepeatH, m.fRepeatV, m.fUseWorldZ, m.fAutoAlignPlanar,
                           m.fAutoAlignPlanarLongestEdge})
        WriteByte(stream, flag);
    }
    WriteTag(stream, "TAt:E");
  }
  // A record for every object of a known kind in a list: from first, or
  // the object's members when first is null.
  virtual void FreezeChildren(IStdFile* stream, int level, KDObjectHandle first = nullptr);

  virtual bool AssertAux(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) {
    if (!AssertTag(stream, "AUX:B", asserter, YD_HERE)) return false;
    // With nothing attached, a null first would make AssertChildren walk the members. So the walk
    // is left out and the end tag must follow at once.
    if (KDObjectHandle first = FirstAux(fHandle))
      if (!AssertChildren(stream, level, asserter, first)) return false;
    // This also finds attached objects that the document has lost: the next stored record's
    // opening tag then stands where the end tag is expected.
    return AssertTag(stream, "AUX:E", asserter, YD_HERE);
  }
  // The stored tag must equal the expected one, case ignored; a tag that
  // cannot be read (the snapshot ends where the document goes on, or is
  // broken) fails without a report.
  virtual bool AssertTag(IStdFile* stream, const char* expected, IDocumentFreezerAsserter* asserter,
                         SSourceLocation at) {
    TXString read;
    // Each check of a tag consumes one string, whether it fits or not, so after a failure the
    // stream has moved on and the record cannot be tried again.
    if (stream->ReadString(read) != Yardlow::Filing::kFilingOK) return false;
    if (read == TXString(expected)) return true;
    Report(asserter, Printf("Unexpected tag found '%s' while looking for '%s'", read.GetCharPtr(), expected), at);
    return false;
  }
  virtual bool AssertClass(IStdFile* stream, int, IDocumentFreezerAsserter* asserter) {
    // The && chain does the work: reading stops at the first part that fails, so nothing later is
    // compared against a stream out of step.
    return AssertTag(stream, "Cls:B", asserter, YD_HERE) &&
           AssertString(stream, fClassName, "fClassName", asserter, YD_HERE) &&
           AssertTag(stream, "Cls:E", asserter, YD_HERE);
  }
  virtual bool AssertAttributes(IStdFile* stream, int, IDocumentFreezerAsserter* asserter) {
    return AssertTag(stream, "Att:B", asserter, YD_HERE) &&
           AssertColor(stream, fClrPenBack, "fClrPenBack", asserter, YD_HERE) &&
           AssertColor(stream, fClrPenFore, "fClrPenFore", asserter, YD_HERE) &&
           AssertBool(stream, fPenByClass, "fPenByClass", asserter, YD_HERE) &&
           AssertColor(stream, fClrFillBack, "fClrFillBack", asserter, YD_HERE) &&
           AssertColor(stream, fClrFillFore, "fClrFillFore", asserter, YD_HERE) &&
           AssertBool(stream, fFillByClass, "fFillByClass", asserter, YD_HERE) &&
           AssertTag(stream, "Att:E", asserter, YD_HERE);
  }
  virtual bool AssertTextureAttributes(IStdFile* stream, int, IDocumentFreezerAsserter* asserter) {
    // A different count ends the check here. Walking on by the live list would read entries that
    // were never written.
    if (!AssertTag(stream, "TAt:B", asserter, YD_HERE) ||
        !AssertCount(stream, fTextures.size(), "Texture attributes count doesn't match", asserter, YD_HERE))
      return false;
    for (const STextureInfo& t : fTextures) {
      const STextureMapping& m = t.fMapping;
      if (!AssertInt(stream, t.fPartID, "textureInfo.fPartID", asserter, YD_HERE) ||
          !AssertByte(stream, m.fInitialized, "textureInfo.fMapping.fInitialized", asserter, YD_HERE) ||
          !AssertInt(stream, m.fParamSpaceKind, "textureInfo.fMapping.fParamSpaceKind", asserter, YD_HERE) ||
          !AssertString(stream, t.fName, "textureInfo.fName", asserter, YD_HERE))
        return false;
      // Twelve doubles follow without a count, as the orientation has a fixed length. The index
      // also picks the name for the report.
      for (int i = 0; i < 12; ++i)
        if (!AssertDouble(stream, m.fOriginOrient[i], kOrientNames[i], asserter, YD_HERE)) return false;
      if (!AssertDouble(stream, m.f2DOffset[0], "textureInfo.fMapping.f2DOffset.x", asserter, YD_HERE) ||
          !AssertDouble(stream, m.f2DOffset[1], "textureInfo.fMapping.f2DOffset.y", asserter, YD_HERE) ||
          !AssertDouble(stream, m.f2DScale, "textureInfo.fMapping.f2DScale", asserter, YD_HERE) ||
          !AssertDouble(stream, m.f2DRotation, "textureInfo.fMapping.f2DRotation", asserter, YD_HERE) ||
          !AssertDouble(stream, m.fRadius, "textureInfo.fMapping.fRadius", asserter, YD_HERE) ||
          !AssertBool(stream, m.fFlipTexture, "textureInfo.fMapping.fFlipTexture", asserter, YD_HERE) ||
          !AssertBool(stream, m.fRepeatH, "textureInfo.fMapping.fRepeatH", asserter, YD_HERE) ||
          !AssertBool(stream, m.fRepeatV, "textureInfo.fMapping.fRepeatV", asserter, YD_HERE) ||
          !AssertBool(stream, m.fUseWorldZ, "textureInfo.fMapping.fUseWorldZ", asserter, YD_HERE) ||
          !AssertBool(stream, m.fAutoAlignPlanar, "textureInfo.fMapping.fAutoAlignPlanar", asserter, YD_HERE) ||
          !AssertBool(stream, m.fAutoAlignPlanarLongestEdge, "textureInfo.fMapping.fAutoAlignPlanarLongestEdge",
                      asserter, YD_HERE))
        return false;
    }
    return AssertTag(stream, "TAt:E", asserter, YD_HERE);
  }
  // The comparison's walk of a list, as the writer's; it stops at the first
  // record that fails.
  virtual bool AssertChildren(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter,
                              KDObjectHandle first = nullptr);

 protected:
  // The value comparers: each reads one stored value (a failed read counts
  // as zero) and compares it with the live one; on a difference the report
  // gives the stored value first, then the document's.
  static bool AssertByte(IStdFile* stream, uint8_t live, const char* name, IDocumentFreezerAsserter* asserter,
                         SSourceLocation at) {
    // The byte must match exactly, and a bool passed as live counts as 1 or 0, which is the form
    // WriteByte stores.
    uint8_t s = 0;
    stream->ReadBool(s);
    if (s == live) return true;
    Report(asserter, Printf("Unexpected value %d when it should be %d for variable '%s'", s, live, name), at);
    return false;
  }
  static bool AssertShort(IStdFile* stream, int16_t live, const char* name, IDocumentFreezerAsserter* asserter,
                          SSourceLocation at) {
    int16_t s = 0;
    stream->ReadShort(s);
    if (s == live) return true;
    // The values are printed as unsigned bit patterns, so a live -1 appears in the message as
    // 65535.
    Report(asserter,
           Printf("Unexpected value %d when it should be %d for variable '%s'", unsigned(uint16_t(s)),
                  unsigned(uint16_t(live)), name),
           at);
    return false;
  }
  static bool AssertInt(IStdFile* stream, int32_t live, const char* name, IDocumentFreezerAsserter* asserter,
                        SSourceLocation at) {
    int32_t s = 0;
    stream->ReadInt(s);
    if (s == live) return true;
    // Printed as unsigned here as well: a live -1 appears as 4294967295.
    Report(asserter,
           Printf("Unexpected value %u when it should be %u for variable '%s'", uint32_t(s), uint32_t(live), name), at);
    return false;
  }
  static bool AssertBool(IStdFile* stream, bool live, const char* name, IDocumentFreezerAsserter* asserter,
                         SSourceLocation at) {
    uint8_t s = 0;
    stream->ReadBool(s);
    // The stored byte must be exactly 1 or 0 to match. Another nonzero byte fails even when the
    // live value is true.
    if (s == (live ? 1 : 0)) return true;
    Report(asserter,
           Printf("Unexpected value %s when it should be %s for variable '%s'", s ? "TRUE" : "FALSE",
                  live ? "TRUE" : "FALSE", name),
           at);
    return false;
  }
  static bool AssertDouble(IStdFile* stream, double live, const char* name, IDocumentFreezerAsserter* asserter,
                           SSourceLocation at) {
    double s = 0;
    // A failed read may have filled part of the buffer, so the value is put back to zero before it
    // is compared.
    if (stream->ReadBuffer(&s, sizeof s) != Yardlow::Filing::kFilingOK) s = 0;
    if (SameDouble(s, live)) return true;
    Report(asserter, Printf("Unexpected value %f when it should be %f for variable '%s'", s, live, name), at);
    return false;
  }
  static bool AssertString(IStdFile* stream, const TXString& live, const char* name,
                           IDocumentFreezerAsserter* asserter, SSourceLocation at) {
    TXString s;
    stream->ReadString(s);
    // Unlike a double, a text has no tolerance; the comparison is the string class's own ==.
    if (s == live) return true;
    Report(asserter,
           Printf("Unexpected value '%s' when it should be '%s' for variable '%s'", s.GetCharPtr(), live.GetCharPtr(),
                  name),
           at);
    return false;
  }
  static bool AssertColor(IStdFile* stream, const CRGBColor& live, const char* name,
                          IDocumentFreezerAsserter* asserter, SSourceLocation at) {
    const uint8_t l[3] = {live.GetRed(), live.GetGreen(), live.GetBlue()};
    uint8_t s[3] = {0, 0, 0};
    // All three bytes are read before anything is compared, so the report can show the whole
    // stored colour.
    for (uint8_t& c : s) stream->ReadBool(c);
    if (s[0] == l[0] && s[1] == l[1] && s[2] == l[2]) return true;
    Report(asserter,
           Printf("Unexpected color (%d,%d,%d) when it should be (%d,%d,%d) for variable '%s'", s[0], s[1], s[2],
                  l[0], l[1], l[2], name),
           at);
    return false;
  }
  // A list's length, read and compared exactly. Nothing is allocated by the
  // stored count; a walk goes on by the live one.
  static bool AssertCount(IStdFile* stream, uint64_t live, const char* message, IDocumentFreezerAsserter* asserter,
                          SSourceLocation at) {
    // The message is passed in ready-made and does not contain the two counts.
    uint64_t s = 0;
    stream->ReadSize(s);
    if (s == live) return true;
    Report(asserter, message, at);
    return false;
  }

  static void FreezeMatrix(IStdFile* stream, const YDObjects::YDTransformMatrix& m) {
    const TransformMatrix& raw = *m.GetHostMatrix();
    // Twelve numbers from a table of four rows and three columns: rows 0 to 2 hold the matrix, row
    // 3 the offsets.
    for (int i = 0; i < 12; ++i) WriteDouble(stream, raw.mat[i / 3][i % 3]);
  }
  static bool AssertMatrix(IStdFile* stream, const YDObjects::YDTransformMatrix& m,
                           IDocumentFreezerAsserter* asserter) {
    // The matrix is read row by row as in FreezeMatrix, and each number is compared with the
    // tolerance of SameDouble.
    const TransformMatrix& raw = *m.GetHostMatrix();
    for (int i = 0; i < 12; ++i)
      if (!AssertDouble(stream, raw.mat[i / 3][i % 3], kMatrixNames[i], asserter, YD_HERE)) return false;
    return true;
  }

  // The entries of a format's or a record's field map, in map order.
  static void FreezeFieldEntries(IStdFile* stream, const FieldMap& fields) {
    // The number of different names is written. It can be lower than the object's field count,
    // because names that differ only in case share one entry.
    stream->WriteSize(fields.size());
    for (const auto& [name, value] : fields) {
      WriteText(stream, name);
      WriteText(stream, value);
    }
  }
  static bool AssertFieldEntries(IStdFile* stream, const FieldMap& fields, const char* countMessage,
                                 IDocumentFreezerAsserter* asserter) {
    if (!AssertCount(stream, fields.size(), countMessage, asserter, YD_HERE)) return false;
    // Entries are compared by position in sorted order. If one field was renamed and the count
    // stayed the same, the report names the first place where the two sorted lists part.
    for (const auto& [name, value] : fields)
      if (!AssertString(stream, name, "paramName", asserter, YD_HERE) ||
          !AssertString(stream, value, "paramValue", asserter, YD_HERE))
        return false;
    return true;
  }

  // The attached objects, class and attributes blocks, which most records
  // carry first.
  void FreezeAuxClassAttributes(IStdFile* stream, int level) {
    // The attached objects come first, before the class. A record class that uses this must use
    // AssertAuxClassAttributes in its check, or the two orders differ.
    FreezeAux(stream, level);
    FreezeClass(stream, level);
    FreezeAttributes(stream, level);
  }
  bool AssertAuxClassAttributes(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) {
    return AssertAux(stream, level, asserter) && AssertClass(stream, level, asserter) &&
           AssertAttributes(stream, level, asserter);
  }

  // The handle is kept because lists and mesh data are asked for later; it must stay valid as long
  // as the record lives.
  KDObjectHandle fHandle;
  TXString fClassName;
  CRGBColor fClrPenBack, fClrPenFore, fClrFillBack, fClrFillFore;
  bool fPenByClass = false, fFillByClass = false;
  // Filled for every record, but written only by a class that calls FreezeTextureAttributes, as
  // the 3D polygon does.
  std::vector<STextureInfo> fTextures;

 private:
  void ReadMapping(int16_t part, STextureMapping& m) {
    uint8_t raw[kMappingBytes] = {};
    // On failure the mapping keeps its defaults, since nothing has been copied yet.
    if (!gSDK || !gSDK->GetTextureMappingInfo(fHandle, part, raw)) return;
    // Twelve doubles take 96 bytes, so the next value starts at byte 96. memcpy is used because
    // the raw bytes need not be aligned for a double.
    std::memcpy(m.fOriginOrient, raw, sizeof m.fOriginOrient);
    m.fInitialized = raw[96];
    // Bytes 97 to 99 are passed over. From 100 the four bytes of the kind lead to 104, the 16
    // bytes of the offset to 120, and three doubles of 8 bytes each to 144.
    std::memcpy(&m.fParamSpaceKind, raw + 100, 4);
    std::memcpy(m.f2DOffset, raw + 104, 16);
    std::memcpy(&m.f2DScale, raw + 120, 8);
    std::memcpy(&m.f2DRotation, raw + 128, 8);
    std::memcpy(&m.fRadius, raw + 136, 8);
    // Six single bytes, 144 to 149, end the part that is read; the last two of the 152 are not
    // used.
    m.fFlipTexture = raw[144], m.fRepeatH = raw[145], m.fRepeatV = raw[146], m.fUseWorldZ = raw[147];
    m.fAutoAlignPlanar = raw[148], m.fAutoAlignPlanarLongestEdge = raw[149];
  }
};

// The plain container: no class or attributes, just what is attached to the object and what it
// contains. Each member writes its own record between the group's tags, so groups inside groups
// nest.
class CPrimitiveGroup : public CPrimitive {
 public:
  using CPrimitive::CPrimitive;

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Gr:B");
    // At a level above 0 just the two tags are written. Assert applies the same test, so both
    // sides agree on whether content lies between them.
    if (level <= 0) {
      FreezeAux(stream, level);
      FreezeChildren(stream, level);
    }
    WriteTag(stream, "Gr:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Gr:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAux(stream, level, asserter) && AssertChildren(stream, level, asserter)))
      return false;
    // The closing tag also tells whether the group has lost members, because the stored record of
    // a lost one would still stand here.
    return AssertTag(stream, "Gr:E", asserter, YD_HERE);
  }
};

// A layer is a container like the group, with its name and type between the attached objects and
// the members. Layers are built by WithDocumentRecords, not by WithRecord, so one met inside
// another object gets no record.
class CPrimitiveLayer : public CPrimitiveGroup {
 public:
  explicit CPrimitiveLayer(KDObjectHandle h) : CPrimitiveGroup(h) {
    YDObjects::YDLayerObj layer(h);
    fName = layer.GetLayerName();
    fType = layer.GetLayerType();
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Ly:B");
    if (level <= 0) {
      FreezeAux(stream, level);
      WriteText(stream, fName);
      // The type is written as a short and has to be read by AssertShort; another width would
      // shift everything behind it.
      stream->WriteShort(fType);
      FreezeChildren(stream, level);
    }
    WriteTag(stream, "Ly:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Ly:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAux(stream, level, asserter) && AssertString(stream, fName, "fName", asserter, YD_HERE) &&
                        AssertShort(stream, fType, "fType", asserter, YD_HERE) &&
                        AssertChildren(stream, level, asserter)))
      return false;
    return AssertTag(stream, "Ly:E", asserter, YD_HERE);
  }

 protected:
  TXString fName;
  int16_t fType = 0;
};

// Serves two object types: 54, met at the top of the document, and 92, a folder inside a list.
// Unlike the group, it does not write attached objects.
class CPrimitiveSymbolFolder : public CPrimitiveGroup {
 public:
  explicit CPrimitiveSymbolFolder(KDObjectHandle h) : CPrimitiveGroup(h) {
    // Just type 92 has its name read. For the other type, fName stays empty and is written as an
    // empty text, so the layout is the same for both.
    if (TypeOf(h) == 92) fName = NameOf(h);
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "SymF:B");
    if (level <= 0) {
      WriteText(stream, fName);
      FreezeChildren(stream, level);
    }
    WriteTag(stream, "SymF:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "SymF:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertString(stream, fName, "fName", asserter, YD_HERE) &&
                        AssertChildren(stream, level, asserter)))
      return false;
    return AssertTag(stream, "SymF:E", asserter, YD_HERE);
  }

 protected:
  TXString fName;
};

// Laid out like the group but with its own tags, so a stored group in this place is reported as an
// unexpected tag.
class CPrimitiveAUXData : public CPrimitiveGroup {
 public:
  using CPrimitiveGroup::CPrimitiveGroup;

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "AUXD:B");
    if (level <= 0) {
      FreezeAux(stream, level);
      FreezeChildren(stream, level);
    }
    WriteTag(stream, "AUXD:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "AUXD:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAux(stream, level, asserter) && AssertChildren(stream, level, asserter)))
      return false;
    return AssertTag(stream, "AUXD:E", asserter, YD_HERE);
  }
};

// Unlike an instance of a symbol, the definition writes its members, so a change inside a symbol
// is found here.
class CPrimitiveSymbolDef : public CPrimitiveGroup {
 public:
  explicit CPrimitiveSymbolDef(KDObjectHandle h) : CPrimitiveGroup(h) {
    YDObjects::YDSymbolDefObj def(h);
    // The name goes through the host directly, not through the wrapper, and is empty when the host
    // has none to give.
    fName = NameOf(h);
    // The symbol type, insert mode, break mode and insert-as-group value
    // under the names of the symbol wrapper that defines them (Routine312,
    // GetVariable125 to 127; the freezer's record calls them GetSymbolType,
    // GetInsertMode, GetBreakMode and GetInsertAsGroup).
    fType = def.Routine312();
    fInsertMode = def.GetVariable125();
    fBreakMode = def.GetVariable126();
    fInsertAsGroup = def.GetVariable127();
  }

  // The attached objects come twice: before the definition's values and
  // after them.
  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "SDef:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      WriteText(stream, fName);
      stream->WriteShort(fType);
      stream->WriteShort(fInsertMode);
      stream->WriteShort(fBreakMode);
      WriteByte(stream, fInsertAsGroup);
      // The second attached-objects block must stay as long as Assert calls AssertAux a second
      // time after fInsertAsGroup; removing it on one side would put the two out of step.
      FreezeAux(stream, level);
      FreezeChildren(stream, level);
    }
    WriteTag(stream, "SDef:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "SDef:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAuxClassAttributes(stream, level, asserter) &&
                        AssertString(stream, fName, "fName", asserter, YD_HERE) &&
                        AssertShort(stream, fType, "fType", asserter, YD_HERE) &&
                        AssertShort(stream, fInsertMode, "fInsertMode", asserter, YD_HERE) &&
                        AssertShort(stream, fBreakMode, "fBreakMode", asserter, YD_HERE) &&
                        AssertByte(stream, fInsertAsGroup, "fInsertAsGroup", asserter, YD_HERE) &&
                        AssertAux(stream, level, asserter) && AssertChildren(stream, level, asserter)))
      return false;
    return AssertTag(stream, "SDef:E", asserter, YD_HERE);
  }

 protected:
  TXString fName;
  int16_t fType = 0, fInsertMode = 0, fBreakMode = 0;
  bool fInsertAsGroup = false;
};

// The object's own contents are not written.
class CPrimitiveParametric : public CPrimitiveGroup {
 public:
  explicit CPrimitiveParametric(KDObjectHandle h) : CPrimitiveGroup(h) {
    YDObjects::YDParametricObj p(h);
    fName = p.GetParametricName();
    // The matrix is read once, when the record is built, so a parametric object that was moved or
    // turned is found through its placement.
    YDObjects::YDObject(h).GetEntityMatrix(localTransform);
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Prm:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      WriteText(stream, fName);
      // The members are not walked although this class derives from the group. Attached records
      // are still compared, since they are part of the attached objects.
      FreezeMatrix(stream, localTransform);
    }
    WriteTag(stream, "Prm:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Prm:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAuxClassAttributes(stream, level, asserter) &&
                        AssertString(stream, fName, "fName", asserter, YD_HERE) &&
                        AssertMatrix(stream, localTransform, asserter)))
      return false;
    return AssertTag(stream, "Prm:E", asserter, YD_HERE);
  }

 protected:
  TXString fName;
  YDObjects::YDTransformMatrix localTransform;
};

class CPrimitiveLocus2D : public CPrimitive {
 public:
  // The position is read once, so the same two numbers serve the writer and the check.
  explicit CPrimitiveLocus2D(KDObjectHandle h) : CPrimitive(h) { fPt = YDObjects::YDLocus2DObj(h).GetPosition(); }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Lc2D:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      WriteDouble(stream, fPt.x);
      WriteDouble(stream, fPt.y);
    }
    WriteTag(stream, "Lc2D:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Lc2D:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAuxClassAttributes(stream, level, asserter) &&
                        AssertDouble(stream, fPt.x, "fPt.x", asserter, YD_HERE) &&
                        AssertDouble(stream, fPt.y, "fPt.y", asserter, YD_HERE)))
      return false;
    return AssertTag(stream, "Lc2D:E", asserter, YD_HERE);
  }

 protected:
  YDObjects::YDPoint2D fPt;
};

class CPrimitiveLine : public CPrimitive {
 public:
  explicit CPrimitiveLine(KDObjectHandle h) : CPrimitive(h) {
    // Both points start at zero, so a missing host gives a line from (0, 0) to (0, 0) and not
    // random numbers.
    WorldPt a{}, b{};
    if (gHostCallBack) JD_GetEndPoints(gHostCallBack, h, &a, &b);
    fPt1 = YDObjects::YDPoint2D(a.x, a.y);
    fPt2 = YDObjects::YDPoint2D(b.x, b.y);
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Ln2D:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      // Start point first, then end point. The order counts, so a line drawn the other way round
      // is reported as different.
      for (double v : {fPt1.x, fPt1.y, fPt2.x, fPt2.y}) WriteDouble(stream, v);
    }
    WriteTag(stream, "Ln2D:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Ln2D:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAuxClassAttributes(stream, level, asserter) &&
                        AssertDouble(stream, fPt1.x, "fPt1.x", asserter, YD_HERE) &&
                        AssertDouble(stream, fPt1.y, "fPt1.y", asserter, YD_HERE) &&
                        AssertDouble(stream, fPt2.x, "fPt2.x", asserter, YD_HERE) &&
                        AssertDouble(stream, fPt2.y, "fPt2.y", asserter, YD_HERE)))
      return false;
    return AssertTag(stream, "Ln2D:E", asserter, YD_HERE);
  }

 protected:
  YDObjects::YDPoint2D fPt1, fPt2;
};

// Rectangles and polygons, and polylines, whose vertices also carry their
// type and visibility.
class CPrimitivePolygon2D : public CPrimitive {
 public:
  // The caller decides what kind of shape this is, by the object's type. The flag is stored as
  // well, so a polygon that became a polyline is noticed even with the same points.
  CPrimitivePolygon2D(KDObjectHandle h, bool isPolyline) : CPrimitive(h), fIsPolyline(isPolyline) {
    YDObjects::YDPolygon2DObj(h).GetPolygon(fPoly2D);
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Pl2D:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      WriteByte(stream, fIsPolyline);
      WriteByte(stream, fPoly2D.IsClosed());
      // The count comes before the points, as the check has to know that both lists are equally
      // long before it walks the live one.
      stream->WriteSize(fPoly2D.GetVertexCount());
      for (size_t i = 0; i < fPoly2D.GetVertexCount(); ++i) {
        const YDObjects::YDPoint2D pt = fPoly2D.GetVertexAt(i);
        WriteDouble(stream, pt.x);
        WriteDouble(stream, pt.y);
        // Vertex type and visibility are in the stream only for a polyline. The check branches on
        // the live flag, which is correct because the stored flag was compared with it first.
        if (fIsPolyline) {
          stream->WriteShort(int16_t(fPoly2D.GetVertexType(i)));
          WriteByte(stream, fPoly2D.GetVertexVisible(i));
        }
      }
    }
    WriteTag(stream, "Pl2D:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Pl2D:B", asserter, YD_HERE)) return false;
    if (level <= 0) {
      if (!AssertAuxClassAttributes(stream, level, asserter) ||
          !AssertByte(stream, fIsPolyline, "fIsPolyline", asserter, YD_HERE) ||
          !AssertByte(stream, fPoly2D.IsClosed(), "fPoly2D.IsClosed()", asserter, YD_HERE) ||
          !AssertCount(stream, fPoly2D.GetVertexCount(), "Poly line vertex count doesn't match", asserter, YD_HERE))
        return false;
      // The walk goes by the live vertices. It cannot run past the stored ones, since the counts
      // have just been found equal.
      for (size_t i = 0; i < fPoly2D.GetVertexCount(); ++i) {
        const YDObjects::YDPoint2D pt = fPoly2D.GetVertexAt(i);
        if (!AssertDouble(stream, pt.x, "vertexPt.x", asserter, YD_HERE) ||
            !AssertDouble(stream, pt.y, "vertexPt.y", asserter, YD_HERE))
          return false;
        if (fIsPolyline &&
            !(AssertShort(stream, int16_t(fPoly2D.GetVertexType(i)), "vertexType", asserter, YD_HERE) &&
              AssertByte(stream, fPoly2D.GetVertexVisible(i), "vertexVisible", asserter, YD_HERE)))
          return false;
      }
    }
    return AssertTag(stream, "Pl2D:E", asserter, YD_HERE);
  }

 protected:
  Math::YDPolygon2D fPoly2D;
  bool fIsPolyline;
};

// A record format: its name, two flags and its fields. Class, attributes and attached objects are
// not written for it.
class CPrimitiveFormat : public CPrimitive {
 public:
  explicit CPrimitiveFormat(KDObjectHandle h) : CPrimitive(h) {
    YDObjects::YDRecordFormatObj f(h, 1);
    fName = f.GetFormatName();
    fIsParametric = f.IsParametricFormat();
    // The format's visibility, object variable 900, under the name the
    // record format wrapper gives it; the freezer's record calls it IsVisible.
    fIsVisible = f.GetFormatVariable900();
    // emplace does not replace an entry that exists, so the first of two equal names wins. A field
    // count of 0 leaves the map empty.
    for (int64_t i = 0, n = f.GetFieldCount(); i < n; ++i) fFields.emplace(f.GetFieldName(i), f.GetFieldStringByIndex(i));
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Form:B");
    if (level <= 0) {
      WriteText(stream, fName);
      WriteByte(stream, fIsParametric);
      WriteByte(stream, fIsVisible);
      // Writes the number of entries and then name and value of each, in the order of the map.
      FreezeFieldEntries(stream, fFields);
    }
    WriteTag(stream, "Form:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Form:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertString(stream, fName, "fName", asserter, YD_HERE) &&
                        AssertByte(stream, fIsParametric, "fIsParametric", asserter, YD_HERE) &&
                        AssertByte(stream, fIsVisible, "fIsVisible", asserter, YD_HERE) &&
                        AssertFieldEntries(stream, fFields, "Format parameters count doesn't match", asserter)))
      return false;
    return AssertTag(stream, "Form:E", asserter, YD_HERE);
  }

 protected:
  TXString fName;
  bool fIsParametric = false, fIsVisible = false;
  FieldMap fFields;
};

// A record is laid out like a format, but without the visibility flag and with its own tags. The
// name stored is that of the format it belongs to.
class CPrimitiveRecord : public CPrimitive {
 public:
  explicit CPrimitiveRecord(KDObjectHandle h) : CPrimitive(h) {
    YDObjects::YDRecordObj r(h, 1);
    fRecordName = r.GetFormatName();
    fIsParametric = r.IsParametricFormat();
    // The field values are read as text, so they are compared as text and without the tolerance
    // that doubles get.
    for (int64_t i = 0, n = r.GetFieldCount(); i < n; ++i) fFields.emplace(r.GetFieldName(i), r.GetFieldStringByIndex(i));
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Rec:B");
    if (level <= 0) {
      WriteText(stream, fRecordName);
      WriteByte(stream, fIsParametric);
      FreezeFieldEntries(stream, fFields);
    }
    WriteTag(stream, "Rec:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Rec:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertString(stream, fRecordName, "fRecordName", asserter, YD_HERE) &&
                        AssertByte(stream, fIsParametric, "fIsParametric", asserter, YD_HERE) &&
                        AssertFieldEntries(stream, fFields, "Record parameters count doesn't match", asserter)))
      return false;
    return AssertTag(stream, "Rec:E", asserter, YD_HERE);
  }

 protected:
  TXString fRecordName;
  bool fIsParametric = false;
  FieldMap fFields;
};

// Like the 2D polygon, but with a third coordinate, without vertex types and with the textures of
// its parts.
class CPrimitivePolygon3D : public CPrimitive {
 public:
  explicit CPrimitivePolygon3D(KDObjectHandle h) : CPrimitive(h) { YDObjects::YDPolygon3DObj(h).GetPolygon(fPoly3D); }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Pl3D:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      // The textures stand between the attributes and the closed flag, and Assert reads them
      // there.
      FreezeTextureAttributes(stream, level);
      WriteByte(stream, fPoly3D.IsClosed());
      stream->WriteSize(fPoly3D.GetVertexCount());
      for (size_t i = 0; i < fPoly3D.GetVertexCount(); ++i) {
        const YDObjects::YDPoint3D pt = fPoly3D.GetVertexAt(i);
        // The braces evaluate to x, y and z in that order, the order of the three comparisons in
        // Assert.
        for (double v : {pt.x, pt.y, pt.z}) WriteDouble(stream, v);
      }
    }
    WriteTag(stream, "Pl3D:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Pl3D:B", asserter, YD_HERE)) return false;
    if (level <= 0) {
      if (!AssertAuxClassAttributes(stream, level, asserter) || !AssertTextureAttributes(stream, level, asserter) ||
          !AssertByte(stream, fPoly3D.IsClosed(), "fPoly3D.IsClosed()", asserter, YD_HERE) ||
          !AssertCount(stream, fPoly3D.GetVertexCount(), "Poly line vertex count doesn't match", asserter, YD_HERE))
        return false;
      for (size_t i = 0; i < fPoly3D.GetVertexCount(); ++i) {
        const YDObjects::YDPoint3D pt = fPoly3D.GetVertexAt(i);
        if (!AssertDouble(stream, pt.x, "vertexPt.x", asserter, YD_HERE) ||
            !AssertDouble(stream, pt.y, "vertexPt.y", asserter, YD_HERE) ||
            !AssertDouble(stream, pt.z, "vertexPt.z", asserter, YD_HERE))
          return false;
      }
    }
    return AssertTag(stream, "Pl3D:E", asserter, YD_HERE);
  }

 protected:
  Math::YDPolygon3D fPoly3D;
};

// After the blocks every mesh carries comes the mesh's own data, when the
// host hands it out: coordinates and normals of every vertex whatever the
// flags say, the smoothing, the faces with their parts, the parts' textures.
class CPrimitiveMesh : public CPrimitive {
 public:
  using CPrimitive::CPrimitive;

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Msh:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      // When the host gives no data, the close tag follows the shared blocks directly. Nothing in
      // the stream marks this; it shows in the check when the next string or value does not fit.
      if (MeshDataPtr data = MeshDataOf(fHandle)) FreezeMesh(stream, *data);
    }
    WriteTag(stream, "Msh:E");
  }
  // The mesh data is released before the close tag is compared.
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Msh:B", asserter, YD_HERE)) return false;
    if (level <= 0) {
      if (!AssertAuxClassAttributes(stream, level, asserter)) return false;
      // The data lives in the scope of this if, so it is released on the failing path as well.
      if (MeshDataPtr data = MeshDataOf(fHandle))
        if (!AssertMesh(stream, *data, asserter)) return false;
    }
    return AssertTag(stream, "Msh:E", asserter, YD_HERE);
  }

 private:
  static void FreezeMesh(IStdFile* stream, IMeshObjectData& d) {
    // The two flags are compared but do not steer the layout: coordinates and normals follow
    // either way, so each vertex takes eight doubles, 64 bytes.
    WriteByte(stream, d.HasVertexUVCoords());
    WriteByte(stream, d.HasVertexNormals());
    // The count is kept in a variable, so the number written and the number of turns of the loop
    // are sure to agree.
    const uint64_t vertices = d.GetVertexCount();
    stream->WriteSize(vertices);
    for (uint64_t i = 0; i < vertices; ++i) {
      const WorldPt3 p = d.GetVertex(i), n = d.GetNormal(i);
      const WorldPt uv = d.GetUVCoord(i);
      // Position, then texture coordinate, then normal. The normal is fetched together with the
      // position but written last, and AssertMesh follows the written order.
      for (double v : {p.x, p.y, p.z, uv.x, uv.y, n.x, n.y, n.z}) WriteDouble(stream, v);
    }
    stream->WriteShort(d.GetMeshSmoothing());
    WriteDouble(stream, d.GetCreaseAngle());
    WriteByte(stream, d.HasFaceTextures());
    const uint64_t faces = d.GetFaceCount();
    stream->WriteSize(faces);
    for (uint64_t f = 0; f < faces; ++f) {
      const uint64_t corners = d.GetFaceVertexCount(f);
      // Each face carries its own number of corners, since faces need not have the same number.
      stream->WriteSize(corners);
      for (uint64_t c = 0; c < corners; ++c) stream->WriteSize(d.GetFaceVertexIndex(f, c));
      // One more number follows the corners of each face. The check has to read it to reach the
      // next face.
      stream->WriteSize(d.GetFacePart(f));
    }
    const uint64_t parts = d.GetPartCount();
    stream->WriteSize(parts);
    for (uint64_t p = 0; p < parts; ++p) stream->WriteInt(d.GetPartTexture(p));
  }

  // A count of the mesh: the stored one is read even after an earlier step
  // of the same mesh failed, and is then reported as not matching too, so a
  // failed mesh check can be followed by a count report. True only when no
  // earlier step failed and the count matches.
  static bool AssertMeshCount(IStdFile* stream, uint64_t live, bool earlierFailed, const char* message,
                              IDocumentFreezerAsserter* asserter, SSourceLocation at) {
    uint64_t s = 0;
    stream->ReadSize(s);
    if (!earlierFailed && s == live) return true;
    Report(asserter, message, at);
    return false;
  }
  // A stored vertex index, compared without a report.
  static bool SameIndex(IStdFile* stream, uint64_t live) {
    uint64_t s = 0;
    stream->ReadSize(s);
    return s == live;
  }

  static bool AssertMesh(IStdFile* stream, IMeshObjectData& d, IDocumentFreezerAsserter* asserter) {
    // A failure in the flags does not return at once. It is carried in ok, so that the vertex
    // count is still read next.
    bool ok = AssertByte(stream, d.HasVertexUVCoords(), "meshData->HasVertexUVCoords()", asserter, YD_HERE) &&
              AssertByte(stream, d.HasVertexNormals(), "meshData->HasVertexNormals()", asserter, YD_HERE);
    const uint64_t vertices = d.GetVertexCount();
    // The earlier failure goes in as an argument, and the result then covers both steps. Writing
    // ok && before the call would skip the read.
    ok = AssertMeshCount(stream, vertices, !ok, "mesh vertex count doesn't match", asserter, YD_HERE);
    // ok in the loop condition stops the walk at the first vertex that differs.
    for (uint64_t i = 0; i < vertices && ok; ++i) {
      const WorldPt3 p = d.GetVertex(i), n = d.GetNormal(i);
      const WorldPt uv = d.GetUVCoord(i);
      ok = AssertDouble(stream, p.x, "vertex.x", asserter, YD_HERE) &&
           AssertDouble(stream, p.y, "vertex.y", asserter, YD_HERE) &&
           AssertDouble(stream, p.z, "vertex.z", asserter, YD_HERE) &&
           AssertDouble(stream, uv.x, "uvCoord.x", asserter, YD_HERE) &&
           AssertDouble(stream, uv.y, "uvCoord.y", asserter, YD_HERE) &&
           AssertDouble(stream, n.x, "normal.x", asserter, YD_HERE) &&
           AssertDouble(stream, n.y, "normal.y", asserter, YD_HERE) &&
           AssertDouble(stream, n.z, "normal.z", asserter, YD_HERE);
    }
    // With ok already false, none of these three is read, because && stops before the first call.
    ok = ok && AssertShort(stream, d.GetMeshSmoothing(), "meshSmoothing", asserter, YD_HERE) &&
         AssertDouble(stream, d.GetCreaseAngle(), "creaseAngle", asserter, YD_HERE) &&
         AssertByte(stream, d.HasFaceTextures(), "meshData->HasFaceTextures()", asserter, YD_HERE);
    const uint64_t faces = d.GetFaceCount();
    ok = AssertMeshCount(stream, faces, !ok, "mesh faces count doesn't match", asserter, YD_HERE);
    // A face whose index count differs is reported; an index that differs
    // fails the face without a report. The face's further number is read,
    // not compared.
    bool faceFailed = false;
    // Runs by the live face count, which is known to equal the stored one when ok is true. With ok
    // false, no face is read.
    for (uint64_t f = 0; f < faces && ok && !faceFailed; ++f) {
      const uint64_t corners = d.GetFaceVertexCount(f);
      if (!AssertMeshCount(stream, corners, false, "mesh face vertex indices count doesn't match", asserter,
                           YD_HERE)) {
        faceFailed = true;
        break;
      }
      // Indexes are compared in order, so a face with the same corners in another order counts as
      // changed.
      for (uint64_t c = 0; c < corners && !faceFailed; ++c) faceFailed = !SameIndex(stream, d.GetFaceVertexIndex(f, c));
      if (faceFailed) break;
      uint64_t further = 0;
      stream->ReadSize(further);
    }
    const uint64_t parts = d.GetPartCount();
    // The call stands on the left of &&, so the part count is read even when ok is false. The
    // right side then keeps an earlier failure from being lost.
    ok = AssertMeshCount(stream, parts, faceFailed, "mesh parts count doesn't match", asserter, YD_HERE) && ok;
    // The number of turns is the live part count, and ok is true only if the stored count was the
    // same.
    for (uint64_t p = 0; p < parts && ok; ++p) ok = AssertInt(stream, d.GetPartTexture(p), "texture", asserter, YD_HERE);
    return ok;
  }
};

// The definition's contents are not written.
class CPrimitiveSymbol : public CPrimitive {
 public:
  explicit CPrimitiveSymbol(KDObjectHandle h) : CPrimitive(h) {
    // Without the host the definition is null, and NameOf turns that into an empty name. The
    // symbol is tied to its definition by name, so a renamed definition shows up at each instance.
    fSymbolDefName = NameOf(gHostCallBack ? JD_GetDefinition(gHostCallBack, h) : nullptr);
    YDObjects::YDObject(h).GetEntityMatrix(localTransform);
  }

  void Freeze(IStdFile* stream, int level) override {
    WriteTag(stream, "Sym:B");
    if (level <= 0) {
      FreezeAuxClassAttributes(stream, level);
      WriteText(stream, fSymbolDefName);
      FreezeMatrix(stream, localTransform);
    }
    WriteTag(stream, "Sym:E");
  }
  bool Assert(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter) override {
    if (!AssertTag(stream, "Sym:B", asserter, YD_HERE)) return false;
    if (level <= 0 && !(AssertAuxClassAttributes(stream, level, asserter) &&
                        AssertString(stream, fSymbolDefName, "fSymbolDefName", asserter, YD_HERE) &&
                        AssertMatrix(stream, localTransform, asserter)))
      return false;
    return AssertTag(stream, "Sym:E", asserter, YD_HERE);
  }

 protected:
  TXString fSymbolDefName;
  YDObjects::YDTransformMatrix localTransform;
};

namespace {

// Builds the record of an object of a listed kind on the stack, hands it to
// use and destroys it; objects of other kinds get no record, and nothing
// inside them is visited.
template <class Use>
void WithRecord(KDObjectHandle h, Use&& use) {
  // A record's Freeze can walk its own members and come back here, so each nested level holds one
  // record on the stack. A new kind needs a case here, and with it old snapshots no longer fit
  // documents that contain such objects.
  switch (TypeOf(h)) {
    case 17: { CPrimitiveLocus2D r(h); use(r); break; }
    case 2: { CPrimitiveLine r(h); use(r); break; }
    case 11: { CPrimitiveGroup r(h); use(r); break; }
    case 25: { CPrimitivePolygon3D r(h); use(r); break; }
    case 40: { CPrimitiveMesh r(h); use(r); break; }
    case 3:
    // Types 3 and 5 share a record and are written alike, with the polyline flag off. Type 21 uses
    // the same class with the flag on.
    case 5: { CPrimitivePolygon2D r(h, false); use(r); break; }
    case 21: { CPrimitivePolygon2D r(h, true); use(r); break; }
    case 92: { CPrimitiveSymbolFolder r(h); use(r); break; }
    case 86: { CPrimitiveParametric r(h); use(r); break; }
    case 47: { CPrimitiveFormat r(h); use(r); break; }
    case 48: { CPrimitiveRecord r(h); use(r); break; }
    case 16: { CPrimitiveSymbolDef r(h); use(r); break; }
    case 15: { CPrimitiveSymbol r(h); use(r); break; }
    // use is not called at all here, so an object of an unlisted kind leaves no trace in the file,
    // and the check passes over it in the same way.
    default: break;
  }
}

// The document's top: the symbol folders (type 54) and attached data
// (type 57) on the root object, then the layers; each record goes to use,
// and the walk ends when use answers false.
template <class Use>
void WithDocumentRecords(Use&& use) {
  // Without a host or a root there are no records, and use is not called.
  KDObjectHandle root = gSDK ? gSDK->GetDrawingHeader() : nullptr;
  if (!root) return;
  // The attached list comes before the layers in the file. The writer and the check share this
  // function, so their order cannot differ.
  for (KDObjectHandle h = FirstAux(root); h; h = Next(h)) {
    const int16_t type = TypeOf(h);
    if (type == 54) {
      CPrimitiveSymbolFolder r(h);
      // The answer of use is tested after each record; return leaves both walks at once, so a
      // failed check does not go on to the layers.
      if (!use(r)) return;
    } else if (type == 57) {
      CPrimitiveAUXData r(h);
      if (!use(r)) return;
    }
  }
  // Members of the root with a type other than 31 are passed over, together with what they
  // contain.
  for (KDObjectHandle h = FirstMember(root); h; h = Next(h))
    if (TypeOf(h) == 31) {
      CPrimitiveLayer r(h);
      if (!use(r)) return;
    }
}

}  // namespace

void CPrimitive::FreezeChildren(IStdFile* stream, int level, KDObjectHandle first) {
  // Starts at first or, when it is null, at the first member, and follows the host's chain to its
  // end. Given an object from the middle of a list, it would write just the rest of that list.
  for (KDObjectHandle h = first ? first : FirstMember(fHandle); h; h = Next(h))
    WithRecord(h, [&](CPrimitive& record) { record.Freeze(stream, level); });
}

bool CPrimitive::AssertChildren(IStdFile* stream, int level, IDocumentFreezerAsserter* asserter,
                                KDObjectHandle first) {
  bool ok = true;
  // ok is changed only when a record is built, so an object without one keeps the result so far.
  // If the document has gained an object, the record's opening tag is compared with whatever the
  // shorter stored list has there, usually the parent's end tag.
  for (KDObjectHandle h = first ? first : FirstMember(fHandle); h && ok; h = Next(h))
    WithRecord(h, [&](CPrimitive& record) { ok = record.Assert(stream, level, asserter); });
  return ok;
}

}  // namespace DocumentFreezer

// Writes the level and then the records of the whole document. If the file cannot be opened, it
// returns without a word, as there is no result to report it with.
void CDocumentFreezer::Freeze(Yardlow::Filing::IFileIdentifier* file, int mode) {
  YCOMPtr<IStdFile> out = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!out || !file || out->OpenWrite(file, false, false) != Yardlow::Filing::kFilingOK) return;
  // Mode 1 is stored as 0 and other modes as they are. Assert accepts a header of 0, so modes 0
  // and 1 give files it can check.
  const int32_t level = mode == 1 ? 0 : mode;
  // The level must be the first number in the file, because Assert reads it before it touches a
  // record.
  out->WriteInt(level);
  if (level <= 0)
    DocumentFreezer::WithDocumentRecords([&](DocumentFreezer::CPrimitive& record) {
      record.Freeze(out.Get(), level);
      // True keeps the walk going; the writer has no reason to stop early.
      return true;
    });
  out->Close();
}

bool CDocumentFreezer::Assert(Yardlow::Filing::IFileIdentifier* file, int& outLevel,
                              IDocumentFreezerAsserter* asserter) {
  YCOMPtr<IStdFile> in = QueryHostInterface<IStdFile>(IID_IStdFile);
  // A missing service, a null file or a failed open gives false without a report, and outLevel
  // keeps its old value.
  if (!in || !file || in->OpenRead(file, false) != Yardlow::Filing::kFilingOK) return false;
  int32_t level = 0;
  in->ReadInt(level);
  // Just level 0 is accepted, so the records are always checked with their content.
  if (level != 0) {
    DocumentFreezer::Report(asserter, "Incorrect file version", YD_HERE);
    in->Close();
    return false;
  }
  // Set before the comparison, so the caller gets the level even when a record then differs.
  outLevel = level;
  bool ok = true;
  DocumentFreezer::WithDocumentRecords([&](DocumentFreezer::CPrimitive& record) {
    // The assignment stores the result for the code after the walk and also returns it, which ends
    // the walk at the first record that fails.
    return ok = record.Assert(in.Get(), level, asserter);
  });
  // A snapshot with records left after the walk froze something the
  // document no longer has (a layer, a list entry at the top).
  bool atEnd = true;
  // The end is looked at only after a full match. atEnd stays true otherwise, so a difference
  // already reported does not bring a second message about extra records.
  if (ok) in->GetEOF(atEnd);
  if (!atEnd) {
    DocumentFreezer::Report(asserter, "The frozen file holds more records than the document", YD_HERE);
    ok = false;
  }
  in->Close();
  return ok;
}

}  // namespace YDFC::Tools
