/*
 * Computes the size, placement and machining of a back panel from the carcass frame and the
 * construction values of the kind in force. BackModel works out the opening between the boards,
 * and the active set then adjusts it: depths let the panel reach into its neighbours, gaps shrink
 * it, and GetOrigin moves its corner to match. The sets point back to their BackModel for the
 * material thickness, so they must be bound again after a copy. The order of the stream calls is
 * the storage format, so reading has to follow writing step by step.
 */
#include "BackModel.h"

#include "GeneralPartCreator.h"
#include "PartCreators.h"

namespace Shelving {
namespace {
bool WithoutBoard(const CorpusFrame& f, int side) { return f.kind[side] == 1; }
// Wider than WithoutBoard: kind 4 has a board, but the back gains no depth from it.
bool NotBounding(const CorpusFrame& f, int side) { return f.kind[side] == 1 || f.kind[side] == 4; }
}  // namespace

// 0 while unbound, and also while the model has no back, because GetThickness reports 0 then.
double BackModelDimensions::Thickness() const { return fOwner ? fOwner->GetThickness() : 0; }

void BackModelDimensions::Write(YDDataObjectStreamer& s) const {
  s.WriteDouble(fSetback);
  for (double g : fGaps) s.WriteDouble(g);
}
void BackModelDimensions::Read(YDDataObjectReader& r) {
  r.ReadDouble(fSetback);
  for (double& g : fGaps) r.ReadDouble(g);
}

YDPoint3D BackModelDimensions::GetOrigin(const YDPoint3D& reference, const CorpusFrame&) const { return reference; }

// The depths swap along with the gaps, or a mirrored back would keep the groove depths of its old
// sides.
void DadoRabbetBackModelDimensions::Mirror() {
  BackModelDimensions::Mirror();
  std::swap(fDepths[0], fDepths[1]);
}
double DadoRabbetBackModelDimensions::GetHorizontalDepth(const CorpusFrame& f) const {
  return (WithoutBoard(f, 0) ? 0 : fDepths[0]) + (WithoutBoard(f, 1) ? 0 : fDepths[1]);
}
void DadoRabbetBackModelDimensions::Write(YDDataObjectStreamer& s) const {
  BackModelDimensions::Write(s);
  s.WriteDouble(fGrooveWidth);
  for (double d : fDepths) s.WriteDouble(d);
}
void DadoRabbetBackModelDimensions::Read(YDDataObjectReader& r) {
  BackModelDimensions::Read(r);
  r.ReadDouble(fGrooveWidth);
  for (double& d : fDepths) r.ReadDouble(d);
}
MachiningRecord DadoRabbetBackModelDimensions::Groove(int32_t side, double minX, double maxX, double maxY,
                                                      double setback, double z,
                                                      const YDTransformMatrix& boardPlacement) const {
  MachiningRecord groove;
  groove.length = maxX - minX;
  groove.width = fGrooveWidth;
  groove.depth = fDepths[side & 3];
  RJTransformMatrix offset;
  // Places the middle of the groove's width. With maxY 300, a width of 9 and a setback of 5 it
  // lies at 300 - 4.5 - 5 = 290.5, so the groove covers 286 to 295.
  offset.SetOffset(0, maxY - groove.width * 0.5 - setback, z);
  groove.placement = offset * boardPlacement;
  return groove;
}

MachiningList DadoBackModelDimensions::GetGrooves(int32_t side, double minX, double maxX, double, double maxY,
                                                  double z, const YDTransformMatrix& m) const {
  // The back runs up behind the shortened top, so the top gets no groove.
  if (side == 2) return {};
  return {Groove(side, minX, maxX, maxY, fSetback, z, m)};
}
// At the top the panel gains the full board thickness, at the bottom just the groove depth. A
// carcass 800 high with boards of 20 and a depth of 8 gives 800 - 40 + 28 = 788 in GetHeight.
double DadoBackModelDimensions::GetVerticalDepth(const CorpusFrame& f) const {
  return (NotBounding(f, 2) ? 0 : f.thickness[2]) + (NotBounding(f, 3) ? 0 : fDepths[3]);
}
double DadoBackModelDimensions::GetVerticalGaps(const CorpusFrame& f) const {
  return WithoutBoard(f, 3) ? 0 : fGaps[3];
}
YDPoint3D DadoBackModelDimensions::GetOrigin(const YDPoint3D& ref, const CorpusFrame& f) const {
  YDPoint3D p = ref;
  if (!WithoutBoard(f, 0)) p.x -= fDepths[0];
  p.x += fGaps[0];
  p.z += GetTopThickness(f);
  // Centres the panel in its groove: a back of 8 in a groove of 9 with setback 5 starts 5.5 from
  // the rear edge, leaving 0.5 on both faces.
  p.y -= fSetback + (fGrooveWidth - Thickness()) * 0.5;
  return p;
}
// Grows but does not shrink: a back of 8 turns a groove of 0 into 9, a change to 12 makes it 13,
// and going back to 8 leaves 13.
void DadoBackModelDimensions::Recalculate() {
  const double t = Thickness();
  if (fGrooveWidth < t && !RJCompare::Equal(fGrooveWidth, t, 1e-13)) fGrooveWidth = t + 1;
}

MachiningList RabbetBackModelDimensions::GetGrooves(int32_t side, double minX, double maxX, double, double maxY,
                                                    double z, const YDTransformMatrix& m) const {
  // The setback passed is 0 because the rabbet starts at the rear edge and its width already
  // includes the setback.
  return {Groove(side, minX, maxX, maxY, 0, z, m)};
}
double RabbetBackModelDimensions::GetVerticalDepth(const CorpusFrame& f) const {
  return (NotBounding(f, 2) ? 0 : fDepths[2]) + (NotBounding(f, 3) ? 0 : fDepths[3]);
}
double RabbetBackModelDimensions::GetVerticalGaps(const CorpusFrame& f) const {
  return (WithoutBoard(f, 3) ? 0 : fGaps[3]) + (WithoutBoard(f, 2) ? 0 : fGaps[2]);
}
YDPoint3D RabbetBackModelDimensions::GetOrigin(const YDPoint3D& ref, const CorpusFrame& f) const {
  YDPoint3D p = ref;
  if (!WithoutBoard(f, 0)) p.x -= fDepths[0];
  p.x += fGaps[0];
  // The reference is the top board's lower face, so reaching into the rabbet raises the corner:
  // 780 with depth 8 and gap 0 becomes 788.
  if (!NotBounding(f, 2)) p.z += fDepths[2] - fGaps[2];
  p.y -= fSetback;
  return p;
}

YDPoint3D StandaloneBackModelDimensions::GetOrigin(const YDPoint3D& ref, const CorpusFrame&) const {
  return YDPoint3D(ref.x + fGaps[0], ref.y - fSetback, ref.z - fGaps[2]);
}

BackModel::BackModel() : SubModel(kBackModelTag) { BindSets(); }
BackModel::BackModel(const BackModel& other)
    : SubModel(other), fCorpusWidth(other.fCorpusWidth), fCorpusHeight(other.fCorpusHeight),
      fCorpusDepth(other.fCorpusDepth), fMaterial(other.fMaterial), fKind(other.fKind), fHasBack(other.fHasBack),
      fDado(other.fDado), fRabbet(other.fRabbet), fStandalone(other.fStandalone), fNone(other.fNone) {
  // The copied sets still point to the other model. Unbound, they would take its thickness, or a
  // dangling pointer once it is gone.
  BindSets();
}
BackModel& BackModel::operator=(const BackModel& other) {
  if (this == &other) return *this;
  SubModel::operator=(other);
  fCorpusWidth = other.fCorpusWidth, fCorpusHeight = other.fCorpusHeight, fCorpusDepth = other.fCorpusDepth;
  fMaterial = other.fMaterial, fKind = other.fKind, fHasBack = other.fHasBack;
  fDado = other.fDado, fRabbet = other.fRabbet, fStandalone = other.fStandalone, fNone = other.fNone;
  BindSets();
  return *this;
}
void BackModel::BindSets() {
  fDado.Bind(this), fRabbet.Bind(this), fStandalone.Bind(this), fNone.Bind(this);
}

const BackModelDimensions& BackModel::Set(int32_t kind) const {
  switch (kind) {
    case BackKind::Dado: return fDado;
    case BackKind::Rabbet: return fRabbet;
    case BackKind::Standalone: return fStandalone;
    default: return fNone;
  }
}
const BackModelDimensions& BackModel::Active() const { return fHasBack ? Set(fKind) : fNone; }
// Without as_const the call would pick this same overload and recurse without end. The cast is
// sound because this object is not const here.
BackModelDimensions& BackModel::Active() { return const_cast<BackModelDimensions&>(std::as_const(*this).Active()); }

void BackModel::OnMaterialChanged() {
  fRabbet.OnMaterialChanged(), fDado.OnMaterialChanged(), fNone.OnMaterialChanged(), fStandalone.OnMaterialChanged();
}

double BackModel::OpeningStart(const CorpusFrame& f) const {
  return StartEndPointCalculator(f.kind[0], f.kind[1]).StartPointFor(f.thickness[0]);
}
double BackModel::OpeningEnd(const CorpusFrame& f) const {
  return StartEndPointCalculator(f.kind[0], f.kind[1]).EndPointFor(fCorpusWidth, f.thickness[1]);
}

// An opening of 560 with depths of 8 and gaps of 1 on both sides gives 560 + 16 - 2 = 574.
double BackModel::GetWidth(const CorpusFrame& f) const {
  const BackModelDimensions& a = Active();
  return OpeningEnd(f) - OpeningStart(f) + a.GetHorizontalDepth(f) - a.GetHorizontalGaps(f);
}
double BackModel::GetHeight(const CorpusFrame& f) const {
  const BackModelDimensions& a = Active();
  return fCorpusHeight - (a.GetBottomThickness(f) + a.GetTopThickness(f)) + a.GetVerticalDepth(f) -
         a.GetVerticalGaps(f);
}
// Height comes first, since the turns in GetPlacement lay the outline's first axis along the
// vertical.
YDPolygon2D BackModel::GetOutline(const CorpusFrame& f) const { return RectanglePolygon(GetHeight(f), GetWidth(f)); }
// The reference is the opening's left edge at the carcass's rear, level with the lower face of the
// top. It must use the active set's top thickness, as GetHeight does.
YDPoint3D BackModel::GetOrigin(const CorpusFrame& f) const {
  const BackModelDimensions& a = Active();
  const YDPoint3D reference(OpeningStart(f), fCorpusDepth, fCorpusHeight - a.GetTopThickness(f));
  return a.GetOrigin(reference, f);
}
YDTransformMatrix BackModel::GetPlacement(const CorpusFrame& f) const {
  RJTransformMatrix m;
  m.RotateWorldX(90);
  m.RotateWorldY(90);
  m.Translate(GetOrigin(f));
  return m;
}

void BackModel::CreateParts(FurniturePartList& parts, const CorpusFrame& frame, IPartIDRegistry* registry) const {
  if (!fHasBack) {
    // Without a back the part name is still reported, with ID -1.
    if (registry) registry->SetID(TXString("Back Side"), -1);
    return;
  }
  CorpusPartCreator creator(registry, &parts);
  creator.CreateFromProfile(TXString("Back Side"), GetOutline(frame), GetPlacement(frame), GetConstructionGroup(),
                            EdgesConfiguration(), fMaterial);
}

// The sets of the kinds not in force are saved too, so their values survive. The none set is not
// written.
void BackModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteInt32(fKind);
  fStandalone.Write(s);
  fDado.Write(s);
  fRabbet.Write(s);
  s.WriteBool(fHasBack ? 1 : 0);
}
void BackModel::ReadFields(YDDataObjectReader& r) {
  // Data before version 2 holds just the flag, so the kind is set to the loose panel and the
  // groove widths are derived again.
  if (r.GetVersion() < 2) {
    r.ReadBool(fHasBack);
    fKind = BackKind::Standalone;
    OnMaterialChanged();
    return;
  }
  r.ReadInt32(fKind);
  fStandalone.Read(r);
  fDado.Read(r);
  fRabbet.Read(r);
  r.ReadBool(fHasBack);
}
void BackModel::SaveToObject(KDObjectHandle owner) {
  SubModel::SaveToObject(owner);
  SaveNestedMaterial(*this, owner, fMaterial);
}
bool BackModel::LoadFromObject(KDObjectHandle owner) {
  const bool read = SubModel::LoadFromObject(owner);
  LoadNestedMaterial(*this, owner, fMaterial);
  // The result speaks for the fields alone; the material's loading does not affect it.
  return read;
}

}  // namespace Shelving
