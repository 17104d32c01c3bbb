// The back panel of the carcass: whether there is one, how it is joined
// (0 in grooves, 1 in rabbets, 2 a loose panel in the opening), its material
// and one set of construction values per kind, so switching kinds keeps what
// was entered for each. It sizes and places the "Back Side" board, tells the
// carcass how much depth the back takes and how much shorter the top is, and
// lists the grooves or rabbets of the side boards.
#pragma once

#include <array>
#include <utility>

#include "CorpusSpace.h"
#include "FurniturePart.h"
#include "SubModel.h"

namespace Shelving {

class IPartIDRegistry;
class BackModel;

// The number itself is written to the object, so renumbering a kind would change the meaning of
// saved backs.
enum BackKind : int32_t { Dado = 0, Rabbet = 1, Standalone = 2 };
inline constexpr uint32_t kBackModelTag = FourCC("RJBM");

// Sides 0 left, 1 right, 2 top, 3 bottom. Top and bottom of kind 4 (a front
// member only) do not bound the back.
class BackModelDimensions {
 public:
  // Gaps are given in side order, so {1, 1, 0, 0} leaves 1 at left and right and nothing at top
  // and bottom.
  BackModelDimensions(double setback, std::array<double, 4> gaps) : fSetback(setback), fGaps(gaps) {}
  virtual ~BackModelDimensions() = default;
  // Recalculate may ask the owner for its thickness, so the owner's material and back flag must be
  // initialised before this call.
  void Bind(const BackModel* owner) {
    fOwner = owner;
    Recalculate();
  }
  // Virtual because a rabbet's width depends on the setback and has to follow it.
  virtual void SetSetback(double x) { fSetback = x; }
  double GetSetback() const { return fSetback; }
  // The mask keeps the index within the four entries: side 4 reads side 0 instead of running past
  // the array.
  double GetGap(int side) const { return fGaps[side & 3]; }
  void SetGap(int side, double x) { fGaps[side & 3] = x; }
  // Empty in the base, so a kind that needs no machining leaves the side boards untouched.
  virtual MachiningList GetGrooves(int32_t side, double minX, double maxX, double minY, double maxY, double z,
                                   const YDTransformMatrix& boardPlacement) const {
    return {};
  }
  virtual void Mirror() { std::swap(fGaps[0], fGaps[1]); }
  // Sets without a groove report a width and depths of 0 and drop the values given to them.
  virtual double GetGrooveWidth() const { return 0; }
  virtual void SetGrooveWidth(double) {}
  virtual void OnMaterialChanged() {}
  // How far the panel reaches into its side boards, left and right together. GetWidth adds this to
  // the opening and takes the horizontal gaps off.
  virtual double GetHorizontalDepth(const CorpusFrame&) const { return 0; }
  virtual double GetDepth(int) const { return 0; }
  virtual void SetDepth(int, double) {}
  virtual void Write(YDDataObjectStreamer& s) const;
  virtual void Read(YDDataObjectReader& r);
  // How much the top board is shortened so that the back can pass behind it.
  virtual double GetTopReduction() const { return 0; }
  // The free space that counts towards the back allowance besides the panel's own thickness.
  virtual double GetRearClearance() const { return 0; }
  virtual double GetHorizontalGaps(const CorpusFrame&) const { return fGaps[1] + fGaps[0]; }
  virtual double GetVerticalDepth(const CorpusFrame&) const { return 0; }
  virtual double GetVerticalGaps(const CorpusFrame&) const { return fGaps[3] + fGaps[2]; }
  // Moves the reference corner, top left at the rear, to the panel's own corner. It has to agree
  // with the depths and gaps, or the panel would have the right size in the wrong place.
  virtual YDPoint3D GetOrigin(const YDPoint3D& reference, const CorpusFrame&) const;
  // A top of kind 4 counts as 0 thick, so the panel is measured as if that board were not there.
  virtual double GetTopThickness(const CorpusFrame& f) const { return f.kind[2] == 4 ? 0 : f.thickness[2]; }
  virtual double GetBottomThickness(const CorpusFrame& f) const { return f.kind[3] == 4 ? 0 : f.thickness[3]; }
  virtual void Recalculate() {}

 protected:
  double Thickness() const;
  // Not owned. A copied set carries the pointer of its source until Bind is called again.
  const BackModel* fOwner = nullptr;
  double fSetback;
  std::array<double, 4> fGaps;
};

// Shared by the two kinds that cut into the boards: adds a cut width and a cut depth per side, and
// writes both after the base values.
class DadoRabbetBackModelDimensions : public BackModelDimensions {
 public:
  DadoRabbetBackModelDimensions(double setback, std::array<double, 4> gaps, std::array<double, 4> depths)
      : BackModelDimensions(setback, gaps), fDepths(depths) {}
  void Mirror() override;
  double GetGrooveWidth() const override { return fGrooveWidth; }
  void SetGrooveWidth(double x) override { fGrooveWidth = x; }
  // The cut must follow a new material thickness, by the rule of the kind's own Recalculate.
  void OnMaterialChanged() override { Recalculate(); }
  double GetHorizontalDepth(const CorpusFrame& f) const override;
  double GetDepth(int side) const override { return fDepths[side & 3]; }
  void SetDepth(int side, double x) override { fDepths[side & 3] = x; }
  void Write(YDDataObjectStreamer& s) const override;
  void Read(YDDataObjectReader& r) override;

 protected:
  MachiningRecord Groove(int32_t side, double minX, double maxX, double maxY, double setback, double z,
                         const YDTransformMatrix& boardPlacement) const;
  // Starts at 0 and gets its first real value when the set is bound.
  double fGrooveWidth = 0;
  std::array<double, 4> fDepths;
};

// Back held in grooves at left, right and bottom, passing behind the top.
class DadoBackModelDimensions : public DadoRabbetBackModelDimensions {
 public:
  // The top depth stays 0 because no groove is cut there.
  DadoBackModelDimensions() : DadoRabbetBackModelDimensions(5, {1, 1, 0, 0}, {8, 8, 0, 8}) {}
  MachiningList GetGrooves(int32_t side, double minX, double maxX, double minY, double maxY, double z,
                           const YDTransformMatrix& boardPlacement) const override;
  // With setback 5 and groove width 9 the top loses 14, so a depth of 300 becomes 286.
  double GetTopReduction() const override { return fSetback + fGrooveWidth; }
  // For a back of 8 this is 5 + 9 - 8 = 6. GetBackAllowance adds the 8 again and arrives at 14,
  // the same as the top reduction.
  double GetRearClearance() const override { return fSetback + fGrooveWidth - Thickness(); }
  double GetVerticalDepth(const CorpusFrame& f) const override;
  double GetVerticalGaps(const CorpusFrame& f) const override;
  YDPoint3D GetOrigin(const YDPoint3D& reference, const CorpusFrame& f) const override;
  // A groove narrower than the back (beyond the tolerance) becomes the back
  // thickness + 1; a wider one stays.
  void Recalculate() override;
};

// Back lying in rabbets that are open to the rear edge. The top is not shortened, and it gets a
// rabbet like the other boards.
class RabbetBackModelDimensions : public DadoRabbetBackModelDimensions {
 public:
  RabbetBackModelDimensions() : DadoRabbetBackModelDimensions(1, {0, 0, 0, 0}, {8, 8, 8, 8}) {}
  // Recalculating at once keeps width and setback in step: for a back of 8, a setback going from 1
  // to 3 widens the rabbet from 9 to 11.
  void SetSetback(double x) override {
    fSetback = x;
    Recalculate();
  }
  MachiningList GetGrooves(int32_t side, double minX, double maxX, double minY, double maxY, double z,
                           const YDTransformMatrix& boardPlacement) const override;
  double GetRearClearance() const override { return fSetback; }
  double GetVerticalDepth(const CorpusFrame& f) const override;
  double GetVerticalGaps(const CorpusFrame& f) const override;
  YDPoint3D GetOrigin(const YDPoint3D& reference, const CorpusFrame& f) const override;
  // A width set by hand lasts until the next call, since this one overwrites it without comparing.
  void Recalculate() override { fGrooveWidth = Thickness() + fSetback; }
};

// Loose panel between the boards: no depths and no machining, so just the gaps and the setback
// shape it.
class StandaloneBackModelDimensions : public BackModelDimensions {
 public:
  StandaloneBackModelDimensions() : BackModelDimensions(1, {0, 0, 0, 0}) {}
  double GetRearClearance() const override { return fSetback; }
  YDPoint3D GetOrigin(const YDPoint3D& reference, const CorpusFrame& f) const override;
};

// Stands in when there is no back or the kind is unknown, so callers need no null check. It
// contributes no gaps and leaves the reference corner as it is.
class NoneBackModelDimensions : public BackModelDimensions {
 public:
  NoneBackModelDimensions() : BackModelDimensions(0, {0, 0, 0, 0}) {}
  double GetHorizontalGaps(const CorpusFrame&) const override { return 0; }
  double GetVerticalGaps(const CorpusFrame&) const override { return 0; }
  YDPoint3D GetOrigin(const YDPoint3D& reference, const CorpusFrame&) const override { return reference; }
};

class BackModel : public SubModel {
 public:
  BackModel();
  BackModel(const BackModel& other);
  BackModel& operator=(const BackModel& other);

  int32_t GetKind() const { return fKind; }
  int32_t SetKind(int32_t kind) { return fKind = kind; }
  bool HasBack() const { return fHasBack; }
  void SetHasBack(bool flag) { fHasBack = flag; }
  // The sets read this too, so their derived widths depend on the back flag as well as on the
  // material.
  double GetThickness() const { return fHasBack ? fMaterial.GetTotalThickness() : 0; }
  // The accessors from here on work on the set in force. With the back switched off they reach the
  // none set, and the kinds' own values stay as they were.
  double GetSetback() const { return Active().GetSetback(); }
  void SetSetback(double x) { Active().SetSetback(x); }
  double GetGrooveWidth() const { return Active().GetGrooveWidth(); }
  void SetGrooveWidth(double x) { Active().SetGrooveWidth(x); }
  double GetGap(int side) const { return Active().GetGap(side); }
  void SetGap(int side, double x) { Active().SetGap(side, x); }
  double GetDepth(int side) const { return Active().GetDepth(side); }
  void SetDepth(int side, double x) { Active().SetDepth(side, x); }
  // Must be set before the sizes and the placement are asked for, as these start from 0 otherwise.
  void SetCorpusDimensions(double width, double height, double depth) {
    fCorpusWidth = width, fCorpusHeight = height, fCorpusDepth = depth;
  }
  double GetBackAllowance() const { return Active().GetRearClearance() + GetThickness(); }
  // Writes the allowance into the caller's frame as well as returning it.
  double ApplyBackAllowance(CorpusFrame& frame) const { return frame.backAllowance = GetBackAllowance(); }
  double GetReducedTopDepth(double x) const { return x - Active().GetTopReduction(); }
  MachiningList GetGrooves(int32_t side, double minX, double maxX, double minY, double maxY, double z,
                           const YDTransformMatrix& boardPlacement) const {
    return Active().GetGrooves(side, minX, maxX, minY, maxY, z, boardPlacement);
  }
  YDPolygon2D GetOutline(const CorpusFrame& frame) const;
  YDPoint3D GetOrigin(const CorpusFrame& frame) const;
  YDTransformMatrix GetPlacement(const CorpusFrame& frame) const;
  static int32_t GetConstructionGroup() { return 4; }
  double GetWidth(const CorpusFrame& frame) const;
  double GetHeight(const CorpusFrame& frame) const;
  void OnMaterialChanged();
  void Mirror() { Active().Mirror(); }
  void CreateParts(FurniturePartList& parts, const CorpusFrame& frame, IPartIDRegistry* registry) const;
  const Material& GetMaterial() const { return fMaterial; }
  // Replace the material through here: a direct assignment would leave the groove widths at the
  // old thickness.
  void SetMaterial(const Material& m) {
    fMaterial = m;
    OnMaterialChanged();
  }
  // The set in force: none without a back, else the kind's (none for an
  // unknown kind).
  const BackModelDimensions& Active() const;
  BackModelDimensions& Active();
  // A back of a known kind: its detail is one of the three kinds' sets, not
  // the none set.
  bool HasDetail() const { return &Active() != &fNone; }
  const BackModelDimensions& Set(int32_t kind) const;

  bool HasConstructionGroup(int32_t group) const override { return group == 4; }
  Material GetConstructionGroupMaterial(int32_t) const override { return fMaterial; }
  void SetConstructionGroupMaterial(int32_t, const Material& m) override { SetMaterial(m); }
  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  // Must agree with the layout in WriteFields, since ReadFields takes versions below 2 as holding
  // the flag alone.
  int GetVersion() const override { return 2; }
  void SaveToObject(KDObjectHandle owner) override;
  bool LoadFromObject(KDObjectHandle owner) override;

 private:
  void BindSets();
  double OpeningStart(const CorpusFrame& frame) const;
  double OpeningEnd(const CorpusFrame& frame) const;
  double fCorpusWidth = 0, fCorpusHeight = 0, fCorpusDepth = 0;
  Material fMaterial{20.0};
  int32_t fKind = BackKind::Standalone;
  bool fHasBack = true;
  // Held by value and bound to this object, which is why the copy operations are written out by
  // hand.
  DadoBackModelDimensions fDado;
  RabbetBackModelDimensions fRabbet;
  StandaloneBackModelDimensions fStandalone;
  NoneBackModelDimensions fNone;
};

}  // namespace Shelving
