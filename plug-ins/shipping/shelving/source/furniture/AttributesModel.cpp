#include "AttributesModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ConstructionGroup.h"
#include "Geometry.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectWithAttributes.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDExtrudeObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/tools/StringConv.h"

namespace Shelving {

using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectAttr;
using YDFC::Tools::CRGBColor;

namespace {

// Colours go as three 32-bit values, blue first, each holding one 16-bit
// component.
void WriteColor(YDDataObjectStreamer& s, const AttributeColor& c) {
  s.WriteInt32(c.blue);
  s.WriteInt32(c.green);
  s.WriteInt32(c.red);
}
void ReadColor(YDDataObjectReader& r, AttributeColor& c) {
  int32_t b = c.blue, g = c.green, red = c.red;
  r.ReadInt32(b);
  r.ReadInt32(g);
  r.ReadInt32(red);
  c.blue = uint16_t(b), c.green = uint16_t(g), c.red = uint16_t(red);
}
void WriteFlagged(YDDataObjectStreamer& s, const AttributeColor& c) {
  s.WriteBool(c.byClass ? 1 : 0);
  WriteColor(s, c);
}
void ReadFlagged(YDDataObjectReader& r, AttributeColor& c) {
  r.ReadBool(c.byClass);
  ReadColor(r, c);
}

// A line style goes into the record as the document holds it: its flag and
// segment lengths and its name, so a document without that line type can
// make it again.
constexpr int32_t kMaxLineSegments = 10;

int32_t SolidLineType() { return gSDK ? gSDK->GetSolidLineType() : 0; }
int32_t LineTypeReference(int32_t dashNumber) { return dashNumber == SolidLineType() ? dashNumber : -dashNumber; }
int32_t DashNumber(int32_t reference) { return reference == SolidLineType() ? reference : -reference; }

constexpr int16_t kLineTypeNode = 96;
bool IsLineType(int32_t index) {
  KDObjectHandle h = gSDK->GetObjectByIndex(index);
  return h && YDObject(h).GetType() == kLineTypeNode;
}

void WriteLineStyle(YDDataObjectStreamer& s, int32_t dashNumber) {
  const int32_t reference = LineTypeReference(dashNumber);
  uint8_t flag = 0;
  int32_t count = 0;
  double lengths[kMaxLineSegments] = {};
  TXString name;
  if (gSDK && gSDK->GetLineTypeDefinition(reference, flag, count, lengths, kMaxLineSegments))
    gSDK->GetNameByIndex(std::abs(reference), name);
  else
    flag = 0, count = 0;
  count = std::clamp(count, 0, kMaxLineSegments);
  s.WriteByte(flag);
  s.WriteInt32(count);
  for (int32_t i = 0; i < count; ++i) s.WriteDouble(lengths[i]);
  s.WriteString(name, kStreamUTF8);
}

// Answers the dash number of the stored line style: the document's line
// type of that name when it may be reused, else one the host makes from the
// definition and names.
int32_t ReadLineStyle(YDDataObjectReader& r, int32_t dashNumber) {
  uint8_t flag = 0;
  int64_t stored = 0;
  double lengths[kMaxLineSegments] = {};
  TXString name;
  r.ReadByte(flag);
  r.ReadCount(stored);
  const int32_t count = int32_t(std::min<int64_t>(stored, kMaxLineSegments));
  for (int32_t i = 0; i < count; ++i) r.ReadDouble(lengths[i]);
  // Lengths beyond the ten taken are still read past: reading the name from
  // the middle of them would garble the name and every field after it.
  for (int64_t i = count; i < stored && !r.Failed(); ++i) {
    double skipped = 0;
    r.ReadDouble(skipped);
  }
  r.ReadString(name, kStreamUTF8);
  if (r.Failed() || !gSDK) return dashNumber;
  int32_t index = 0;
  if (gSDK->GetIndexByName(name, index) && IsLineType(index) && gSDK->IsLineTypeReusable(dashNumber))
    return DashNumber(-index);
  const int32_t reference = gSDK->CreateLineTypeFromDefinition(flag, count, lengths);
  // A definition the host makes no line type of (no segments, as a model
  // whose dash number names no line type writes) keeps the number the model
  // had: taken as the solid line, every such record would lose its style.
  if (reference == 0) return dashNumber;
  gSDK->SetLineTypeName(reference, name);
  return DashNumber(reference);
}

CRGBColor HostColor(const AttributeColor& c) {
  RGBColor rgb;
  rgb.red = c.red, rgb.green = c.green, rgb.blue = c.blue;
  return CRGBColor(rgb);
}

}  // namespace

AttributesModel::AttributesModel(int32_t group) : YDNamedDataObject(kAttributesModelTag), fGroup(group) {}

AttributesClassModel AttributesModel::GetClassModel() const { return fClass; }

void AttributesModel::SetClassModel(const ClassModel& model) {
  // The class model's own stream carries mode and name: copy through it.
  YDDataObjectSizer sizer;
  const_cast<ClassModel&>(model).WriteFields(sizer);
  std::vector<uint8_t> bytes(sizer.GetSize());
  YDDataObjectWriter writer(bytes.data());
  const_cast<ClassModel&>(model).WriteFields(writer);
  YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  fClass.ReadFields(reader);
  fClass.SetName(model.GetName());
}

uint32_t AttributesModel::GetRecordTag() { return AttributesModel().GetTag(); }

void AttributesModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteInt32(fGroup);
  fClass.WriteFields(s);
  s.WriteInt32(int32_t(fFillKind));
  s.WriteInt16(fPattern.index);
  WriteColor(s, fPattern.foreground);
  WriteColor(s, fPattern.background);
  WriteFlagged(s, fSolidFill);
  s.WriteString(fHatchName, kStreamMacRoman);
  fHatchSettings.Write(s);
  s.WriteString(fTileName, kStreamMacRoman);
  fTileSettings.Write(s);
  s.WriteString(fGradientName, kStreamMacRoman);
  fGradientSettings.Write(s);
  s.WriteString(fImageName, kStreamMacRoman);
  fImageSettings.Write(s);
  s.WriteInt32(int32_t(fPenKind));
  WriteFlagged(s, fSolidPen);
  s.WriteBool(fSolidWeight.byClass ? 1 : 0);
  s.WriteInt16(fSolidWeight.weight);
  WriteFlagged(s, fDashPen);
  s.WriteBool(fDashStyle.byClass ? 1 : 0);
  WriteLineStyle(s, fDashStyle.dashNumber);
  s.WriteInt16(fDashStyle.weight);
  s.WriteInt32(fTextureMode);
  s.WriteString(fTextureName, kStreamMacRoman);
}

void AttributesModel::ReadFields(YDDataObjectReader& r) {
  const bool first = r.GetVersion() == 1;
  r.ReadInt32(fGroup);
  fClass.ReadFields(r);
  int32_t kind = int32_t(fFillKind);
  r.ReadInt32(kind);
  fFillKind = FillKind(kind);
  r.ReadInt16(fPattern.index);
  ReadColor(r, fPattern.foreground);
  ReadColor(r, fPattern.background);
  ReadFlagged(r, fSolidFill);
  r.ReadString(fHatchName, kStreamMacRoman);
  fHatchSettings.Read(r);
  r.ReadString(fTileName, kStreamMacRoman);
  fTileSettings.Read(r);
  r.ReadString(fGradientName, kStreamMacRoman);
  fGradientSettings.Read(r);
  r.ReadString(fImageName, kStreamMacRoman);
  fImageSettings.Read(r);
  kind = int32_t(fPenKind);
  r.ReadInt32(kind);
  fPenKind = PenKind(kind);
  ReadFlagged(r, fSolidPen);
  r.ReadBool(fSolidWeight.byClass);
  if (first) {
    int16_t dropped = 0;
    r.ReadInt16(dropped);
  }
  r.ReadInt16(fSolidWeight.weight);
  ReadFlagged(r, fDashPen);
  r.ReadBool(fDashStyle.byClass);
  if (first) {
    int16_t number = int16_t(fDashStyle.dashNumber);
    r.ReadInt16(number);
    fDashStyle.dashNumber = number;
  } else {
    fDashStyle.dashNumber = ReadLineStyle(r, fDashStyle.dashNumber);
  }
  r.ReadInt16(fDashStyle.weight);
  int32_t mode = fTextureMode;
  r.ReadInt32(mode);
  fTextureMode = TextureMode(mode);
  r.ReadString(fTextureName, kStreamMacRoman);
}

AttributesModel* ConstructionGroupAttributes::GetOrCreate(int32_t id) {
  auto& slot = fModels[id];
  if (!slot) slot = std::make_unique<AttributesModel>(id);
  return slot.get();
}

AttributesModel* ConstructionGroupAttributes::GetForSelection(const ConstructionGroupSelection& selection) {
  AttributesModel* fallback = GetOrCreate(-1);
  auto it = fModels.find(selection.GetSelectedId());
  return it == fModels.end() ? fallback : it->second.get();
}

TXString ConstructionGroupSelection::GetName(int32_t index) const { return ConstructionGroup(GetId(index)).DisplayName(); }

const AttributesModel* ConstructionGroupAttributes::Find(int32_t id) const {
  auto it = fModels.find(id);
  return it == fModels.end() ? nullptr : it->second.get();
}

void ConstructionGroupAttributes::LoadFromObject(KDObjectHandle object) {
  std::vector<std::unique_ptr<AttributesModel>> read;
  KDObjectHandle after = nullptr;
  for (;;) {
    auto probe = std::make_unique<AttributesModel>(-1);
    KDObjectHandle record = object ? probe->FindDataBlob(object, after) : nullptr;
    if (!record) break;
    probe->LoadFromRecord(record);
    read.push_back(std::move(probe));
    after = record;
  }
  fModels[-1] = std::make_unique<AttributesModel>(-1);
  for (auto& m : read) {
    const int32_t id = m->GetConstructionGroupId();
    fModels[id] = std::move(m);
  }
}

void ConstructionGroupAttributes::SaveToObject(KDObjectHandle object) const {
  if (!object) return;
  AttributesModel().RemoveAllFromObject(object);
  // Each model is attached rather than saved: saving first removes a stored
  // record of the same tag and name, and every group's record has the same
  // (empty) name, so each save would delete the group saved before it.
  for (const auto& [id, model] : fModels)
    if (id != -1) model->AttachToObject(object);
}

void ConstructionGroupAttributes::CopyRecords(KDObjectHandle from, KDObjectHandle to) {
  ConstructionGroupAttributes attributes;
  attributes.LoadFromObject(from);
  attributes.SaveToObject(to);
}

namespace {
template <class Pick>
void Collect(const std::map<int32_t, std::unique_ptr<AttributesModel>>& models, TXStringArray& out, Pick pick) {
  for (const auto& [id, model] : models)
    if (const TXString* name = pick(*model)) out.Append(*name);
}
}  // namespace

void ConstructionGroupAttributes::CollectTextureNames(TXStringArray& out) const {
  Collect(fModels, out, [](const AttributesModel& m) { return m.GetTextureMode() == 1 ? &m.GetTextureName() : nullptr; });
}
void ConstructionGroupAttributes::CollectHatchNames(TXStringArray& out) const {
  Collect(fModels, out, [](const AttributesModel& m) { return m.GetFillKind() == FillKind::Hatch ? &m.GetHatchName() : nullptr; });
}
void ConstructionGroupAttributes::CollectTileNames(TXStringArray& out) const {
  Collect(fModels, out, [](const AttributesModel& m) { return m.GetFillKind() == FillKind::Tile ? &m.GetTileName() : nullptr; });
}
void ConstructionGroupAttributes::CollectGradientNames(TXStringArray& out) const {
  Collect(fModels, out,
          [](const AttributesModel& m) { return m.GetFillKind() == FillKind::Gradient ? &m.GetGradientName() : nullptr; });
}
void ConstructionGroupAttributes::CollectImageNames(TXStringArray& out) const {
  Collect(fModels, out, [](const AttributesModel& m) { return m.GetFillKind() == FillKind::Image ? &m.GetImageName() : nullptr; });
}

bool ConstructionGroupAttributes::HasRecords(KDObjectHandle object) {
  return object && AttributesModel().HasDataOnObject(object);
}

void AttributesApplier::ApplyAll(KDObjectHandle object) const {
  if (!object) return;
  double width = 0, height = 0;
  ProfileExtents(object, width, height);
  ApplyClassFillPen(object);
  YDObjectWithAttributes(object).ApplyTextureMode(fAttributes.GetTextureMode(), fAttributes.GetTextureName(),
                                                  TextureAngle(fAttributes.GetConstructionGroupId(), width, height));
}

void AttributesApplier::ApplyWithMaterialTexture(KDObjectHandle object, const MaterialTextures& textures) const {
  if (!object) return;
  ApplyClassFillPen(object);
  double width = 0, height = 0;
  ProfileExtents(object, width, height);
  const TextureSlot texture = textures.SurfaceTexture();
  if (texture.mode != 0 && !texture.name.IsEmpty())
    YDObjectWithAttributes(object).SetTexture(texture.name,
                                              TextureAngle(fAttributes.GetConstructionGroupId(), width, height));
}

void AttributesApplier::ApplyClassFillPen(KDObjectHandle object) const {
  if (!object) return;
  // The class by its display name (a symbolic entry's text names no class,
  // so the object keeps the class it was made in); class mode 3 follows the
  // furniture object's own class.
  const TXString className = fAttributes.ClassModelRef().GetMode() == 3 ? ResolvedClassName(fFurnitureClass)
                                                                        : fAttributes.GetClassDisplayName();
  YDObjectAttr attr(object);
  YDObjectWithAttributes target(object);
  target.SetClass(className);
  target.SetFillKind(int32_t(fAttributes.GetFillKind()));
  switch (fAttributes.GetFillKind()) {
    case FillKind::Solid: {
      const AttributeColor c = fAttributes.GetSolidFillColor();
      if (c.byClass)  // from the class, as the pen colours below
        attr.SetFillColorByClass();
      else
        target.SetFillColors(HostColor(c), HostColor(c));
      break;
    }
    case FillKind::Pattern: {
      const AttributePattern p = fAttributes.GetPattern();
      target.SetFillPattern(p.index, HostColor(p.foreground), HostColor(p.background));
      break;
    }
    case FillKind::Hatch:
      target.SetHatchFill(fAttributes.GetHatchName(), fAttributes.GetHatchSettings());
      break;
    case FillKind::Tile:
      target.SetTileFill(fAttributes.GetTileName(), fAttributes.GetTileSettings());
      break;
    case FillKind::Gradient:
      target.SetGradientFill(fAttributes.GetGradientName(), fAttributes.GetGradientSettings());
      break;
    case FillKind::Image:
      target.SetImageFill(fAttributes.GetImageName(), fAttributes.GetImageSettings());
      break;
    default:  // none and by class: the kind says it all
      break;
  }
  // A colour the model takes from the class leaves the object's to the class:
  // the attributes model's colour record says a by-class colour comes from
  // the object's class, where the applier's steps name only the colour
  // setters, which would put the stored components in its place.
  auto penColor = [&](const AttributeColor& c) {
    if (c.byClass)
      attr.SetPenColorByClass();
    else
      attr.SetPenForeColor(HostColor(c));
  };
  target.SetPenKind(int32_t(fAttributes.GetPenKind()));
  switch (fAttributes.GetPenKind()) {
    case PenKind::Solid: {
      const AttributeLineWeight w = fAttributes.GetSolidPenWeight();
      target.SetLineWeight(w.weight, w.byClass);
      penColor(fAttributes.GetSolidPenColor());
      break;
    }
    case PenKind::Dash: {
      const AttributeLineStyle style = fAttributes.GetDashLineStyle();
      target.SetLineWeight(style.weight, style.byClass);
      penColor(fAttributes.GetDashPenColor());
      target.SetLineStyle(style.dashNumber);
      break;
    }
    default:  // none and by class: the kind says it all
      break;
  }
}

void AttributesApplier::ProfileExtents(KDObjectHandle object, double& width, double& height) {
  if (!object || !YDFC::YDObjects::YDExtrudeObj::IsExtrudeObject(object)) return;
  WorldRect box;
  box.top = box.right = -1.7976931348623157e308;
  box.left = box.bottom = 1.7976931348623157e308;
  gSDK->GetObjectBounds(YDFC::YDObjects::YDExtrudeObj(object).GetProfileHandle(), box);
  if (box.left <= box.right && box.bottom <= box.top) {
    width = box.right - box.left;
    height = box.top - box.bottom;
  } else {
    width = height = 0;
  }
}

// Boards lying along their width carry the grain across; some groups turn
// it whatever their shape, the legs and fittings' groups never.
double AttributesApplier::TextureAngle(int32_t group, double width, double height) {
  const bool nearlyEqual = RJCompare::Equal(width, height, RJCompare::kZeroTolerance);
  if (width > height || nearlyEqual) {
    switch (group) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 10: return 90;
      default: return 0;
    }
  }
  return (group == 4 || group == 6 || group == 7) ? 90 : 0;
}

}  // namespace Shelving
