// The additional object data: its catalogue, the user's export names and
// the value of each kind for an object.
#include "ImportExport/AdditionalData.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "Data/GISConstants.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/tools/XMLPathReader.h"

namespace ImportExport::Data {

using namespace Yardlow::Filing;
using ::Data::ResourceText;
using YDFC::Tools::CRGBColor;
using YDFC::Tools::YDStringConv;

namespace {

// Keeps a catalogue of data kinds, each with a display name and an export name, and produces the
// text of a kind for a given object. The manager fills the catalogue from resources, then lays the
// user's saved export names over it from an XML settings file. AdditionalDataText is independent
// of that catalogue: it picks the value by kind and leaves styles, positions and extents to the
// helpers, which choose their method by object type.
constexpr int16_t kListDisplayNames = 11134;
constexpr int16_t kListExportNames = 11131;
constexpr int16_t kListStyleTexts = 11132;

// Ties a kind to the resource list and item of its display name and of its export name.
struct KindRow {
  int32_t kind;
  int16_t displayList, displayIndex, exportList, exportIndex;
};
// Kind 0 ends the table.
constexpr KindRow kKinds[] = {
    {1, 11134, 1, 11131, 1},    {2, 11134, 2, 11131, 2},    {3, 11134, 3, 11131, 3},    {4, 11134, 4, 11131, 4},
    {5, 11134, 5, 11131, 5},    {6, 11134, 6, 11131, 6},    {7, 11134, 7, 11131, 7},    {8, 11134, 8, 11131, 8},
    {9, 11134, 9, 11131, 9},    {10, 11134, 10, 11131, 10}, {11, 11134, 11, 11131, 11}, {12, 11134, 12, 11131, 12},
    {13, 11134, 13, 11131, 13}, {14, 11134, 14, 11131, 14}, {15, 11134, 15, 11131, 15}, {16, 11134, 16, 11131, 16},
    {17, 11134, 17, 11131, 17}, {18, 11134, 18, 11131, 18}, {19, 11134, 19, 11131, 19}, {20, 11134, 20, 11131, 20},
    {0, 0, 0, 0, 0}};
// The table spells the list numbers out, so this stops the build if a constant is changed without
// it.
static_assert(kListDisplayNames == 11134 && kListExportNames == 11131);

// Gives null when the host has no file interface or the settings folder cannot be set; Load and
// Save then do nothing.
YCOMPtr<IFileIdentifier> UserFile() {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->SetInFolder(::Data::kFolderSettings, true, TXString(CAdditionalDataManager::kFileName)) !=
                  kFilingOK)
    file = nullptr;
  return file;
}

// Items count from 0, as in AdditionalData/Item[0]/ExportName. Even a 20-digit index with the
// longer leaf takes 53 bytes with its terminator, so the buffer is large enough.
TXString ItemPath(size_t i, const char* leaf) {
  char path[64];
  std::snprintf(path, sizeof path, "AdditionalData/Item[%zu]/%s", i, leaf);
  return TXString(path);
}

// Type 0 stands for a null handle or an absent SDK.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

TXString Dimension(double v) { return YDStringConv(v).GetDimensionText(); }

// Pure red comes out as (255,0,0), without spaces.
TXString ColorText(const CRGBColor& c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", c.GetRed(), c.GetGreen(), c.GetBlue());
  return TXString(text);
}

TXString ColorIndexText(const CRGBColor& c) {
  TXString out;
  if (gSDK) gSDK->GetColorIndexText(c.GetColorIndex(true), out);
  return out;
}

// Style 2 depends on the pen pattern as well: with pattern 0 it reads the same as style 0.
// Negative styles give item 4, and what remains, such as 1 or 3, gives item 3.
TXString LineStyleText(KDObjectHandle h) {
  int s = gSDK ? gSDK->GetLineStyle(h) : 0;
  int16_t p = gSDK ? gSDK->GetPenPattern(h) : 0;
  if (s == 0) return ResourceText(kListStyleTexts, 1);
  if (s == 2) return ResourceText(kListStyleTexts, p != 0 ? 2 : 1);
  if (s < 0) return ResourceText(kListStyleTexts, 4);
  return ResourceText(kListStyleTexts, 3);
}

TXString FillText(KDObjectHandle h) {
  int32_t f = YDFC::YDObjects::YDObjectAttr(h).GetFillPattern().GetValue();
  if (f == 0) return ResourceText(kListStyleTexts, 1);
  if (f == 1 || f == 2) return ResourceText(kListStyleTexts, 2);
  int16_t type = 0;
  // A negative fill value is the negated internal index of another object, whose type decides the
  // text. A value above 2 has no such object, so type stays 0 and the last line applies. The value
  // -2 gives item 5 whatever type is found.
  if (f < 0) type = TypeOf(JD_HandleFromInternalIndex(gHostCallBack, -f));
  if (f == -2 || (f < 0 && type == 66)) return ResourceText(kListStyleTexts, 5);
  if (type == 108) return ResourceText(kListStyleTexts, 6);
  if (type == 120) return ResourceText(kListStyleTexts, 7);
  if (type == 119) return ResourceText(kListStyleTexts, 8);
  return ResourceText(kListStyleTexts, 3);
}

// Picks the point that represents an object's position according to its type: the start of a line,
// the left top corner of a bounding box, the first vertex, a 3D location, or else the offset row
// of its matrix. The line, box and polyline cases set z to 0.
WorldPt3 ReferencePoint(KDObjectHandle h) {
  WorldPt3 at{0, 0, 0};
  switch (TypeOf(h)) {
    case 2: case 68: {
      WorldPt start{1e100, 1e100}, end{1e100, 1e100};
      if (gSDK) gSDK->GetLineEndpoints(h, start, end);
      at = {start.x, start.y, 0};
      break;
    }
    case 3: case 4: case 6: case 10: case 11: case 13: {
      WorldRect box{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
      if (gSDK) gSDK->GetObjectBounds(h, box);
      at = {box.left, box.top, 0};
      break;
    }
    case 5: case 21: {
      WorldPt pt{};
      int16_t vertexType = 0;
      double radius = 0;
      if (gSDK) gSDK->GetPolylineVertex(h, 1, pt, vertexType, radius);
      at = {pt.x, pt.y, 0};
      break;
    }
    case 9: {
      at = {1e100, 1e100, 1e100};
      if (gSDK) gSDK->GetObjectLocation3D(h, at);
      break;
    }
    case 25: {
      at = {1e100, 1e100, 1e100};
      if (gSDK) gSDK->GetVertex(h, 1, at);
      break;
    }
    default: {
      TransformMatrix m;
      if (gSDK) gSDK->GetObjectMatrix(h, m);
      at = {m.mat[3][0], m.mat[3][1], m.mat[3][2]};
      break;
    }
  }
  return at;
}

// (first, second, third) extents.
void Extents(KDObjectHandle h, double out[3]) {
  out[0] = out[1] = out[2] = 0;
  int16_t type = TypeOf(h);
  switch (type) {
    case 2: case 68: {
      WorldPt a{1e100, 1e100}, b{1e100, 1e100};
      if (gSDK) gSDK->GetLineEndpoints(h, a, b);
      double dx = b.x - a.x, dy = b.y - a.y;
      // From (0,0) to (3,4) this gives 5; the other two extents stay 0.
      out[0] = std::sqrt(dx * dx + dy * dy);
      return;
    }
    case 9: case 15: case 24: case 25: case 34: case 38: case 40: case 84: case 86: {
      WorldCube cube{-DBL_MAX, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX, DBL_MAX};
      if (gSDK) gSDK->GetObjectCube(h, cube);
      // A cube with a minimum above its maximum has no extent, and leaving here avoids negative
      // sizes.
      if (cube.minX > cube.maxX || cube.minY > cube.maxY || cube.minZ > cube.maxZ) return;
      // Height runs along z, width along x and depth along y. A cube of 4 by 2 by 3 in x, y and z
      // therefore gives 3, 4, 2.
      out[0] = cube.maxZ - cube.minZ;
      out[1] = cube.maxX - cube.minX;
      out[2] = cube.maxY - cube.minY;
      return;
    }
    case 17:
      return;
    default: {
      WorldRect box{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
      if (gSDK) gSDK->GetObjectBounds(h, box);
      if (box.left > box.right || box.bottom > box.top) return;
      // In the flat case height is the vertical size on the page, not z, and the depth stays 0.
      out[0] = box.top - box.bottom;
      out[1] = box.right - box.left;
      return;
    }
  }
}

// Plug-in objects are measured on their path where they have one.
KDObjectHandle MeasuredObject(KDObjectHandle h) {
  if (TypeOf(h) == 86)
    if (KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h)) return path;
  // Also reached by a plug-in object whose path is null, which is then measured itself.
  return h;
}

}  // namespace

// The resource names have to be in place before Load, which only replaces export names of entries
// it finds and adds none.
CAdditionalDataManager::CAdditionalDataManager() {
  for (const KindRow& row : kKinds) {
    if (row.kind == 0 || row.exportList == 0 || row.exportIndex == 0) break;
    fNames[row.kind] = {ResourceText(row.displayList, row.displayIndex), ResourceText(row.exportList, row.exportIndex)};
  }
  Load();
}

void CAdditionalDataManager::Load() {
  YCOMPtr<IFileIdentifier> file = UserFile();
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml || xml->ReadFile(file.Get()) != kFilingOK) return;
  // The loop has no upper limit; the first item without a name or an export name ends it.
  for (size_t i = 0;; ++i) {
    const TXString name = xml->GetValue(ItemPath(i, "$name"), TXString());
    const TXString exportName = xml->GetValue(ItemPath(i, "ExportName"), TXString());
    if (name.IsEmpty() || exportName.IsEmpty()) break;
    for (auto& [kind, names] : fNames) {
      // Items are matched by display name, ignoring case, and not by kind number. An item whose
      // name fits no entry is passed over.
      if (names.display.EqualNoCase(name)) {
        names.exportName = exportName;
        break;
      }
    }
  }
}

// Writes the whole catalogue to a new document, including export names the user has not changed.
// The items are numbered from 0 without gaps, which Load needs because it stops at the first one
// missing.
void CAdditionalDataManager::Save() {
  YCOMPtr<IFileIdentifier> file = UserFile();
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml || xml->CreateNew(TXString("AdditionalData")) != kFilingOK) return;
  size_t i = 0;
  for (const auto& [kind, names] : fNames) {
    xml->SetValue(ItemPath(i, "$name"), names.display);
    xml->SetValue(ItemPath(i, "ExportName"), names.exportName);
    ++i;
  }
  xml->WriteFile(file.Get(), 0);
}

TXString CAdditionalDataManager::GetName(int32_t kind) const {
  auto it = fNames.find(kind);
  // Using find keeps the lookup from adding an entry; an unknown kind gives an empty text.
  return it == fNames.end() ? TXString() : it->second.display;
}

TXString CAdditionalDataManager::GetExportName(int32_t kind) const {
  auto it = fNames.find(kind);
  return it == fNames.end() ? TXString() : it->second.exportName;
}

// Changes the name in memory only, so it reaches the file with the next Save. Unknown kinds are
// ignored.
void CAdditionalDataManager::SetExportName(int32_t kind, const TXString& name) {
  auto it = fNames.find(kind);
  if (it != fNames.end()) it->second.exportName = name;
}

TXString AdditionalDataText(int32_t kind, KDObjectHandle object) {
  // The cases below call gSDK directly and rely on this check.
  if (!object || !gSDK) return TXString();
  // A group's line and fill attributes are those of its first member.
  KDObjectHandle attributes = object;
  // The replacement covers style, fill and colours; position, extents and measures still come from
  // the group. A group without members keeps its own attributes.
  if (TypeOf(object) == 11)
    if (KDObjectHandle first = JD_FirstMemberObject(gHostCallBack, object)) attributes = first;
  YDFC::YDObjects::YDObject wrapped(object);
  YDFC::YDObjects::YDObjectAttr attr(attributes);
  double extents[3];
  switch (kind) {
    case kPosX: return Dimension(ReferencePoint(object).x);
    case kPosY: return Dimension(ReferencePoint(object).y);
    case kPosZ: return Dimension(ReferencePoint(object).z);
    case kLayerName: {
      KDObjectHandle layer = wrapped.GetParentLayer();
      // A parent that is not a layer gives an empty text rather than a name.
      return layer && YDFC::YDObjects::YDLayerObj::IsLayerObject(layer) ? YDFC::YDObjects::YDLayerObj(layer).GetLayerName()
                                                                        : TXString();
    }
    case kClassName: return wrapped.GetObjectClass().GetClassName();
    case kObjectName: return wrapped.GetObjectName();
    case kLineStyle: return LineStyleText(attributes);
    case kPenColor: return ColorText(attr.GetPenForeColor());
    case kPenColorIndex: return ColorIndexText(attr.GetPenForeColor());
    case kFillStyle: return FillText(attributes);
    case kFillBackColor: return ColorText(attr.GetFillBackColor());
    case kFillBackColorIndex: return ColorIndexText(attr.GetFillBackColor());
    case kHeight: Extents(object, extents); return Dimension(extents[0]);
    case kWidth: Extents(object, extents); return Dimension(extents[1]);
    case kDepth: Extents(object, extents); return Dimension(extents[2]);
    case kRotation: {
      YDFC::Math::YDTransformMatrix m;
      wrapped.GetEntityMatrix(m);
      // The rotation is the direction of the object's own x axis seen in plan. Turned by 30
      // degrees, that axis is about (0.866, 0.5), whose angle is 30 again; its z part is dropped.
      YDFC::Math::YDPoint3D u = m.GetUVector();
      return YDStringConv(YDFC::Math::YDPoint2D(u.x, u.y).GetAngleDeg()).GetAngleText();
    }
    case kLength: return Dimension(gSDK->GetObjectPerimeter(MeasuredObject(object)));
    case kArea: return YDStringConv(gSDK->GetObjectArea(MeasuredObject(object))).GetAreaText(false);
    // Unlike length and area, surface area and volume are taken from the object itself and not
    // from its path.
    case kSurfaceArea: return YDStringConv(gSDK->GetObjectSurfaceArea(object)).GetAreaText(false);
    case kVolume: return YDStringConv(gSDK->GetObjectVolume(object)).GetVolumeText();
    default: return TXString();
  }
}

}  // namespace ImportExport::Data
