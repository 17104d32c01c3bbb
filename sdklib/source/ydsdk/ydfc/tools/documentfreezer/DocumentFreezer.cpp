// The document freezer. Every record writes and compares its values through
// one body, so the order of a snapshot and of its comparison cannot drift:
// the stream either writes each value or reads it back and checks it
// against the document's value, stopping at the first difference.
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

namespace {

constexpr double kEpsilon = 1e-6;
constexpr int16_t kTextureFirstPart = 3, kTextureLastPart = 26;
constexpr size_t kMappingBytes = 152;

std::string Printf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }
KDObjectHandle Next(KDObjectHandle h) { return gSDK ? gSDK->GetNextObject(h) : nullptr; }
KDObjectHandle FirstMember(KDObjectHandle h) { return gSDK ? gSDK->GetFirstMemberObject(h) : nullptr; }
KDObjectHandle FirstAux(KDObjectHandle h) { return JD_FirstAuxObject(gHostCallBack, h); }
TXString NameOf(KDObjectHandle h) {
  TXString name;
  if (h && gSDK) gSDK->GetObjectName(h, name);
  return name;
}

}  // namespace

// A snapshot being written, or read back and compared with the document.
// Once a comparison failed every further step does nothing.
class Stream {
 public:
  Stream(IStdFile* file, bool writing, IDocumentFreezerAsserter* asserter)
      : fFile(file), fWriting(writing), fAsserter(asserter) {}
  bool Writing() const { return fWriting; }
  bool Ok() const { return fOk; }

  void Fail(const std::string& message, int line) {
    if (!fOk) return;
    fOk = false;
    if (fAsserter) {
      TXString text;
      text = message.c_str();
      fAsserter->ReportFailure(text, __FILE__, line);
    }
  }

  void Tag(const char* tag, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteString(TXString(tag), 1);
      return;
    }
    TXString read;
    if (fFile->ReadString(read) != Yardlow::Filing::kFilingOK) {
      // The snapshot ends where the document goes on (an object, a layer or
      // a list more than was frozen) or is broken: the comparison fails, and
      // only a tag that was read is worth a report.
      fOk = false;
      return;
    }
    if (!(read == TXString(tag)))
      Fail(Printf("Unexpected tag found '%s' while looking for '%s'", read.GetCharPtr(), tag), line);
  }

  void Byte(uint8_t live, const char* name, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteBool(live);
      return;
    }
    uint8_t s = 0;
    fFile->ReadBool(s);
    if (s != live) Fail(Printf("Unexpected value %d when it should be %d for variable '%s'", s, live, name), line);
  }
  void Bool(bool live, const char* name, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteBool(live ? 1 : 0);
      return;
    }
    uint8_t s = 0;
    fFile->ReadBool(s);
    if (s != (live ? 1 : 0))
      Fail(Printf("Unexpected value %s when it should be %s for variable '%s'", s ? "TRUE" : "FALSE",
                  live ? "TRUE" : "FALSE", name),
           line);
  }
  void Short(int16_t live, const char* name, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteShort(live);
      return;
    }
    int16_t s = 0;
    fFile->ReadShort(s);
    if (s != live)
      Fail(Printf("Unexpected value %d when it should be %d for variable '%s'", unsigned(uint16_t(s)),
                  unsigned(uint16_t(live)), name),
           line);
  }
  void Int(int32_t live, const char* name, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteInt(live);
      return;
    }
    int32_t s = 0;
    fFile->ReadInt(s);
    if (s != live)
      Fail(Printf("Unexpected value %u when it should be %u for variable '%s'", uint32_t(s), uint32_t(live), name),
           line);
  }
  void Double(double live, const char* name, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteBuffer(&live, sizeof live);
      return;
    }
    double s = 0;
    if (fFile->ReadBuffer(&s, sizeof s) != Yardlow::Filing::kFilingOK) s = 0;
    if (!SameDouble(s, live))
      Fail(Printf("Unexpected value %f when it should be %f for variable '%s'", s, live, name), line);
  }
  void String(const TXString& live, const char* name, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteString(live, 1);
      return;
    }
    TXString s;
    fFile->ReadString(s);
    if (!(s == live))
      Fail(Printf("Unexpected value '%s' when it should be '%s' for variable '%s'", s.GetCharPtr(), live.GetCharPtr(),
                  name),
           line);
  }
  void Color(const CRGBColor& live, const char* name, int line) {
    if (!fOk) return;
    const uint8_t l[3] = {live.GetRed(), live.GetGreen(), live.GetBlue()};
    if (fWriting) {
      for (uint8_t c : l) fFile->WriteBool(c);
      return;
    }
    uint8_t s[3] = {0, 0, 0};
    for (uint8_t& c : s) fFile->ReadBool(c);
    if (s[0] != l[0] || s[1] != l[1] || s[2] != l[2])
      Fail(Printf("Unexpected color (%d,%d,%d) when it should be (%d,%d,%d) for variable '%s'", s[0], s[1], s[2], l[0],
                  l[1], l[2], name),
           line);
  }
  // A list's length: written, or read and compared exactly. Nothing is
  // allocated by the stored count; the walk goes on by the live one.
  void Count(uint64_t live, const char* message, int line) {
    if (!fOk) return;
    if (fWriting) {
      fFile->WriteSize(live);
      return;
    }
    uint64_t s = 0;
    fFile->ReadSize(s);
    if (s != live) Fail(message, line);
  }

  // The counts of a mesh: the stored one is read even after an earlier step
  // of the same mesh failed, and then reported as not matching too, so a
  // failed mesh check can be followed by one count report. False when it
  // does not match.
  bool MeshCount(uint64_t live, bool earlierFailed, const char* message, int line) {
    if (fWriting) {
      if (fOk) fFile->WriteSize(live);
      return fOk;
    }
    uint64_t s = 0;
    fFile->ReadSize(s);
    if (!earlierFailed && s == live) return true;
    fOk = false;
    if (fAsserter) {
      TXString text;
      text = message;
      fAsserter->ReportFailure(text, __FILE__, line);
    }
    return false;
  }
  // A stored count compared without a report, or (compare false) only read;
  // false (and failed) when it differs.
  bool SilentCount(uint64_t live, bool compare = true) {
    if (!fOk) return false;
    if (fWriting) {
      fFile->WriteSize(live);
      return true;
    }
    uint64_t s = 0;
    fFile->ReadSize(s);
    if (compare && s != live) fOk = false;
    return fOk;
  }

  // Whether the snapshot holds nothing more after the comparison's walk.
  bool AtEnd() {
    bool atEnd = true;
    fFile->GetEOF(atEnd);
    return atEnd;
  }

  static bool SameDouble(double s, double l) {
    if (std::isnan(s) || std::isnan(l)) return false;
    const double d = std::fabs(s - l);
    if (std::fabs(s) <= kEpsilon || std::fabs(l) <= kEpsilon) return d <= kEpsilon;
    return d <= std::max(std::fabs(s), std::fabs(l)) * kEpsilon;
  }

 private:
  IStdFile* fFile;
  bool fWriting;
  IDocumentFreezerAsserter* fAsserter;
  bool fOk = true;
};

bool SameDouble(double stored, double live) { return Stream::SameDouble(stored, live); }

#define YD_AT __LINE__

// The mapping values of one textured part.
struct STextureMapping {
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

class CPrimitive {
 public:
  explicit CPrimitive(KDObjectHandle h) : fHandle(h) {
    if (gHostCallBack) {
      const int32_t cls = JD_GetObjectClass(gHostCallBack, h);
      if (JD_IsValidClassIndex(gHostCallBack, cls)) JD_GetClassName(gHostCallBack, cls, fClassName);
    }
    YDObjects::YDObjectAttr attr(h);
    fClrPenBack = attr.GetPenBackColor();
    fClrPenFore = attr.GetPenForeColor();
    fPenByClass = attr.IsPenColorByClass();
    fClrFillBack = attr.GetFillBackColor();
    fClrFillFore = attr.GetFillForeColor();
    fFillByClass = attr.IsFillColorByClass();
    for (int16_t part = kTextureFirstPart; part <= kTextureLastPart && gSDK; ++part) {
      const int32_t ref = gSDK->GetTextureRef(h, part, false);
      if (!ref) continue;
      STextureInfo info;
      gSDK->GetNameByIndex(ref, info.fName);
      if (info.fName.IsEmpty()) continue;
      info.fPartID = part;
      ReadMapping(part, info.fMapping);
      fTextures.push_back(info);
    }
  }
  virtual ~CPrimitive() = default;
  CPrimitive(const CPrimitive&) = delete;
  CPrimitive& operator=(const CPrimitive&) = delete;

  void Run(Stream& s) {
    s.Tag(OpenTag(), YD_AT);
    Body(s);
    s.Tag(CloseTag(), YD_AT);
  }

 protected:
  virtual const char* OpenTag() const = 0;
  virtual const char* CloseTag() const = 0;
  virtual void Body(Stream& s) = 0;

  void Aux(Stream& s) {
    s.Tag("AUX:B", YD_AT);
    if (KDObjectHandle first = FirstAux(fHandle)) Children(s, first);
    s.Tag("AUX:E", YD_AT);
  }
  void Class(Stream& s) {
    s.Tag("Cls:B", YD_AT);
    s.String(fClassName, "fClassName", YD_AT);
    s.Tag("Cls:E", YD_AT);
  }
  void Attributes(Stream& s) {
    s.Tag("Att:B", YD_AT);
    s.Color(fClrPenBack, "fClrPenBack", YD_AT);
    s.Color(fClrPenFore, "fClrPenFore", YD_AT);
    s.Bool(fPenByClass, "fPenByClass", YD_AT);
    s.Color(fClrFillBack, "fClrFillBack", YD_AT);
    s.Color(fClrFillFore, "fClrFillFore", YD_AT);
    s.Bool(fFillByClass, "fFillByClass", YD_AT);
    s.Tag("Att:E", YD_AT);
  }
  void TextureAttributes(Stream& s) {
    static const char* const kOrient[12] = {
        "textureInfo.fMapping.fOriginOrient.v1.a00 ", "textureInfo.fMapping.fOriginOrient.v1.a01 ",
        "textureInfo.fMapping.fOriginOrient.v1.a02 ", "textureInfo.fMapping.fOriginOrient.v1.a10 ",
        "textureInfo.fMapping.fOriginOrient.v1.a11 ", "textureInfo.fMapping.fOriginOrient.v1.a12 ",
        "textureInfo.fMapping.fOriginOrient.v1.a20 ", "textureInfo.fMapping.fOriginOrient.v1.a21 ",
        "textureInfo.fMapping.fOriginOrient.v1.a22 ", "textureInfo.fMapping.fOriginOrient.v1.xOff",
        "textureInfo.fMapping.fOriginOrient.v1.yOff", "textureInfo.fMapping.fOriginOrient.v1.zOff"};
    s.Tag("TAt:B", YD_AT);
    s.Count(fTextures.size(), "Texture attributes count doesn't match", YD_AT);
    for (const STextureInfo& t : fTextures) {
      if (!s.Ok()) break;
      const STextureMapping& m = t.fMapping;
      s.Int(t.fPartID, "textureInfo.fPartID", YD_AT);
      s.Byte(m.fInitialized, "textureInfo.fMapping.fInitialized", YD_AT);
      s.Int(m.fParamSpaceKind, "textureInfo.fMapping.fParamSpaceKind", YD_AT);
      s.String(t.fName, "textureInfo.fName", YD_AT);
      for (int i = 0; i < 12; ++i) s.Double(m.fOriginOrient[i], kOrient[i], YD_AT);
      s.Double(m.f2DOffset[0], "textureInfo.fMapping.f2DOffset.x", YD_AT);
      s.Double(m.f2DOffset[1], "textureInfo.fMapping.f2DOffset.y", YD_AT);
      s.Double(m.f2DScale, "textureInfo.fMapping.f2DScale", YD_AT);
      s.Double(m.f2DRotation, "textureInfo.fMapping.f2DRotation", YD_AT);
      s.Double(m.fRadius, "textureInfo.fMapping.fRadius", YD_AT);
      s.Bool(m.fFlipTexture, "textureInfo.fMapping.fFlipTexture", YD_AT);
      s.Bool(m.fRepeatH, "textureInfo.fMapping.fRepeatH", YD_AT);
      s.Bool(m.fRepeatV, "textureInfo.fMapping.fRepeatV", YD_AT);
      s.Bool(m.fUseWorldZ, "textureInfo.fMapping.fUseWorldZ", YD_AT);
      s.Bool(m.fAutoAlignPlanar, "textureInfo.fMapping.fAutoAlignPlanar", YD_AT);
      s.Bool(m.fAutoAlignPlanarLongestEdge, "textureInfo.fMapping.fAutoAlignPlanarLongestEdge", YD_AT);
    }
    s.Tag("TAt:E", YD_AT);
  }
  static void Matrix(Stream& s, const YDObjects::YDTransformMatrix& m) {
    static const char* const kNames[12] = {
        "localTransform.v1.a00 ", "localTransform.v1.a01 ", "localTransform.v1.a02 ", "localTransform.v1.a10 ",
        "localTransform.v1.a11 ", "localTransform.v1.a12 ", "localTransform.v1.a20 ", "localTransform.v1.a21 ",
        "localTransform.v1.a22 ", "localTransform.v1.xOff", "localTransform.v1.yOff", "localTransform.v1.zOff"};
    const TransformMatrix& raw = *m.GetHostMatrix();
    for (int i = 0; i < 12; ++i) s.Double(raw.mat[i / 3][i % 3], kNames[i], YD_AT);
  }

 public:
  // Every object of a known type in a list: from first, or the members
  // when first is null.
  void Children(Stream& s, KDObjectHandle first = nullptr);

 protected:
  KDObjectHandle fHandle;
  TXString fClassName;
  CRGBColor fClrPenBack, fClrPenFore, fClrFillBack, fClrFillFore;
  bool fPenByClass = false, fFillByClass = false;
  std::vector<STextureInfo> fTextures;

 private:
  void ReadMapping(int16_t part, STextureMapping& m) {
    uint8_t raw[kMappingBytes] = {};
    if (!gSDK || !gSDK->GetTextureMapping(fHandle, part, raw)) return;
    std::memcpy(m.fOriginOrient, raw, sizeof m.fOriginOrient);
    m.fInitialized = raw[96];
    std::memcpy(&m.fParamSpaceKind, raw + 100, 4);
    std::memcpy(m.f2DOffset, raw + 104, 16);
    std::memcpy(&m.f2DScale, raw + 120, 8);
    std::memcpy(&m.f2DRotation, raw + 128, 8);
    std::memcpy(&m.fRadius, raw + 136, 8);
    m.fFlipTexture = raw[144], m.fRepeatH = raw[145], m.fRepeatV = raw[146], m.fUseWorldZ = raw[147];
    m.fAutoAlignPlanar = raw[148], m.fAutoAlignPlanarLongestEdge = raw[149];
  }
};

class CPrimitiveGroup : public CPrimitive {
 public:
  using CPrimitive::CPrimitive;

 protected:
  const char* OpenTag() const override { return "Gr:B"; }
  const char* CloseTag() const override { return "Gr:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Children(s);
  }
};

class CPrimitiveLayer : public CPrimitiveGroup {
 public:
  explicit CPrimitiveLayer(KDObjectHandle h) : CPrimitiveGroup(h) {
    YDObjects::YDLayerObj layer(h);
    fName = layer.GetLayerName();
    fType = layer.GetLayerType();
  }

 protected:
  const char* OpenTag() const override { return "Ly:B"; }
  const char* CloseTag() const override { return "Ly:E"; }
  void Body(Stream& s) override {
    Aux(s);
    s.String(fName, "fName", YD_AT);
    s.Short(fType, "fType", YD_AT);
    Children(s);
  }
  TXString fName;
  int16_t fType = 0;
};

class CPrimitiveSymbolFolder : public CPrimitiveGroup {
 public:
  explicit CPrimitiveSymbolFolder(KDObjectHandle h) : CPrimitiveGroup(h) {
    if (TypeOf(h) == 92) fName = NameOf(h);
  }

 protected:
  const char* OpenTag() const override { return "SymF:B"; }
  const char* CloseTag() const override { return "SymF:E"; }
  void Body(Stream& s) override {
    s.String(fName, "fName", YD_AT);
    Children(s);
  }
  TXString fName;
};

class CPrimitiveAUXData : public CPrimitiveGroup {
 public:
  using CPrimitiveGroup::CPrimitiveGroup;

 protected:
  const char* OpenTag() const override { return "AUXD:B"; }
  const char* CloseTag() const override { return "AUXD:E"; }
};

class CPrimitiveSymbolDef : public CPrimitiveGroup {
 public:
  explicit CPrimitiveSymbolDef(KDObjectHandle h) : CPrimitiveGroup(h) {
    YDObjects::YDSymbolDefObj def(h);
    fName = NameOf(h);
    fType = def.Routine312();
    fInsertMode = def.GetVariable125();
    fBreakMode = def.GetVariable126();
    fInsertAsGroup = def.GetVariable127();
  }

 protected:
  const char* OpenTag() const override { return "SDef:B"; }
  const char* CloseTag() const override { return "SDef:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    s.String(fName, "fName", YD_AT);
    s.Short(fType, "fType", YD_AT);
    s.Short(fInsertMode, "fInsertMode", YD_AT);
    s.Short(fBreakMode, "fBreakMode", YD_AT);
    s.Bool(fInsertAsGroup, "fInsertAsGroup", YD_AT);
    Aux(s);
    Children(s);
  }
  TXString fName;
  int16_t fType = 0, fInsertMode = 0, fBreakMode = 0;
  bool fInsertAsGroup = false;
};

class CPrimitiveParametric : public CPrimitiveGroup {
 public:
  explicit CPrimitiveParametric(KDObjectHandle h) : CPrimitiveGroup(h) {
    YDObjects::YDParametricObj p(h);
    fName = p.GetParametricName();
    YDObjects::YDObject(h).GetEntityMatrix(localTransform);
  }

 protected:
  const char* OpenTag() const override { return "Prm:B"; }
  const char* CloseTag() const override { return "Prm:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    s.String(fName, "fName", YD_AT);
    Matrix(s, localTransform);
  }
  TXString fName;
  YDObjects::YDTransformMatrix localTransform;
};

class CPrimitiveLocus2D : public CPrimitive {
 public:
  explicit CPrimitiveLocus2D(KDObjectHandle h) : CPrimitive(h) { fPt = YDObjects::YDLocus2DObj(h).GetPosition(); }

 protected:
  const char* OpenTag() const override { return "Lc2D:B"; }
  const char* CloseTag() const override { return "Lc2D:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    s.Double(fPt.x, "fPt.x", YD_AT);
    s.Double(fPt.y, "fPt.y", YD_AT);
  }
  YDObjects::YDPoint2D fPt;
};

class CPrimitiveLine : public CPrimitive {
 public:
  explicit CPrimitiveLine(KDObjectHandle h) : CPrimitive(h) {
    WorldPt a{}, b{};
    if (gHostCallBack) JD_GetEndPoints(gHostCallBack, h, &a, &b);
    fPt1 = YDObjects::YDPoint2D(a.x, a.y);
    fPt2 = YDObjects::YDPoint2D(b.x, b.y);
  }

 protected:
  const char* OpenTag() const override { return "Ln2D:B"; }
  const char* CloseTag() const override { return "Ln2D:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    s.Double(fPt1.x, "fPt1.x", YD_AT);
    s.Double(fPt1.y, "fPt1.y", YD_AT);
    s.Double(fPt2.x, "fPt2.x", YD_AT);
    s.Double(fPt2.y, "fPt2.y", YD_AT);
  }
  YDObjects::YDPoint2D fPt1, fPt2;
};

class CPrimitivePolygon2D : public CPrimitive {
 public:
  CPrimitivePolygon2D(KDObjectHandle h, bool isPolyline) : CPrimitive(h), fIsPolyline(isPolyline) {
    YDObjects::YDPolygon2DObj(h).GetPolygon(fPoly2D);
  }

 protected:
  const char* OpenTag() const override { return "Pl2D:B"; }
  const char* CloseTag() const override { return "Pl2D:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    s.Bool(fIsPolyline, "fIsPolyline", YD_AT);
    s.Bool(fPoly2D.IsClosed(), "fPoly2D.IsClosed()", YD_AT);
    s.Count(fPoly2D.GetVertexCount(), "Poly line vertex count doesn't match", YD_AT);
    for (size_t i = 0; i < fPoly2D.GetVertexCount() && s.Ok(); ++i) {
      const YDObjects::YDPoint2D pt = fPoly2D.GetVertexAt(i);
      s.Double(pt.x, "vertexPt.x", YD_AT);
      s.Double(pt.y, "vertexPt.y", YD_AT);
      if (fIsPolyline) {
        s.Short(int16_t(fPoly2D.GetVertexType(i)), "vertexType", YD_AT);
        s.Bool(fPoly2D.GetVertexVisible(i), "vertexVisible", YD_AT);
      }
    }
  }
  Math::YDPolygon2D fPoly2D;
  bool fIsPolyline;
};

// Field name to value text, in case-insensitive name order; a name met a
// second time (case ignored) keeps its first value.
struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using FieldMap = std::map<TXString, TXString, NoCaseLess>;

void FieldEntries(Stream& s, const FieldMap& fields, const char* countMessage) {
  s.Count(fields.size(), countMessage, YD_AT);
  for (const auto& [name, value] : fields) {
    if (!s.Ok()) break;
    s.String(name, "paramName", YD_AT);
    s.String(value, "paramValue", YD_AT);
  }
}

class CPrimitiveFormat : public CPrimitive {
 public:
  explicit CPrimitiveFormat(KDObjectHandle h) : CPrimitive(h) {
    YDObjects::YDRecordFormatObj f(h, 1);
    fName = f.GetFormatName();
    fIsParametric = f.IsParametricFormat();
    fIsVisible = f.IsFormatVisible();
    for (int64_t i = 0, n = f.GetFieldCount(); i < n; ++i) fFields.emplace(f.GetFieldName(i), f.GetFieldStringByIndex(i));
  }

 protected:
  const char* OpenTag() const override { return "Form:B"; }
  const char* CloseTag() const override { return "Form:E"; }
  void Body(Stream& s) override {
    s.String(fName, "fName", YD_AT);
    s.Bool(fIsParametric, "fIsParametric", YD_AT);
    s.Bool(fIsVisible, "fIsVisible", YD_AT);
    FieldEntries(s, fFields, "Format parameters count doesn't match");
  }
  TXString fName;
  bool fIsParametric = false, fIsVisible = false;
  FieldMap fFields;
};

class CPrimitiveRecord : public CPrimitive {
 public:
  explicit CPrimitiveRecord(KDObjectHandle h) : CPrimitive(h) {
    YDObjects::YDRecordObj r(h, 1);
    fRecordName = r.GetFormatName();
    fIsParametric = r.IsParametricFormat();
    for (int64_t i = 0, n = r.GetFieldCount(); i < n; ++i) fFields.emplace(r.GetFieldName(i), r.GetFieldStringByIndex(i));
  }

 protected:
  const char* OpenTag() const override { return "Rec:B"; }
  const char* CloseTag() const override { return "Rec:E"; }
  void Body(Stream& s) override {
    s.String(fRecordName, "fRecordName", YD_AT);
    s.Bool(fIsParametric, "fIsParametric", YD_AT);
    FieldEntries(s, fFields, "Record parameters count doesn't match");
  }
  TXString fRecordName;
  bool fIsParametric = false;
  FieldMap fFields;
};

class CPrimitivePolygon3D : public CPrimitive {
 public:
  explicit CPrimitivePolygon3D(KDObjectHandle h) : CPrimitive(h) { YDObjects::YDPolygon3DObj(h).GetPolygon(fPoly3D); }

 protected:
  const char* OpenTag() const override { return "Pl3D:B"; }
  const char* CloseTag() const override { return "Pl3D:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    TextureAttributes(s);
    s.Bool(fPoly3D.IsClosed(), "fPoly3D.IsClosed()", YD_AT);
    s.Count(fPoly3D.GetVertexCount(), "Poly line vertex count doesn't match", YD_AT);
    for (size_t i = 0; i < fPoly3D.GetVertexCount() && s.Ok(); ++i) {
      const YDObjects::YDPoint3D pt = fPoly3D.GetVertexAt(i);
      s.Double(pt.x, "vertexPt.x", YD_AT);
      s.Double(pt.y, "vertexPt.y", YD_AT);
      s.Double(pt.z, "vertexPt.z", YD_AT);
    }
  }
  Math::YDPolygon3D fPoly3D;
};

// After the blocks every mesh carries comes the mesh's own data, when the
// host hands it out: coordinates and normals of every vertex whatever the
// flags say, the smoothing, the faces with their parts, the parts' textures.
class CPrimitiveMesh : public CPrimitive {
 public:
  using CPrimitive::CPrimitive;

 protected:
  const char* OpenTag() const override { return "Msh:B"; }
  const char* CloseTag() const override { return "Msh:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    IMeshObjectData* raw = nullptr;
    if (!gSDK || !gSDK->GetMeshData(fHandle, &raw) || !raw) return;
    // Released however the writing ends.
    std::unique_ptr<IMeshObjectData, void (*)(IMeshObjectData*)> data(raw, [](IMeshObjectData* d) { d->Release(); });
    MeshBody(s, *data);
  }

 private:
  static void MeshBody(Stream& s, IMeshObjectData& d) {
    if (!s.Ok()) return;
    s.Bool(d.HasVertexUVCoords(), "meshData->HasVertexUVCoords()", YD_AT);
    s.Bool(d.HasVertexNormals(), "meshData->HasVertexNormals()", YD_AT);
    const uint64_t vertices = d.GetVertexCount();
    s.MeshCount(vertices, !s.Ok(), "mesh vertex count doesn't match", YD_AT);
    for (uint64_t i = 0; i < vertices && s.Ok(); ++i) {
      const WorldPt3 p = d.GetVertex(i), n = d.GetNormal(i);
      const WorldPt uv = d.GetUVCoord(i);
      s.Double(p.x, "vertex.x", YD_AT);
      s.Double(p.y, "vertex.y", YD_AT);
      s.Double(p.z, "vertex.z", YD_AT);
      s.Double(uv.x, "uvCoord.x", YD_AT);
      s.Double(uv.y, "uvCoord.y", YD_AT);
      s.Double(n.x, "normal.x", YD_AT);
      s.Double(n.y, "normal.y", YD_AT);
      s.Double(n.z, "normal.z", YD_AT);
    }
    s.Short(d.GetMeshSmoothing(), "meshSmoothing", YD_AT);
    s.Double(d.GetCreaseAngle(), "creaseAngle", YD_AT);
    s.Bool(d.HasFaceTextures(), "meshData->HasFaceTextures()", YD_AT);
    const uint64_t faces = d.GetFaceCount();
    s.MeshCount(faces, !s.Ok(), "mesh faces count doesn't match", YD_AT);
    bool faceFailed = false;
    for (uint64_t f = 0; f < faces && s.Ok(); ++f) {
      const uint64_t corners = d.GetFaceVertexCount(f);
      if (!s.MeshCount(corners, false, "mesh face vertex indices count doesn't match", YD_AT)) {
        faceFailed = true;
        break;
      }
      // An index that differs fails the face without a report.
      for (uint64_t c = 0; c < corners && !faceFailed; ++c) faceFailed = !s.SilentCount(d.GetFaceVertexIndex(f, c));
      if (faceFailed) break;
      s.SilentCount(d.GetFacePart(f), false);  // read, not compared
    }
    const uint64_t parts = d.GetPartCount();
    s.MeshCount(parts, faceFailed, "mesh parts count doesn't match", YD_AT);
    for (uint64_t p = 0; p < parts && s.Ok(); ++p) s.Int(d.GetPartTexture(p), "texture", YD_AT);
  }
};

class CPrimitiveSymbol : public CPrimitive {
 public:
  explicit CPrimitiveSymbol(KDObjectHandle h) : CPrimitive(h) {
    fSymbolDefName = NameOf(gHostCallBack ? JD_GetDefinition(gHostCallBack, h) : nullptr);
    YDObjects::YDObject(h).GetEntityMatrix(localTransform);
  }

 protected:
  const char* OpenTag() const override { return "Sym:B"; }
  const char* CloseTag() const override { return "Sym:E"; }
  void Body(Stream& s) override {
    Aux(s);
    Class(s);
    Attributes(s);
    s.String(fSymbolDefName, "fSymbolDefName", YD_AT);
    Matrix(s, localTransform);
  }
  TXString fSymbolDefName;
  YDObjects::YDTransformMatrix localTransform;
};

namespace {
void RunRecord(Stream& s, KDObjectHandle h) {
  switch (TypeOf(h)) {
    case 17: CPrimitiveLocus2D(h).Run(s); break;
    case 2: CPrimitiveLine(h).Run(s); break;
    case 11: CPrimitiveGroup(h).Run(s); break;
    case 25: CPrimitivePolygon3D(h).Run(s); break;
    case 40: CPrimitiveMesh(h).Run(s); break;
    case 3:
    case 5: CPrimitivePolygon2D(h, false).Run(s); break;
    case 21: CPrimitivePolygon2D(h, true).Run(s); break;
    case 92: CPrimitiveSymbolFolder(h).Run(s); break;
    case 86: CPrimitiveParametric(h).Run(s); break;
    case 47: CPrimitiveFormat(h).Run(s); break;
    case 48: CPrimitiveRecord(h).Run(s); break;
    case 16: CPrimitiveSymbolDef(h).Run(s); break;
    case 15: CPrimitiveSymbol(h).Run(s); break;
    default: break;  // unlisted kinds: no record, nothing inside visited
  }
}

// The document's top: symbol folders and attached data on the root, then
// the layers.
void RunDocument(Stream& s) {
  KDObjectHandle root = gSDK ? gSDK->GetDrawingHeader() : nullptr;
  if (!root) return;
  for (KDObjectHandle h = FirstAux(root); h && s.Ok(); h = Next(h)) {
    const int16_t type = TypeOf(h);
    if (type == 54) CPrimitiveSymbolFolder(h).Run(s);
    if (type == 57) CPrimitiveAUXData(h).Run(s);
  }
  for (KDObjectHandle h = FirstMember(root); h && s.Ok(); h = Next(h))
    if (TypeOf(h) == 31) CPrimitiveLayer(h).Run(s);
}
}  // namespace

void CPrimitive::Children(Stream& s, KDObjectHandle first) {
  for (KDObjectHandle h = first ? first : FirstMember(fHandle); h && s.Ok(); h = Next(h)) RunRecord(s, h);
}

}  // namespace DocumentFreezer

void CDocumentFreezer::Freeze(Yardlow::Filing::IFileIdentifier* file, int mode) {
  YCOMPtr<IStdFile> out = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!out || !file || out->OpenWrite(file, false, false) != Yardlow::Filing::kFilingOK) return;
  const int32_t level = mode == 1 ? 0 : mode;
  out->WriteInt(level);
  if (level <= 0) {
    DocumentFreezer::Stream s(out.Get(), true, nullptr);
    DocumentFreezer::RunDocument(s);
  }
  out->Close();
}

bool CDocumentFreezer::Assert(Yardlow::Filing::IFileIdentifier* file, int& outLevel,
                              IDocumentFreezerAsserter* asserter) {
  YCOMPtr<IStdFile> in = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!in || !file || in->OpenRead(file, false) != Yardlow::Filing::kFilingOK) return false;
  int32_t level = 0;
  in->ReadInt(level);
  DocumentFreezer::Stream s(in.Get(), false, asserter);
  if (level != 0) {
    s.Fail("Incorrect file version", __LINE__);
    in->Close();
    return false;
  }
  outLevel = level;
  DocumentFreezer::RunDocument(s);
  // A snapshot with records left after the walk froze something the
  // document no longer has (a layer, a list entry at the top).
  if (s.Ok() && !s.AtEnd()) s.Fail("The frozen file holds more records than the document", __LINE__);
  in->Close();
  return s.Ok();
}

}  // namespace YDFC::Tools
