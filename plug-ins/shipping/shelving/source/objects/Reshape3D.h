// Resizing a shelf in a 3D view: six hot spots in the middle of the faces of
// its box, a drag of one of them along the face's normal with a wireframe
// box of the new size and a one-field data bar for a typed size, and on
// release the new width, depth or height (the left, front and bottom faces
// also move the object so that the opposite face stays put).
//
// The presenter holds the interaction and reaches the host only through the
// access and the data bar; each face's geometry is a drag object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FittingsTransformData.h"
#include "Geometry.h"
#include "IYDUnknown.h"
#include "ObjectProviders.h"
#include "TXString.h"
#include "ydfc/pluginsupport/CParametricCustomBar.h"

namespace Shelving {

// ---- host access ----

class IReshape3DAccess {
 public:
  virtual ~IReshape3DAccess() = default;
  // The twelve edges of [0, width] x [0, depth] x [0, height] in the frame.
  virtual bool DrawBox(const YDTransformMatrix& frame, double width, double depth, double height) = 0;
  virtual void ClearHotSpots() = 0;
  virtual int64_t AddHotSpot(const YDPoint3D& location, const TXString& cursor) = 0;
  // The spot comes back through the reference and nothing is returned, so the call itself gives no
  // word on whether a spot was active.
  virtual void GetActiveHotSpot(YDFC::ExtensionSupport::CParametricHotSpot& spot) = 0;
  virtual void EndHotSpotTracking() = 0;
  // The six numbers have the layout that GetDragInfo fills: a point in the first three, a
  // direction in the last three. An array parameter is only a pointer in C++, so the compiler does
  // not check that six are there.
  virtual void SetHotSpotDragInfo(const double info[6]) = 0;
  virtual void BeginObjectChange(KDObjectHandle object) = 0;
  virtual void EndObjectChange(KDObjectHandle object) = 0;
};

// The data bar as the presenter sees it. The presenter keeps a plain pointer to this interface, so
// the implementation is owned elsewhere and has to outlive the presenter's use of it.
class IReshape3DCustomBar {
 public:
  virtual ~IReshape3DCustomBar() = default;
  virtual void Create() = 0;
  virtual bool Release() = 0;
  // A plain number cannot tell a typed 0 from no typed value. YDReshape3DCustomBar gives 0 in both
  // cases, so ask IsLocked first.
  virtual double GetLockedValue() const = 0;
  virtual bool IsLocked() const = 0;
  virtual void SetLabel(const TXString& text) = 0;
  // Has an empty body instead of being pure, so an implementation can leave it out, as
  // YDReshape3DCustomBar does.
  virtual void Nothing() {}
  virtual void ShowValue(double value) = 0;
  virtual void OnFieldEdited(const Yardlow::Extension::Reshape3DBarEvent& event) = 0;
  virtual void OnFieldCleared(const Yardlow::Extension::Reshape3DBarEvent& event) = 0;
};

// Keeps the registered spots in two parallel vectors. GetCount reads the length of one and GetSpot
// indexes the other, so both have to grow and shrink together.
class YDReshape3DAccess : public IReshape3DAccess {
 public:
  // One byte per registered spot, beside the spots.
  struct SHotSpotData {
    uint8_t unused = 0;
  };
  ~YDReshape3DAccess() override;
  bool DrawBox(const YDTransformMatrix& frame, double width, double depth, double height) override;
  void ClearHotSpots() override;
  int64_t AddHotSpot(const YDPoint3D& location, const TXString& cursor) override;
  void GetActiveHotSpot(YDFC::ExtensionSupport::CParametricHotSpot& spot) override;
  void EndHotSpotTracking() override;
  void SetHotSpotDragInfo(const double info[6]) override;
  void BeginObjectChange(KDObjectHandle object) override;
  void EndObjectChange(KDObjectHandle object) override;
  size_t GetCount() const { return fData.size(); }
  // The index is not checked and must be below GetCount. The reference points into the vector, so
  // do not hold it while spots are added or cleared.
  const YDFC::ExtensionSupport::CParametricHotSpot& GetSpot(size_t i) const { return fSpots[i]; }

 private:
  std::vector<YDFC::ExtensionSupport::CParametricHotSpot> fSpots;
  std::vector<SHotSpotData> fData;
};

class YDReshape3DCustomBar : public IReshape3DCustomBar {
 public:
  ~YDReshape3DCustomBar() override;
  void Create() override;
  bool Release() override;
  // fLockedValue counts only while fLocked is set: with 600 stored, the answer is 600 when locked
  // and 0 when not.
  double GetLockedValue() const override { return fLocked ? fLockedValue : 0; }
  bool IsLocked() const override { return fLocked; }
  void SetLabel(const TXString& text) override;
  void ShowValue(double value) override;
  void OnFieldEdited(const Yardlow::Extension::Reshape3DBarEvent& event) override;
  void OnFieldCleared(const Yardlow::Extension::Reshape3DBarEvent& event) override;
  // Asks the bar itself, so there is no second flag to keep in step with Create and Release.
  bool Exists() const { return fBar.IsCreated(); }

 private:
  YDFC::ExtensionSupport::CParametricCustomBar fBar;
  bool fLocked = false;
  double fLockedValue = 0;
};

// ---- the presenter and the face drags ----

class Reshape3DPresenter;

// Base of the six face drags. A face supplies its preview, the one dimension it changes and the
// shift of the origin; the two dimensions it does not override are answered here. The presenter
// owns the current drag, while the drag only points back to the presenter and the access.
class Reshape3DHotSpot {
 public:
  Reshape3DHotSpot(const YDTransformMatrix& objectMatrix, Reshape3DPresenter* presenter, IReshape3DAccess* access,
                   const TXString& parameterName, const TXString& tip);
  // The presenter deletes the drag through a unique_ptr to this base, so the destructor has to be
  // virtual.
  virtual ~Reshape3DHotSpot() = default;
  virtual bool DrawPreview(double value) = 0;
  // Overridden by the left and right faces only; for the other four, whose drags do not change the
  // width, this version answers.
  virtual double GetWidth(const YDPoint3D& point);
  virtual double GetHeight(const YDPoint3D& point);
  virtual double GetDepth(const YDPoint3D& point);
  virtual YDPoint3D GetOriginShift(double value) = 0;

  // Distance of the point from the fixed face, along the drag.
  double Project(const YDPoint3D& point) const;
  // The box centre, then the drag direction.
  void GetDragInfo(double out[6]) const;
  void Apply(double value);
  const TXString& GetTip() const { return fTip; }
  const RJTransformMatrix& GetFrame() const { return fFrame; }
  const YDPoint3D& GetDirection() const { return fDirection; }

 protected:
  // Axes negated, origin at the object's top-right-back corner.
  void FlipFrame();
  bool DrawBox(double width, double depth, double height);

  // Separate from fObjectMatrix because FlipFrame gives a drag other axes and another origin than
  // the object has.
  RJTransformMatrix fFrame;
  RJTransformMatrix fObjectMatrix;
  Reshape3DPresenter* fPresenter;
  IReshape3DAccess* fAccess;
  // The starting value (1, 1, 1) is the normal of no face of the box.
  YDPoint3D fDirection{1, 1, 1};
  TXString fTip;
  TXString fParameterName;
};

// Faces whose growth keeps the object's origin: the frame is the object's.
class Reshape3DHotSpotWithReferenceBottomLeftFront : public Reshape3DHotSpot {
 public:
  using Reshape3DHotSpot::Reshape3DHotSpot;
  // The value does not matter: pulling the right face from 600 to 900 leaves the bottom-left-front
  // corner, and with it the origin, in place.
  YDPoint3D GetOriginShift(double) override { return {0, 0, 0}; }
};

class Reshape3DHotSpotRight : public Reshape3DHotSpotWithReferenceBottomLeftFront {
 public:
  Reshape3DHotSpotRight(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a, const TXString& name,
                        const TXString& tip);
  bool DrawPreview(double v) override;
  double GetWidth(const YDPoint3D& point) override;
};
class Reshape3DHotSpotBack : public Reshape3DHotSpotWithReferenceBottomLeftFront {
 public:
  Reshape3DHotSpotBack(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a, const TXString& name,
                       const TXString& tip);
  bool DrawPreview(double v) override;
  double GetDepth(const YDPoint3D& point) override;
};
class Reshape3DHotSpotTop : public Reshape3DHotSpotWithReferenceBottomLeftFront {
 public:
  Reshape3DHotSpotTop(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a, const TXString& name,
                      const TXString& tip);
  bool DrawPreview(double v) override;
  double GetHeight(const YDPoint3D& point) override;
};
// The left face lies at width 0, where the origin is, so the shift cannot be a constant zero as
// for the right face. Going from 600 to 900 keeps the right face still only when the object moves
// 300 to the left.
class Reshape3DHotSpotLeft : public Reshape3DHotSpot {
 public:
  Reshape3DHotSpotLeft(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a, const TXString& name,
                       const TXString& tip);
  bool DrawPreview(double v) override;
  double GetWidth(const YDPoint3D& point) override;
  YDPoint3D GetOriginShift(double v) override;
};
// The front face lies at depth 0. Going from 300 to 400 has to bring the origin 100 forward for
// the back to stay in place.
class Reshape3DHotSpotFront : public Reshape3DHotSpot {
 public:
  Reshape3DHotSpotFront(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a, const TXString& name,
                        const TXString& tip);
  bool DrawPreview(double v) override;
  double GetDepth(const YDPoint3D& point) override;
  YDPoint3D GetOriginShift(double v) override;
};
// The bottom face lies at height 0. Growing from 2000 to 2200 has to lower the origin by 200 for
// the top to stay in place.
class Reshape3DHotSpotBottom : public Reshape3DHotSpot {
 public:
  Reshape3DHotSpotBottom(const YDTransformMatrix& m, Reshape3DPresenter* p, IReshape3DAccess* a,
                         const TXString& name, const TXString& tip);
  bool DrawPreview(double v) override;
  double GetHeight(const YDPoint3D& point) override;
  YDPoint3D GetOriginShift(double v) override;
};

// Holds the size and matrix of one object and at most one drag at a time. A derived class must
// supply the three parameter names; the change hooks have empty bodies and are optional.
class Reshape3DPresenter {
 public:
  // The values index fHotSpots and kFaceCount is its length, so the faces must stay numbered from
  // 0 without gaps and kFaceCount must stay last.
  enum Face { kLeft = 0, kRight, kFront, kBack, kTop, kBottom, kFaceCount };
  static constexpr const char* kCursor = "Yardlow/Images/Cursors/2DReshape.png";

  virtual ~Reshape3DPresenter();
  // A handle drag runs three hooks: OnBeforeChange before the change,
  // OnParameterChanged to follow a dimension change, OnMoveParts to follow
  // a move.
  virtual void OnBeforeChange(KDObjectHandle) {}
  virtual TXString GetWidthParameterName() = 0;
  virtual TXString GetHeightParameterName() = 0;
  virtual TXString GetDepthParameterName() = 0;
  virtual void OnParameterChanged(KDObjectHandle, const TXString&, double) {}
  virtual void OnMoveParts(KDObjectHandle, const DrawerTransformData&, bool) {}

  // Not owned. The bar and the access both start as null, so set them before any call that needs
  // the host.
  void SetCustomBar(IReshape3DCustomBar* bar) { fBar = bar; }
  void SetAccess(IReshape3DAccess* access) { fAccess = access; }
  // The order is width, depth, height, whereas the name getters above are declared width, height,
  // depth. All six texts have the same type, so swapped arguments would compile without a warning.
  void Init(bool namesOnly, KDObjectHandle object, const TXString& widthName, const TXString& widthLabel,
            const TXString& depthName, const TXString& depthLabel, const TXString& heightName,
            const TXString& heightLabel);
  void BeginDrag();
  bool Track(const YDPoint3D& point);
  bool Complete(const YDPoint3D& point);
  bool EndDrag();
  void OnCustomBarEvent(const Yardlow::Extension::Reshape3DBarEvent& event, const YDPoint3D& point);
  bool IsValidDrag(const YDPoint3D& point);

  double GetWidth() const { return fWidth; }
  double GetDepth() const { return fDepth; }
  double GetHeight() const { return fHeight; }
  double GetDragValue(const YDPoint3D& point);
  void Apply(const TXString& parameterName, double value, const YDPoint3D& originShift);
  const RJTransformMatrix& GetMatrix() const { return fMatrix; }
  // The index is not checked: kFaceCount is not a valid argument. A face whose spot has not been
  // stored yet gives 0.
  int64_t GetHotSpotID(Face face) const { return fHotSpots[face]; }
  // Null while no drag object is held. The presenter keeps ownership, so the pointer must not be
  // used after the drag is replaced or released.
  const Reshape3DHotSpot* GetDrag() const { return fDrag.get(); }
  KDObjectHandle GetObject() const { return fObject; }

 private:
  void LayOutHotSpots();

  IReshape3DCustomBar* fBar = nullptr;
  IReshape3DAccess* fAccess = nullptr;
  RJTransformMatrix fMatrix;
  int64_t fHotSpots[kFaceCount] = {0, 0, 0, 0, 0, 0};
  double fWidth = 0, fDepth = 0, fHeight = 0;
  TXString fWidthLabel, fDepthLabel, fHeightLabel;
  TXString fWidthName, fDepthName, fHeightName;
  std::unique_ptr<Reshape3DHotSpot> fDrag;
  KDObjectHandle fObject = nullptr;
};

// Supplies only the names and leaves the hooks empty, so a shelf has no extra work before or after
// a change.
class ShelfReshape3DPresenter : public Reshape3DPresenter {
 public:
  TXString GetWidthParameterName() override { return TXString("Width"); }
  TXString GetHeightParameterName() override { return TXString("Height"); }
  TXString GetDepthParameterName() override { return TXString("Depth"); }
};

// ---- the shelf's provider ----

class CProviderShelfReshape3D : public YCOMImpl<Yardlow::Extension::IProviderReshape3D> {
 public:
  explicit CProviderShelfReshape3D(IYDUnknown* owner);
  ~CProviderShelfReshape3D() override;
  void Activate(bool namesOnly, KDObjectHandle object) override;
  void Deactivate() override {}
  bool EndInteraction() override;
  int32_t GetOptions() override { return 147; }
  // The presenter's handler of the same name also takes a point, which has to be supplied here
  // because this signature does not carry one.
  void OnCustomBarEvent(const Yardlow::Extension::Reshape3DBarEvent& event) override;
  void OnMouseDown() override;
  bool OnMouseMove() override;
  bool OnComplete() override;

  ShelfReshape3DPresenter& Presenter() { return fPresenter; }
  YDReshape3DAccess& Access() { return fAccess; }
  YDReshape3DCustomBar& Bar() { return fBar; }

 private:
  // Members are destroyed in reverse order of declaration, so the presenter goes first, while the
  // bar and the access it may point to still exist. Keep it declared last.
  YDReshape3DCustomBar fBar;
  YDReshape3DAccess fAccess;
  ShelfReshape3DPresenter fPresenter;
};

}  // namespace Shelving
