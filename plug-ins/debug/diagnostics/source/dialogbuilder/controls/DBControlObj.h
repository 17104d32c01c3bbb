// A dialog control in the drawing: the wrapper through which the editor
// handles one "DialogBuilderControl" object for the length of one host call,
// the base of the per-kind definitions and the factory that picks them.
#pragma once

#include <memory>
#include <vector>

#include "dialogbuilder/controls/ControlData.h"
#include "dialogbuilder/controls/ControlVisitor.h"
#include "dialogbuilder/controls/LayoutData.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/objects/YDParametricObj.h"

namespace DialogBuilder::Controls {

class CDBControl;

class CCommonControl {
 public:
  explicit CCommonControl(CDBControl* owner);
  virtual ~CCommonControl() = default;
  virtual CControlData* GetData() = 0;
  virtual void Validate();
  virtual void UpdateParamVisibility(CDBControl& object);
  virtual void GetButtonFlags(bool& first, bool& second) { first = second = false; }
  virtual void EditPresentation() {}
  virtual bool IsContainer() const { return false; }
  // The visitor's operation of this control's kind.
  virtual void Accept(IControlVisitor& visitor) = 0;
  virtual void Draw() = 0;

  void DrawIdLabel();
  static void StyleDrawnPart(KDObjectHandle object, bool fill);
  bool SaveLayoutData();
  CDBControl* GetOwner() const { return fOwner; }
  CLayoutData& GetLayoutData() { return fLayoutData; }
  KDObjectHandle GetIdLabel() const { return fIdLabel; }

 protected:
  CDBControl* fOwner;
  CLayoutData fLayoutData;
  KDObjectHandle fIdLabel = nullptr;
};

class CControlFactory {
 public:
  virtual ~CControlFactory() = default;
  static CControlFactory& GetControlFactory();
  std::unique_ptr<CCommonControl> CreateControl(CDBControl& object);
};

class CDBControl : public YDFC::YDObjects::YDParametricObj {
 public:
  explicit CDBControl(KDObjectHandle object);
  explicit CDBControl(const YDFC::Math::YDPoint2D& location);
  ~CDBControl() override = default;

  virtual bool LoadControl();
  virtual bool SaveControl();
  virtual void UpdateRelations() {}
  virtual void HideControlParameters();
  virtual void NormalizeControl();

  CControlData* GetControlData() const { return fData; }
  CCommonControl* GetDefinition() const { return fDefinition.get(); }
  void GetControlRect(YDFC::Math::YDRectangle2D& out) const;
  bool IsContainer() const { return fDefinition && fDefinition->IsContainer(); }
  // Hands the visitor to the definition's Accept; nothing without a
  // definition or a visitor.
  void AcceptVisitor(IControlVisitor* visitor) {
    if (fDefinition && visitor) fDefinition->Accept(*visitor);
  }
  // Object-Info buttons 1 and 2.
  void ShowCommonSettings();
  void ShowPresentation();
  // Shows or hides a parameter by name.
  void SetParamVisible(const char* name, bool visible);
  // Whether the user can edit the named parameter in the Object-Info palette.
  void SetParamEnabled(const char* name, bool enabled);
  // Shows or hides a widget of the object's Object-Info list by its index
  // from 0 (the host numbers them from 1).
  void SetWidgetVisible(int16_t index, bool visible);

 protected:
  std::unique_ptr<CCommonControl> fDefinition;
  CControlData* fData = nullptr;
};

class CDBControlObj : public CDBControl {
 public:
  using CDBControl::CDBControl;
  bool LoadControl() override;
  void UpdateRelations() override;
  void NormalizeControl() override;
  bool Regenerate();
  // The links of the control regenerated; after the control's parameters are
  // saved, so that a host that regenerates them at once sees the new size.
  void ResetLinks();

  const std::vector<KDObjectHandle>& GetOthers() const { return fOthers; }
  const std::vector<KDObjectHandle>& GetRightLinks() const { return fRightLinks; }
  const std::vector<KDObjectHandle>& GetBottomLinks() const { return fBottomLinks; }

 private:
  struct Targets {
    KDObjectHandle rightHit = nullptr, bottomHit = nullptr, rightCurrent = nullptr, bottomCurrent = nullptr;
  };
  Targets FindHandleTargets() const;
  KDObjectHandle CreateLink(const YDFC::Math::YDPoint2D& rest, const YDFC::Math::YDPoint2D& handle,
                            const TXString& target, int32_t mode);
  void UpdateHandle(bool right, KDObjectHandle hit, KDObjectHandle current);
  void RegisterLink(KDObjectHandle link, int16_t subKind, bool flag);

  std::vector<KDObjectHandle> fOthers;
  std::vector<KDObjectHandle> fRightLinks;
  std::vector<KDObjectHandle> fBottomLinks;
  std::vector<KDObjectHandle> fRelatedLinks;
};

// The attach points of a target control: the middle of its left edge (right
// handle) and of its top edge (bottom handle), in layer coordinates.
YDFC::Math::YDPoint2D RightAttachPoint(KDObjectHandle target);
YDFC::Math::YDPoint2D BottomAttachPoint(KDObjectHandle target);
bool IsControlObject(KDObjectHandle h);
bool IsLinkObject(KDObjectHandle h);

}  // namespace DialogBuilder::Controls
