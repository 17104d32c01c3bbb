#include "AttributesModel.h"

#include <vector>

#include "ModuleLink.h"
#include "ydfc/objects/YDClass.h"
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
  YDDataObjectWriter writer(bytes.data(), bytes.data() + bytes.size());
  const_cast<ClassModel&>(model).WriteFields(writer);
  YDDataObjectReader reader(bytes.data(), bytes.data() + bytes.size());
  fClass.ReadFields(reader);
  fClass.SetName(model.GetName());
}

// The fill settings records of the hatch, tile, gradient and image fills
// are not kept: their names are stored, their settings are not.
void AttributesModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteInt32(fGroup);
  fClass.WriteFields(s);
  s.WriteInt32(int32_t(fFillKind));
  s.WriteInt16(fPattern.index);
  WriteColor(s, fPattern.foreground);
  WriteColor(s, fPattern.background);
  WriteFlagged(s, fSolidFill);
  s.WriteInt32(int32_t(fPenKind));
  WriteFlagged(s, fSolidPen);
  s.WriteBool(fSolidWeight.byClass ? 1 : 0);
  s.WriteInt16(fSolidWeight.weight);
  WriteFlagged(s, fDashPen);
  s.WriteBool(fDashStyle.byClass ? 1 : 0);
  s.WriteInt32(fDashStyle.dashNumber);
  s.WriteInt16(fDashStyle.weight);
  s.WriteInt32(fTextureMode);
  s.WriteString(fTextureName, kStreamMacRoman);
}

void AttributesModel::ReadFields(YDDataObjectReader& r) {
  r.ReadInt32(fGroup);
  fClass.ReadFields(r);
  int32_t kind = int32_t(fFillKind);
  r.ReadInt32(kind);
  if (kind >= 1 && kind <= 8) fFillKind = FillKind(kind);
  r.ReadInt16(fPattern.index);
  ReadColor(r, fPattern.foreground);
  ReadColor(r, fPattern.background);
  ReadFlagged(r, fSolidFill);
  kind = int32_t(fPenKind);
  r.ReadInt32(kind);
  if (kind >= 1 && kind <= 4) fPenKind = PenKind(kind);
  ReadFlagged(r, fSolidPen);
  r.ReadBool(fSolidWeight.byClass);
  r.ReadInt16(fSolidWeight.weight);
  ReadFlagged(r, fDashPen);
  r.ReadBool(fDashStyle.byClass);
  r.ReadInt32(fDashStyle.dashNumber);
  r.ReadInt16(fDashStyle.weight);
  r.ReadInt32(fTextureMode);
  r.ReadString(fTextureName, kStreamMacRoman);
}

AttributesModel* ConstructionGroupAttributes::GetOrCreate(int32_t id) {
  auto& slot = fModels[id];
  if (!slot) slot = std::make_unique<AttributesModel>(id);
  return slot.get();
}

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
  fModels.clear();
  fModels[-1] = std::make_unique<AttributesModel>(-1);
  for (auto& m : read) {
    const int32_t id = m->GetConstructionGroupId();
    fModels[id] = std::move(m);
  }
}

void ConstructionGroupAttributes::SaveToObject(KDObjectHandle object) const {
  if (!object) return;
  AttributesModel().RemoveAllFromObject(object);
  for (const auto& [id, model] : fModels)
    if (id != -1) model->AttachToObject(object);
}

void ConstructionGroupAttributes::CopyRecords(KDObjectHandle from, KDObjectHandle to) {
  ConstructionGroupAttributes attributes;
  attributes.LoadFromObject(from);
  attributes.SaveToObject(to);
}

bool ConstructionGroupAttributes::HasRecords(KDObjectHandle object) {
  return object && AttributesModel().HasDataOnObject(object);
}

void AttributesApplier::Apply(KDObjectHandle object) const {
  if (!object) return;
  const AttributesClassModel& cls = fAttributes.ClassModelRef();
  // Class mode 3 follows the furniture object's own class.
  const TXString className = cls.GetMode() == 3 ? ResolvedClassName(fFurnitureClass) : ResolvedClassName(cls);
  if (!className.IsEmpty() && YDFC::YDObjects::YDClass::IsValidClassName(className))
    YDObject(object).SetObjectClass(YDFC::YDObjects::YDClass(className));
  YDObjectAttr attr(object);
  switch (fAttributes.GetFillKind()) {
    case FillKind::None:
      attr.SetFillNone();
      break;
    case FillKind::ByClass:
      attr.SetFillPatternByClass();
      attr.SetFillColorByClass();
      break;
    case FillKind::Pattern: {
      const AttributePattern p = fAttributes.GetPattern();
      attr.SetFillForeColor(HostColor(p.foreground));
      attr.SetFillBackColor(HostColor(p.background));
      break;
    }
    default: {
      const AttributeColor c = fAttributes.GetSolidFillColor();
      attr.SetFillSolid();
      if (c.byClass)
        attr.SetFillColorByClass();
      else
        attr.SetFillForeColor(HostColor(c));
      break;
    }
  }
  switch (fAttributes.GetPenKind()) {
    case PenKind::None:
      attr.SetPenNone();
      break;
    case PenKind::ByClass:
      attr.SetPenPatternByClass();
      attr.SetPenColorByClass();
      break;
    case PenKind::Dash: {
      const AttributeColor c = fAttributes.GetDashPenColor();
      if (c.byClass)
        attr.SetPenColorByClass();
      else
        attr.SetPenForeColor(HostColor(c));
      attr.SetLineStyle(fAttributes.GetDashLineStyle().dashNumber);
      break;
    }
    default: {
      const AttributeColor c = fAttributes.GetSolidPenColor();
      attr.SetPenSolid();
      if (c.byClass)
        attr.SetPenColorByClass();
      else
        attr.SetPenForeColor(HostColor(c));
      break;
    }
  }
  if (fAttributes.GetTextureMode() == 1 && !fAttributes.GetTextureName().IsEmpty()) {
    if (KDObjectHandle texture = YDObject::GetNamedObject(fAttributes.GetTextureName()))
      YDObject(object).SetTextureRef(texture, 0);
  }
}

}  // namespace Shelving
