// Views and view panels of a document: each view looks through a camera
// (a scene camera it links to, else its own) and keeps its display
// settings in its container and in a fixed settings record.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"
#include "tessera/FilePath.h"
#include "tessera/Math.h"

namespace Tessera {

class BaseObject;

namespace ViewIds {
constexpr int32_t kTypeView = 110305;
constexpr int32_t kTypePanel = 110306;
constexpr int32_t kChunkSettings = 110008;
constexpr int32_t kChunkPanelViews = 110124;
constexpr int32_t kSceneCamera = 1039;
}  // namespace ViewIds

// The display settings record a view keeps beside its container.
class BaseDrawPref : public LibraryObject {
 public:
  BaseDrawPref() = default;
  virtual ~BaseDrawPref() = default;
  virtual bool Write(HyperFile* hf) const;
  virtual bool Read(HyperFile* hf, int32_t id, int32_t level);
  void CopyFrom(const BaseDrawPref& other) { *this = other; }

  bool hide1000 = false;
  bool hide1001 = true;
  bool flag1002 = true;
  bool flag11 = false;
  int32_t displayModeA = 0;
  int32_t displayModeB = 0;
  bool flags1005to1010[6] = {true, true, true, true, true, false};
  FilePath file1011;
  double value1012 = 0, value1013 = 0, value1014 = 800, value1015 = 600;
  double value128 = 0;
  Vector direction1016{-0.258819, 0.0, -0.9659258};
  bool flag160 = true;
  int32_t displayFilter = 0;
  bool flag1030 = true;
  bool flag1063 = true;
  int32_t value1033 = 3;
  int32_t value1100 = 5;
  int32_t value1101 = 2;
  int32_t bits1035 = 0;
  int32_t value188 = 0;
  bool flag1044 = false, flag1022 = false, flag1060 = true, flag1062 = true, flag1059 = false, flag1061 = false;
  bool flag1069 = false, flag199 = false;
  double value1105 = 2.0;
  int32_t value208 = 0;
  bool flag212 = false, flag1074 = false, flag1085 = false, flag6202 = false, flag1086 = false, flag1081 = false;
  double value224 = 0.01, value232 = 0, value240 = 0.25, value248 = 0.5;
  bool flag1106 = true;
  bool flag1107 = false;
};

// The display mode a shading and a style select.
int32_t DisplayMode(int32_t shading, int32_t style);

class BaseDraw : public BaseList2D {
 public:
  BaseDraw();
  ~BaseDraw() override;

  static BaseDraw* Alloc() { return new BaseDraw(); }
  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
  // The view's parameter access (GetViewParameter and SetViewParameter):
  // the element's parameter operations overridden for the view.
  bool GetParameter(const ParamPath& id, GeData* out) override;
  bool SetParameter(const ParamPath& id, const GeData& value) override;

  BaseObject* GetDefaultCamera() const { return defaultCamera_; }
  // The linked scene camera when it resolves, else the view's own.
  BaseObject* GetSceneCamera(BaseDocument* doc) const;
  void SetSceneCamera(BaseList2D* element) { sceneCamera_.SetTarget(element); }
  BaseLink* GetSceneCameraLink() { return &sceneCamera_; }
  GeData GetParameterValue(int32_t id);
  const BaseDrawPref& UpdateSettings();
  const BaseDrawPref& GetSettings() const { return settings_; }

 private:
  BaseDrawPref settings_;
  BaseLink sceneCamera_;
  BaseObject* defaultCamera_ = nullptr;
};

class RootBaseDraw : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override { return WriteMembers(hf, true, ViewIds::kTypeView); }
};

class ViewPanel : public BaseList2D {
 public:
  ViewPanel();
  ~ViewPanel() override;

  static ViewPanel* Alloc() { return new ViewPanel(); }
  bool IsInstanceOf(int32_t type) const override;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  int32_t GetType() const override { return ViewIds::kTypePanel; }
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;

  // View n (clamped to 0..3) after completing the panel to four views; -1
  // is the first view as it stands.
  BaseDraw* GetView(int32_t n);
  RootBaseDraw* GetViewList() { return &views_; }
  BaseContainer* GetPanelData() { return &panelData_; }
  ViewPanel* GetNext() const { return static_cast<ViewPanel*>(GeListNode::GetNext()); }
  ViewPanel* GetPrev() const { return static_cast<ViewPanel*>(GeListNode::GetPrevious()); }

 private:
  bool MakeDefaultViews();

  BaseContainer panelData_;
  RootBaseDraw views_;
};

class RootViewPanel : public RootList2D {
 public:
  using RootList2D::RootList2D;
  bool Read(HyperFile* hf, int32_t id, int32_t level) override;
  // The panel list is written even when it has no panel.
  bool Write(HyperFile* hf) override { return WriteMembers(hf, true); }
  GeListNode* GetClone(int32_t flags, TransArray* trans) override;
};

}  // namespace Tessera
