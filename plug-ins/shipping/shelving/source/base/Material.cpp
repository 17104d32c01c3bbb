/*
 * Holds the layers of a board material, the texture slots that go with them, and the list of
 * materials stored on a drawing object. Merge folds another material in and marks what differs
 * with the merged text or with -1; Apply goes the other way and copies only what is not marked, so
 * several materials can be edited at once without losing their differences. A covering thickness
 * of -99 asks for a look-up in the catalogue, which ResolveCoveringThicknesses does. WriteFields
 * and ReadFields must keep one field order, and MaterialList saves and loads its materials as
 * records of the object.
 */
#include "Material.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CompanionServices.h"
#include "Geometry.h"

namespace Shelving {
namespace {
// Slot 0 is the board, 1 and 2 the coverings, 3 the edge and 4 to 6 the finishings; the edge comes
// last, as it does in Merge.
constexpr int kMergeOrder[] = {0, 1, 2, 4, 5, 6, 3};
bool IsMerged(const TXString& t) { return t == TXString(kMergedText); }
bool NearZero(double v) { return RJCompare::IsZero(v, RJCompare::kZeroTolerance); }
bool SameNumber(double a, double b) { return RJCompare::Equal(a, b, RJCompare::kZeroTolerance); }
std::string Text(const TXString& t) { return t.GetStdString(); }
std::string Number(double v) {
  char text[64];
  // The size bounds the text: a huge value is cut to 63 characters instead of overrunning the
  // buffer.
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}
}  // namespace

// --- texture slots -----------------------------------------------------------------

TextureSlot MaterialTextures::SurfaceTexture() const {
  // The outermost layer that is set wins: covering 2, then covering 1, then the board, which is
  // taken even when it is not set. A finishing then replaces the name and mode.
  TextureSlot chosen = IsSlotSet(2) ? fSlots[2] : IsSlotSet(1) ? fSlots[1] : fSlots[0];
  ChooseFinishing(chosen.name, chosen.mode);
  return chosen;
}

void MaterialTextures::ChooseFinishing(TXString& name, int32_t& mode) const {
  // The last finishing is tried first. With none set, name and mode stay as they came in, so
  // callers must fill them beforehand.
  for (int slot : {6, 5, 4})
    if (IsSlotSet(slot)) {
      name = fSlots[slot].name;
      mode = fSlots[slot].mode;
      return;
    }
}

void MaterialTextures::ChooseOuterLayer(TXString& name, int32_t& mode) const {
  const TextureSlot& s = IsSlotSet(2) ? fSlots[2] : IsSlotSet(1) ? fSlots[1] : fSlots[0];
  name = s.name;
  mode = s.mode;
  ChooseFinishing(name, mode);
}

// Passes over covering 2 in slot 2, but a finishing still takes precedence over covering 1 and the
// board.
void MaterialTextures::ChooseFirstCovering(TXString& name, int32_t& mode) const {
  const TextureSlot& s = IsSlotSet(1) ? fSlots[1] : fSlots[0];
  name = s.name;
  mode = s.mode;
  ChooseFinishing(name, mode);
}

void MaterialTextures::ApplyTo(ITexturableObject& target) const {
  TextureSlot s = SurfaceTexture();
  // The override replaces the mode only; the name still comes from the chosen slot.
  target.SetTexture(fModeOverride > 0 ? fModeOverride : s.mode, s.name);
}

// A slot whose names differ is marked "-" with mode -1. The material
// manager's panes read such a slot's name as "---"; the texture slots, whose
// merge makes the slot, name it "-" and settle it (the panes tell a mixed
// slot by its mode alone).
void MaterialTextures::MergeSlots(const MaterialTextures& other, int first, int last) {
  // The mark lasts through further merges: "Oak", "Ash" and "Oak" merged in turn leave "-",
  // because "-" differs from the third name too.
  for (int i = first; i <= last; ++i)
    if (fSlots[i].name != other.fSlots[i].name) {
      fSlots[i].name = TXString(kMergedText);
      fSlots[i].mode = -1;
    }
}

void MaterialTextures::ApplySlots(const MaterialTextures& source, int first, int last) {
  // Either sign of a mixed slot, the name or the mode, is enough to keep the target's own slot.
  for (int i = first; i <= last; ++i)
    if (!IsMerged(source.fSlots[i].name) && source.fSlots[i].mode != -1) fSlots[i] = source.fSlots[i];
}

// Board, coverings, finishings, then the edge.
void MaterialTextures::Merge(const MaterialTextures& other) {
  MergeBoard(other);
  MergeCoverings(other);
  MergeFinishings(other);
  MergeEdge(other);
}

void MaterialTextures::ApplyMerged(const MaterialTextures& source) {
  ApplyMergedBoard(source);
  ApplyMergedCoverings(source);
  ApplyMergedFinishings(source);
  ApplyMergedEdge(source);
}

bool MaterialTextures::Equals(const MaterialTextures& other) const {
  for (int i = 0; i < kSlots; ++i)
    if (fSlots[i].mode != other.fSlots[i].mode || fSlots[i].name != other.fSlots[i].name) return false;
  return true;
}

void MaterialTextures::Write(YDDataObjectStreamer& s) const {
  for (const TextureSlot& slot : fSlots) {
    s.WriteString(slot.name, kStreamMacRoman);
    s.WriteInt16(slot.mode);
  }
}

void MaterialTextures::Read(YDDataObjectReader& r) {
  // Streams before version 4 hold only the first four slots; the finishing slots then keep the
  // values they had.
  int last = r.GetVersion() >= 4 ? kSlots : 4;
  for (int i = 0; i < last && !r.Failed(); ++i) {
    // Read into locals first, so a stream that fails between name and mode leaves the slot as it
    // was.
    TXString name = fSlots[i].name;
    int16_t mode = int16_t(fSlots[i].mode);
    r.ReadString(name, kStreamMacRoman);
    r.ReadInt16(mode);
    if (r.Failed()) return;
    fSlots[i].name = name;
    fSlots[i].mode = mode;
  }
}

bool MaterialTextures::TextureExists(const TXString& name) {
  // Starts at 0, so the texture counts as missing unless the service is reached and finds it.
  int32_t exists = 0;
  WithCompanion<Yardlow::Furniture::ITextureService>(
      IID_ITextureService, [&](Yardlow::Furniture::ITextureService& s) { exists = s.ResourceExists(2, name); });
  return exists != 0;
}

void MaterialTextures::ValidateNamedTextures(int32_t lowerFallback, int32_t upperFallback) {
  // Only mode 2 depends on a named resource. Slots 0 to 3 (board, coverings, edge) take the lower
  // fallback, the finishings the upper one; the name is kept.
  for (int i = 0; i < kSlots; ++i)
    if (fSlots[i].mode == 2 && !TextureExists(fSlots[i].name)) fSlots[i].mode = i <= 3 ? lowerFallback : upperFallback;
}

// True when the first measure is zero while the second is not: 0 and 18 answer true, 0 and 0
// answer false.
bool MaterialTextures::HasNoExtent(double a, double b) { return NearZero(a) && !NearZero(b); }

void MaterialTextures::ClearIfNoExtent(int slot, double a, double b) {
  // A slot in mode 1 is left alone even when its layer has no extent.
  if (HasNoExtent(a, b) && fSlots[slot].mode != 1) {
    fSlots[slot].name.Clear();
    fSlots[slot].mode = 0;
  }
}

void MaterialTextures::SetAllModes(int32_t mode) {
  for (TextureSlot& s : fSlots) s.mode = mode;
}

std::ostream& MaterialTextures::Print(std::ostream& out) const {
  out << "(";
  for (int i : kMergeOrder) out << fSlots[i].mode << ", " << Text(fSlots[i].name) << ", ";
  return out << ")" << std::endl;
}

// --- edges ----------------------------------------------------------------------------

EdgeMaterial EdgeMaterialList::CommonEdge() const {
  // Unnamed edges are passed over: "", "Oak", "" gives "Oak". When two names differ the answer has
  // an empty name but keeps the thickness and second value of the first named edge.
  EdgeMaterial common = empty() ? EdgeMaterial() : front();
  for (const EdgeMaterial& e : *this) {
    if (common.name.IsEmpty()) {
      common = e;
    } else if (!e.name.IsEmpty() && e.name != common.name) {
      common.name.Clear();
      // Without leaving here, the emptied name would make the next edge be taken as the common
      // one.
      break;
    }
  }
  return common;
}

// Decided by the common names alone. When they differ, every edge gets the marker, thickness -1
// and second value 0, since a single edge cannot show the mix.
void EdgeMaterialList::Merge(const EdgeMaterialList& other) {
  if (CommonName() == other.CommonName()) return;
  for (EdgeMaterial& e : *this) e = EdgeMaterial{TXString(kMergedText), -1, 0};
}

void EdgeMaterialList::Apply(const EdgeMaterialList& other) {
  // The first edge of other stands for its whole list and is copied to every edge here. An empty
  // list or a marked first edge changes nothing, which keeps edges that were mixed in the merge.
  if (other.empty() || IsMerged(other.front().name) || SameNumber(other.front().thickness, -1)) return;
  for (EdgeMaterial& e : *this) e = other.front();
}

bool EdgeMaterialList::operator==(const EdgeMaterialList& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    const EdgeMaterial &a = (*this)[i], &b = other[i];
    // Exact comparison, without the tolerance of SameNumber, so even a rounding difference makes
    // the lists unequal.
    if (a.secondValue != b.secondValue || a.thickness != b.thickness || a.name != b.name) return false;
  }
  return true;
}

// An edge counts when its second value is zero and it has a name or a thickness; edges with a
// non-zero second value are ignored.
bool EdgeMaterialList::HasDefinedEdge() const {
  for (const EdgeMaterial& e : *this)
    if (NearZero(e.secondValue) && (!e.name.IsEmpty() || !NearZero(e.thickness))) return true;
  return false;
}

void EdgeMaterialList::SetAllNames(const TXString& name) {
  for (EdgeMaterial& e : *this) e.name = name;
}

void EdgeMaterialList::SetAllThicknesses(double thickness) {
  for (EdgeMaterial& e : *this) e.thickness = thickness;
}

void EdgeMaterialList::SetNames(const TXStringArray& names) {
  // Stops at the shorter of the two lists; a marker keeps the name that the edge already has.
  for (size_t i = 0; i < size() && i < names.GetSize(); ++i)
    if (!IsMerged(names[i])) (*this)[i].name = names[i];
}

void EdgeMaterialList::SetNonZeroSecondValueEdges(const TXString& name, double thickness) {
  for (EdgeMaterial& e : *this)
    if (!NearZero(e.secondValue)) e.name = name, e.thickness = thickness;
}

void EdgeMaterialList::SetNonZeroSecondValueEdges(double thickness) {
  for (EdgeMaterial& e : *this)
    if (!NearZero(e.secondValue)) e.thickness = thickness;
}

void EdgeMaterialList::SetEdge(size_t index, const TXString& name, double thickness, double secondValue) {
  // The index must lie within the list: at throws for one beyond the end and never adds an edge.
  at(index) = EdgeMaterial{name, thickness, secondValue};
}

void EdgeMaterialList::SetThickness(size_t index, double thickness) { at(index).thickness = thickness; }

void EdgeMaterialList::SetSecondValue(size_t index, double secondValue) { at(index).secondValue = secondValue; }

// --- details -------------------------------------------------------------------------

MaterialDetails::MaterialDetails(size_t edgeCount) : edges(std::max<size_t>(edgeCount, 4)) {}

bool MaterialDetails::operator==(const MaterialDetails& o) const {
  return materialName == o.materialName && boardName == o.boardName && covering1Name == o.covering1Name &&
         covering2Name == o.covering2Name && finishing1 == o.finishing1 && finishing2 == o.finishing2 &&
         finishing3 == o.finishing3 && note == o.note && boardThickness == o.boardThickness &&
         covering1Thickness == o.covering1Thickness && covering2Thickness == o.covering2Thickness && edges == o.edges;
}

// The note, the material name and the thicknesses are not looked at, so a material that differs
// only in those has no marker here.
bool MaterialDetails::HasMarker() const {
  for (const TXString* t : {&boardName, &covering1Name, &covering2Name, &finishing1, &finishing2, &finishing3})
    if (IsMerged(*t)) return true;
  return IsMerged(edges.CommonName());
}

bool MaterialDetails::HasFinishing() const {
  return !finishing1.IsEmpty() || !finishing2.IsEmpty() || !finishing3.IsEmpty();
}

namespace {
void MergeLayer(TXString& name, double& thickness, const TXString& otherName, double otherThickness) {
  // Name and thickness are marked separately: "Oak" 18 merged with "Oak" 19 keeps the name and
  // gets thickness -1.
  if (!SameNumber(thickness, otherThickness)) thickness = -1;
  if (name != otherName) name = TXString(kMergedText);
}
void MergeText(TXString& text, const TXString& other) {
  if (text != other) text = TXString(kMergedText);
}
void ApplyLayer(TXString& name, double& thickness, const TXString& otherName, double otherThickness) {
  // A layer is copied whole or not at all. "Oak" with thickness -1 is skipped, because copying the
  // name alone could pair it with a thickness belonging to another board.
  if (!IsMerged(otherName) && !SameNumber(otherThickness, -1)) {
    name = otherName;
    thickness = otherThickness;
  }
}
void ApplyText(TXString& text, const TXString& other) {
  // An empty text is no marker, so it is copied and clears the target's text.
  if (!IsMerged(other)) text = other;
}
}  // namespace

void MaterialDetails::MergeBoard(const MaterialDetails& o) { MergeLayer(boardName, boardThickness, o.boardName, o.boardThickness); }

void MaterialDetails::MergeCoverings(const MaterialDetails& o) {
  MergeLayer(covering1Name, covering1Thickness, o.covering1Name, o.covering1Thickness);
  MergeLayer(covering2Name, covering2Thickness, o.covering2Name, o.covering2Thickness);
}

void MaterialDetails::MergeFinishings(const MaterialDetails& o) {
  MergeText(finishing1, o.finishing1);
  MergeText(finishing2, o.finishing2);
  MergeText(finishing3, o.finishing3);
}

void MaterialDetails::MergeNote(const MaterialDetails& o) { MergeText(note, o.note); }

// The material name takes no part in the merge, nor in Apply, so this object keeps its own.
void MaterialDetails::Merge(const MaterialDetails& o) {
  MergeBoard(o);
  MergeCoverings(o);
  MergeEdges(o);
  MergeFinishings(o);
  MergeNote(o);
}

void MaterialDetails::ApplyBoard(const MaterialDetails& o) { ApplyLayer(boardName, boardThickness, o.boardName, o.boardThickness); }

void MaterialDetails::ApplyCoverings(const MaterialDetails& o) {
  ApplyLayer(covering1Name, covering1Thickness, o.covering1Name, o.covering1Thickness);
  ApplyLayer(covering2Name, covering2Thickness, o.covering2Name, o.covering2Thickness);
}

void MaterialDetails::ApplyFinishings(const MaterialDetails& o) {
  ApplyText(finishing1, o.finishing1);
  ApplyText(finishing2, o.finishing2);
  ApplyText(finishing3, o.finishing3);
}

void MaterialDetails::ApplyNote(const MaterialDetails& o) { ApplyText(note, o.note); }

// The finishings, then the edges, then the note.
void MaterialDetails::Apply(const MaterialDetails& o) {
  ApplyBoard(o);
  ApplyCoverings(o);
  ApplyFinishings(o);
  ApplyEdges(o);
  ApplyNote(o);
}

MaterialData::MaterialData(const Material& material) : details(0), textures(material.Textures()) {
  // The assignment replaces the edges too, so the count becomes that of the material and not the
  // minimum made by the constructor.
  details = material.Details();
}

std::ostream& MaterialDetails::Dump(std::ostream& out) const {
  out << "(" << Text(materialName) << ", " << Text(boardName) << ", " << Number(boardThickness) << ", "
      << Text(covering1Name) << ", " << Number(covering1Thickness) << ", " << Text(covering2Name) << ", "
      << Number(covering2Thickness) << ", " << Text(finishing1) << ", " << Text(finishing2) << ", "
      << Text(finishing3) << ", " << Text(note) << ")" << std::endl;
  return out;
}

// --- material -----------------------------------------------------------------------

Material::Material(double boardThickness) : YDNamedDataObject(kMaterialTag) { ResetWithBoardThickness(boardThickness); }

Material::Material(const TXString& name, double boardThickness) : YDNamedDataObject(name, kMaterialTag) {
  ResetWithBoardThickness(boardThickness);
}

Material::Material(const MaterialData& data) : YDNamedDataObject(kMaterialTag) {
  fDetails = data.details;
  fTextures = data.textures;
  // The data may carry -99 for a covering thickness, so the look-up has to run once the details
  // are in place.
  ResolveCoveringThicknesses();
}

// Sets thicknesses and texture modes only; layer names, edges and texture names stay as they are.
void Material::ResetWithBoardThickness(double thickness) {
  fDetails.boardThickness = thickness;
  fDetails.covering1Thickness = 0;
  fDetails.covering2Thickness = 0;
  fTextures.SetAllModes(0);
}

void Material::ClearUnusedTexture(int slot) {
  const MaterialDetails& d = fDetails;
  const TXString none;
  // The order must match the slot numbers. The first edge speaks for all edges, and a list without
  // edges counts as an empty name.
  const TXString* layer[MaterialTextures::kSlots] = {&d.boardName, &d.covering1Name, &d.covering2Name,
                                                     d.edges.empty() ? &none : &d.edges.front().name,
                                                     &d.finishing1, &d.finishing2, &d.finishing3};
  // A slot is cleared only when its layer has no name; a slot number out of range does nothing.
  if (slot < 0 || slot >= MaterialTextures::kSlots || !layer[slot]->IsEmpty()) return;
  fTextures.Slot(slot).name.Clear();
  fTextures.Slot(slot).mode = 0;
}

// Copies details and textures but not the named data object's own part, so this object keeps its
// identity.
void Material::Assign(const Material& other) {
  fDetails = other.fDetails;
  fTextures = other.fTextures;
  ResolveCoveringThicknesses();
}

double Material::GetTotalThickness() const {
  return fDetails.boardThickness + fDetails.covering1Thickness + fDetails.covering2Thickness;
}

void Material::Merge(const Material& other) {
  fDetails.Merge(other.fDetails);
  fTextures.Merge(other.fTextures);
}

// Meant for a source that went through Merge: marked values leave this material's own ones in
// place, the others overwrite them.
void Material::Apply(const Material& other) {
  fDetails.Apply(other.fDetails);
  fTextures.ApplyMerged(other.fTextures);
}

bool Material::operator==(const Material& other) const {
  return fDetails == other.fDetails && fTextures == other.fTextures;
}

double Material::LookupCoveringThickness(const TXString& name) {
  // Stays 0 when the catalogue is not reached, which ResolveCoveringThicknesses treats like a
  // covering that was not found.
  double thickness = 0;
  WithCompanion<Yardlow::Furniture::IMaterialCatalogue>(
      IID_IMaterialCatalogue, [&](Yardlow::Furniture::IMaterialCatalogue& s) { thickness = s.GetCoveringThickness(name); });
  return thickness;
}

// Replaces -99 with the catalogue's thickness. Left in, it would spoil GetTotalThickness: a board
// of 18 would come to -81. A second call finds nothing more to do unless -99 has been set again.
void Material::ResolveCoveringThicknesses() {
  for (auto [name, thickness] : {std::pair{&fDetails.covering1Name, &fDetails.covering1Thickness},
                                 std::pair{&fDetails.covering2Name, &fDetails.covering2Thickness}}) {
    if (*thickness != -99) continue;
    double found = LookupCoveringThickness(*name);
    // A covering without a thickness in the catalogue is dropped by clearing its name, so no named
    // layer of zero thickness remains from the look-up.
    if (NearZero(found)) name->Clear();
    *thickness = found;
  }
}

// The order and types written here are the stored format. A change needs the same change in
// ReadFields, under a version test so that older records can still be read.
void Material::WriteFields(YDDataObjectStreamer& s) {
  const MaterialDetails& d = fDetails;
  s.WriteDouble(d.boardThickness);
  s.WriteString(d.boardName, kStreamMacRoman);
  s.WriteDouble(d.covering1Thickness);
  s.WriteString(d.covering1Name, kStreamMacRoman);
  s.WriteDouble(d.covering2Thickness);
  s.WriteString(d.covering2Name, kStreamMacRoman);
  s.WriteCount(d.edges.size());
  for (const EdgeMaterial& e : d.edges) {
    s.WriteString(e.name, kStreamMacRoman);
    s.WriteDouble(e.thickness);
    s.WriteDouble(e.secondValue);
  }
  for (const TXString* t : {&d.finishing1, &d.finishing2, &d.finishing3, &d.note}) s.WriteString(*t, kStreamMacRoman);
  s.WriteString(d.materialName, kStreamMacRoman);
  fTextures.Write(s);
}

void Material::ReadFields(YDDataObjectReader& r) {
  MaterialDetails& d = fDetails;
  int version = r.GetVersion();
  r.ReadDouble(d.boardThickness);
  r.ReadString(d.boardName, kStreamMacRoman);
  r.ReadDouble(d.covering1Thickness);
  r.ReadString(d.covering1Name, kStreamMacRoman);
  r.ReadDouble(d.covering2Thickness);
  r.ReadString(d.covering2Name, kStreamMacRoman);
  int64_t count = 0;
  r.ReadCount(count);
  // A failure up to here leaves the existing edges in place; they are cleared only once the count
  // has been read.
  if (r.Failed()) return;
  d.edges.clear();
  for (int64_t i = 0; i < count && !r.Failed(); ++i) {
    EdgeMaterial e;
    r.ReadString(e.name, kStreamMacRoman);
    r.ReadDouble(e.thickness);
    // Records of version 1 have no second value, so the edge keeps its default.
    if (version > 1) r.ReadDouble(e.secondValue);
    // An edge that was only partly read is not added.
    if (!r.Failed()) d.edges.push_back(e);
  }
  for (TXString* t : {&d.finishing1, &d.finishing2, &d.finishing3, &d.note}) r.ReadString(*t, kStreamMacRoman);
  // The material name is present from version 3 on; for older records the current one stays.
  if (version > 2) r.ReadString(d.materialName, kStreamMacRoman);
  fTextures.Read(r);
}

std::ostream& Material::Dump(std::ostream& out) const {
  out << "(";
  fDetails.Dump(out);
  out << ", ";
  fTextures.Print(out);
  return out << ")" << std::endl;
}

// --- lists -----------------------------------------------------------------------------

void MaterialList::LoadFrom(KDObjectHandle object) {
  if (!object) return;
  KDObjectHandle previous = nullptr;
  for (;;) {
    // The 20.0 is only a starting thickness, which the record's own value replaces.
    Material material(20.0);
    // A null previous asks for the first record; after that each record found leads to the next,
    // until none is left.
    KDObjectHandle record = material.FindDataBlob(object, previous);
    if (!record) break;
    material.LoadFromRecord(record);
    push_back(material);
    previous = record;
  }
  // The records run from the last material to the first: turn them back.
  for (size_t i = 0, j = size(); i + 1 < j; ++i, --j) {
    // Details and textures are exchanged instead of whole materials, so each data object stays in
    // its place. With three materials only the first and third change places.
    Material& a = (*this)[i];
    Material& b = (*this)[j - 1];
    std::swap(a.Details(), b.Details());
    std::swap(a.Textures(), b.Textures());
    a.ResolveCoveringThicknesses();
    b.ResolveCoveringThicknesses();
  }
}

void MaterialList::SaveTo(KDObjectHandle object) {
  if (!object) return;
  // The old records go first, otherwise each save would add a second set. The temporary material
  // serves only to make the call, and an empty list therefore leaves the object without materials.
  Material(20.0).RemoveAllFromObject(object);
  // Each new record goes to the head of the attached list, so the records
  // run from the last material to the first, as LoadFrom expects.
  for (Material& material : *this) material.AttachToObject(object);
}

void MaterialList::Reload(KDObjectHandle object) {
  if (!object) return;
  // Loaded into a separate list and then swapped in, because LoadFrom appends. An object without
  // records empties this list, while a null object leaves it unchanged.
  MaterialList fresh;
  fresh.LoadFrom(object);
  swap(fresh);
}

}  // namespace Shelving
