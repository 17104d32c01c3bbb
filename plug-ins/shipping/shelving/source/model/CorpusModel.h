// The corpus (carcass): four boards closing it left, right, at the top and
// at the bottom, each a full panel, a frame of front and/or back members, or
// nothing; the design says which boards run through. The model computes the
// inner opening, fills the corpus space the sections and the back read, and
// generates the boards through one side model per board.
#pragma once

#include <memory>

#include "CorpusSpace.h"
#include "EdgesConfiguration.h"
#include "FurniturePart.h"
#include "GeneralPartCreator.h"
#include "SubModel.h"

namespace Shelving {

class BackModel;
class IPartIDRegistry;

// Each set of names is a scope over plain 32-bit integers, so that the
// values keep serving as indexes and stored numbers.
struct CorpusSideID {
  enum : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
};
struct CorpusDesign {
  enum : int32_t { ContinuousSides = 1, ContinuousTop = 2, ContinuousBottom = 3, ContinuousTopBottom = 4 };
};
// The same values as the side configurations of the part creators.
struct CorpusBoardKind {
  enum : int32_t { None = 1, Panel = 2, FrontAndBackMembers = 3, FrontMember = 4, BackMember = 5 };
};

inline constexpr uint32_t kCorpusModelTag = FourCC("RJCM");

struct CorpusBoard {
  int32_t kind = CorpusBoardKind::Panel;
  double frontMemberWidth = 120.0;
  double backMemberWidth = 120.0;
  Material material{20.0};
  bool HasFrontMember() const {
    return kind == CorpusBoardKind::FrontAndBackMembers || kind == CorpusBoardKind::FrontMember;
  }
  bool HasBackMember() const {
    return kind == CorpusBoardKind::FrontAndBackMembers || kind == CorpusBoardKind::BackMember;
  }
};

struct CorpusDimensions {
  CorpusDimensions() = default;
  CorpusDimensions(double w, double h, double d) : width(w), height(h), depth(d) {}
  double width = 1000.0, height = 2000.0, depth = 300.0;
};

class CorpusDesignModel;

// What the settings dialog reports when the user changes one side's board:
// the side and its new member width or board kind.
struct CorpusSideWidthChange {
  int32_t side = -1;
  double width = 0;
};
// A side configuration as written to the corpus: the side, a value the
// side handlers leave at 0, and the configuration.
struct CorpusSideKindChange {
  int32_t side = -1;
  double value = 0;
  int32_t kind = 0;
};

class CorpusModel : public SubModel {
 public:
  CorpusModel();
  CorpusModel(double width, double height, double depth);
  CorpusModel(const CorpusModel& other);
  CorpusModel& operator=(const CorpusModel& other);

  void SetDimensions(double width, double height, double depth) { fWidth = width, fHeight = height, fDepth = depth; }
  double GetWidth() const { return fWidth; }
  double GetHeight() const { return fHeight; }
  double GetDepth() const { return fDepth; }
  int32_t GetDesign() const { return fDesign; }
  // The corpus design presenter stores the chosen number itself; the
  // presenter's way holds over taking the value from its change record.
  void SetDesign(int32_t design) { fDesign = design; }
  // Empty for a design outside 1..4.
  std::shared_ptr<CorpusDesignModel> MakeDesignModel() const;

  int32_t GetBoardKind(int32_t side) const;
  void SetBoardKind(int32_t side, int32_t kind);
  double GetFrontMemberWidth(int32_t side) const;
  double GetBackMemberWidth(int32_t side) const;
  void SetFrontMemberWidth(int32_t side, double width);
  void SetBackMemberWidth(int32_t side, double width);
  // The handlers the settings dialog binds; a side outside 0..3 changes
  // nothing.
  void OnFrontMemberWidthChanged(const CorpusSideWidthChange& change) {
    SetFrontMemberWidth(change.side, change.width);
  }
  void OnBackMemberWidthChanged(const CorpusSideWidthChange& change) { SetBackMemberWidth(change.side, change.width); }
  void OnBoardKindChanged(const CorpusSideKindChange& change) { SetBoardKind(change.side, change.kind); }
  // Side -1: a new material of 20 mm.
  Material GetBoardMaterial(int32_t side) const;
  void SetBoardMaterial(int32_t side, const Material& material);
  bool HasFrontMember(int32_t side) const;
  bool HasBackMember(int32_t side) const;
  double GetBoardThickness(int32_t side) const;
  // What the geometry uses: 0 for a side without a board.
  double GetSideThickness(int32_t side) const;
  double GetLeftThickness() const { return GetSideThickness(CorpusSideID::Left); }
  double GetRightThickness() const { return GetSideThickness(CorpusSideID::Right); }
  double GetTopThickness() const { return GetSideThickness(CorpusSideID::Top); }
  double GetBottomThickness() const { return GetSideThickness(CorpusSideID::Bottom); }
  std::shared_ptr<CorpusBoard> GetBoard(int32_t side) const;
  void SwapLeftAndRight();
  static int32_t GetConstructionGroupOfSide(int32_t side) {
    return side == CorpusSideID::Left || side == CorpusSideID::Right ? 1 : 0;
  }

  YDPolygon2D GetOuterPolygon() const;
  YDPolygon2D GetInnerPolygon() const;
  void FillCorpusGeometry(CorpusGeometry& record) const;
  // A version-1 stream's corrected depth, once.
  void TakeLegacyDepth(double& depth);
  bool HasLegacyDepth() const { return fLegacyDepth; }

  void GenerateParts(FurniturePartList& parts, IPartIDRegistry* registry, const BackModel* back) const;
  void GeneratePreviewParts(FurniturePartList& parts, FurniturePartList& placeholders, IPartIDRegistry* registry,
                            const BackModel* back) const;
  void GenerateSide(int32_t side, FurniturePartList& parts, IPartIDRegistry* registry, const BackModel* back) const;
  void GenerateLeftSide(FurniturePartList& p, IPartIDRegistry* r, const BackModel* b) const { GenerateSide(0, p, r, b); }
  void GenerateRightSide(FurniturePartList& p, IPartIDRegistry* r, const BackModel* b) const { GenerateSide(1, p, r, b); }
  void GenerateTop(FurniturePartList& p, IPartIDRegistry* r, const BackModel* b) const { GenerateSide(2, p, r, b); }
  void GenerateBottom(FurniturePartList& p, IPartIDRegistry* r, const BackModel* b) const { GenerateSide(3, p, r, b); }
  void GeneratePreviewSide(int32_t side, FurniturePartList& parts, FurniturePartList& placeholders,
                           IPartIDRegistry* registry, const BackModel* back) const;
  void GeneratePreviewLeftSide(FurniturePartList& p, FurniturePartList& g, IPartIDRegistry* r,
                               const BackModel* b) const {
    GeneratePreviewSide(0, p, g, r, b);
  }
  void GeneratePreviewRightSide(FurniturePartList& p, FurniturePartList& g, IPartIDRegistry* r,
                                const BackModel* b) const {
    GeneratePreviewSide(1, p, g, r, b);
  }
  void GeneratePreviewTop(FurniturePartList& p, FurniturePartList& g, IPartIDRegistry* r, const BackModel* b) const {
    GeneratePreviewSide(2, p, g, r, b);
  }
  void GeneratePreviewBottom(FurniturePartList& p, FurniturePartList& g, IPartIDRegistry* r,
                             const BackModel* b) const {
    GeneratePreviewSide(3, p, g, r, b);
  }

  // The corpus's HandlesGroup, GetGroupMaterial and SetGroupMaterial are
  // the slots of the sub-model base's material interface and keep that
  // interface's names.
  bool HasConstructionGroup(int32_t group) const override { return group == 0 || group == 1; }
  Material GetConstructionGroupMaterial(int32_t group) const override;
  void SetConstructionGroupMaterial(int32_t group, const Material& material) override;

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  int GetVersion() const override { return 4; }
  void SaveToObject(KDObjectHandle owner) override;
  bool LoadFromObject(KDObjectHandle owner) override;

 private:
  static bool IsSide(int32_t side) { return side >= 0 && side <= 3; }
  void ReadBoard(YDDataObjectReader& r, CorpusBoard& board);
  double fWidth, fHeight, fDepth;
  int32_t fDesign = CorpusDesign::ContinuousSides;
  std::shared_ptr<CorpusBoard> fBoards[4];
  bool fLegacyDepth = false;
};

// How long the side boards are, where their ends lie and how far top and
// bottom reach, for one corpus design.
class CorpusDesignModel {
 public:
  explicit CorpusDesignModel(const CorpusModel* corpus) : fCorpus(corpus) {}
  virtual ~CorpusDesignModel() = default;
  virtual double GetSideLength() const = 0;
  virtual double GetLeftSideTopZ() const { return fCorpus->GetHeight(); }
  virtual double GetRightSideBottomZ() const { return 0; }
  virtual double AdjustTopStart(double x) const { return x; }
  virtual double AdjustTopEnd(double width, double x) const { return x; }
  virtual double AdjustBottomStart(double x) const { return x; }
  virtual double AdjustBottomEnd(double width, double x) const { return x; }
  virtual bool IsContinuous(int32_t side) const = 0;

 protected:
  double H() const { return fCorpus->GetHeight(); }
  double TopT() const { return fCorpus->GetTopThickness(); }
  double BottomT() const { return fCorpus->GetBottomThickness(); }
  const CorpusModel* fCorpus;
};

class ContinuousSidesModel : public CorpusDesignModel {
 public:
  using CorpusDesignModel::CorpusDesignModel;
  double GetSideLength() const override { return H(); }
  bool IsContinuous(int32_t) const override { return false; }
};
class ContinuousTopModel : public CorpusDesignModel {
 public:
  using CorpusDesignModel::CorpusDesignModel;
  double GetSideLength() const override { return H() - TopT(); }
  double GetLeftSideTopZ() const override { return H() - TopT(); }
  double AdjustTopStart(double) const override { return 0; }
  double AdjustTopEnd(double width, double) const override { return width; }
  bool IsContinuous(int32_t side) const override { return side == CorpusSideID::Top; }
};
class ContinuousBottomModel : public CorpusDesignModel {
 public:
  using CorpusDesignModel::CorpusDesignModel;
  double GetSideLength() const override { return H() - BottomT(); }
  double GetRightSideBottomZ() const override { return BottomT(); }
  double AdjustBottomStart(double) const override { return 0; }
  double AdjustBottomEnd(double width, double) const override { return width; }
  bool IsContinuous(int32_t side) const override { return side == CorpusSideID::Bottom; }
};
class ContinuousTopBottomModel : public CorpusDesignModel {
 public:
  using CorpusDesignModel::CorpusDesignModel;
  double GetSideLength() const override { return H() - TopT() - BottomT(); }
  double GetLeftSideTopZ() const override { return H() - TopT(); }
  double GetRightSideBottomZ() const override { return BottomT(); }
  double AdjustTopStart(double) const override { return 0; }
  double AdjustTopEnd(double width, double) const override { return width; }
  double AdjustBottomStart(double) const override { return 0; }
  double AdjustBottomEnd(double width, double) const override { return width; }
  bool IsContinuous(int32_t side) const override { return side == CorpusSideID::Top || side == CorpusSideID::Bottom; }
};

// One board of the corpus placed in furniture coordinates: its placement,
// the profiles of its panel and members, its edges and its generator. A
// stored design without a design model is laid out as continuous sides.
class CorpusSideModel {
 public:
  CorpusSideModel(const CorpusModel& corpus, int32_t side);
  virtual ~CorpusSideModel() = default;
  virtual double GetThickness() const { return fCorpus.GetBoardThickness(fSide); }
  virtual YDTransformMatrix GetPlacement() const = 0;
  virtual YDPolygon2D GetPanelProfile(const BackModel* back) const;
  virtual YDPolygon2D GetFrontMemberProfile(double width) const;
  virtual YDPolygon2D GetBackMemberProfile(const BackModel* back, double width) const;

  double GetUsedThickness() const { return fCorpus.GetBoardKind(fSide) == CorpusBoardKind::None ? 0 : GetThickness(); }
  // The continuous edges for a side the design runs through, else plain ones.
  std::shared_ptr<EdgesConfiguration> MakeEdgesConfiguration(int32_t side) const;
  std::unique_ptr<CorpusSideGenerator> CreateGenerator(IPartIDRegistry* registry, double thickness,
                                                       const BackModel* back, double frontWidth, double backWidth,
                                                       std::shared_ptr<EdgesConfiguration> edges) const;
  YDTransformMatrix GetBackMemberPlacement(double backWidth) const;
  int32_t GetSide() const { return fSide; }
  const CorpusDesignModel& Design() const { return *fDesign; }
  // The corpus's values for this side.
  double GetCorpusHeight() const { return fCorpus.GetHeight(); }
  double GetCorpusWidth() const { return fCorpus.GetWidth(); }
  double GetCorpusDepth() const { return fCorpus.GetDepth(); }
  double GetBoardThickness() const { return fCorpus.GetBoardThickness(fSide); }
  int32_t GetBoardKind() const { return fCorpus.GetBoardKind(fSide); }
  double GetFrontMemberWidth() const { return fCorpus.GetFrontMemberWidth(fSide); }
  double GetBackMemberWidth() const { return fCorpus.GetBackMemberWidth(fSide); }
  Material GetBoardMaterial() const { return fCorpus.GetBoardMaterial(fSide); }
  double GetSideLength() const { return fDesign->GetSideLength(); }
  // Start and end x of the top or bottom board.
  double BoardStart() const;
  double BoardEnd() const;

 protected:
  double BoardLength() const { return BoardEnd() - BoardStart(); }
  const CorpusModel& fCorpus;
  int32_t fSide;
  std::shared_ptr<CorpusDesignModel> fDesign;
};

class CorpusLeftSideModel : public CorpusSideModel {
 public:
  explicit CorpusLeftSideModel(const CorpusModel& c) : CorpusSideModel(c, CorpusSideID::Left) {}
  YDTransformMatrix GetPlacement() const override;
};
class CorpusRightSideModel : public CorpusSideModel {
 public:
  explicit CorpusRightSideModel(const CorpusModel& c) : CorpusSideModel(c, CorpusSideID::Right) {}
  YDTransformMatrix GetPlacement() const override;
};
class CorpusTopSideModel : public CorpusSideModel {
 public:
  explicit CorpusTopSideModel(const CorpusModel& c) : CorpusSideModel(c, CorpusSideID::Top) {}
  YDTransformMatrix GetPlacement() const override;
  YDPolygon2D GetPanelProfile(const BackModel* back) const override;
  YDPolygon2D GetFrontMemberProfile(double width) const override;
  YDPolygon2D GetBackMemberProfile(const BackModel* back, double width) const override;
};
class CorpusBottomSideModel : public CorpusSideModel {
 public:
  explicit CorpusBottomSideModel(const CorpusModel& c) : CorpusSideModel(c, CorpusSideID::Bottom) {}
  YDTransformMatrix GetPlacement() const override;
  YDPolygon2D GetPanelProfile(const BackModel* back) const override;
  YDPolygon2D GetFrontMemberProfile(double width) const override;
  YDPolygon2D GetBackMemberProfile(const BackModel* back, double width) const override;
};

std::unique_ptr<CorpusSideModel> MakeCorpusSideModel(const CorpusModel& corpus, int32_t side);

}  // namespace Shelving
