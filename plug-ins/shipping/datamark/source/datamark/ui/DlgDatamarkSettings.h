// The settings dialog of data tags in its three forms: the tool's
// preferences over the "Data Tag" definition, one tag's settings, and the
// settings of the tag that stands for a style. It edits leader, marker,
// placement, wall alignment and scaling values, lists the default values
// of the layout's user-entered fields, and sends the user into the tag's
// layout. Nothing reaches the target before SaveSettings, except the
// layout-edit markers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "HostTypes.h"
#include "IResourceManagerContent.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "datamark/data/TagFieldDefaults.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/ui/YDDialog.h"

namespace Datamark::UI {

class CDlgDatamarkSettings : public YDFC::YDUI::YDDialog {
 public:
  enum EMode : int32_t { eToolPreferences = 0, eObjectSettings = 1, eStyleSettings = 2 };

  explicit CDlgDatamarkSettings(YDFC::Tools::CGenericParamProvider& provider);

  void LoadSettings(YDFC::Tools::CGenericParamProvider& provider, bool all);
  void SaveSettings(YDFC::Tools::CGenericParamProvider& provider);

  void LoadFieldDefaults(KDObjectHandle tag);
  void RefreshFieldDefaults();
  void ApplyFieldDefaults() { fDefaults.Commit(); }

  EMode GetMode() const { return fMode; }
  int32_t GetStyleIndex() const { return fStyleIndex; }
  // The index a stored choice text selects within its own table.
  size_t ChoiceIndex(const TXString& value);
  const Data::CTagFieldDefaults& GetFieldDefaults() const { return fDefaults; }

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnSetUpEvent() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

 private:
  struct Choice {
    const char* parameter;
    std::vector<const char*> values;
    std::vector<const char*> keys;
    size_t* index;
    TControlID control;
  };
  void BuildChoices();
  void OnStyleChosen();
  void OnRemoveStyle();
  void OnEditTagLayout();
  // The style buttons of the parameters this mode shows, and their states
  // from the style support.
  void RegisterStyleButtons();
  void SetStyleButtonStates(bool fromSupport);
  void OnDefaultValuesEvent(YDFC::YDUI::YDListBrowserEventArgs& eventArgs);
  // The control handlers of the dialog's event map and the map itself.
  void InitEventHandlers();
  bool HasHandler(TControlID controlID, bool listBrowser);
  void OnStylePopupEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnRemoveStyleEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnEditTagLayoutEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnStyleButton(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnDefaultValuesListEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs);
  std::shared_ptr<void> fEventHandlers;
  double StoredReal(const char* name) const;
  bool Refuse(TControlID control);

  YDFC::Tools::YDStyleSupport fStyleSupport;
  // The style pop-up's content (data tag styles of the document and the
  // libraries); null without the host's service.
  YCOMPtr<Yardlow::IResourceManagerContent> fStyleContent;
  KDObjectHandle fTarget = nullptr;
  EMode fMode = eToolPreferences;
  int32_t fStyleIndex = 0;
  // The default style's name as the host gives its index (preferences).
  TXString fDefaultStyleName;
  std::vector<Choice> fChoices;
  std::unordered_map<std::u16string, size_t> fChoiceMap;
  Data::CTagFieldDefaults fDefaults;

  TXString fStyleName;
  bool fUseLeader = false, fUseMarker = false, fAllowMultiple = false, fAlignToWalls = false,
       fAlwaysDisplayETD = false, fScaleText = false;
  size_t fLeaderType = 0, fHorizontalPosition = 0, fMoveBehaviour = 0, fOffsetMode = 0, fWallAlignment = 0,
         fScaling = 0;
  double fShoulderLength = 0, fLeaderRadius = 0, fXOffset = 0, fYOffset = 0, fLeaderLength = 0, fLeaderAngle = 0,
         fXScale = 1, fYScale = 1;
  SMarkerStyle fMarker;  // the six "__Marker ..." values, as the marker pop-up shows them
  TXString fClassName;
  int16_t fClassPosition = -1;
};

// Runs the settings dialog over a tag (object or style settings) or over
// the "Data Tag" definition (tool preferences); OK saves the values into
// the target. True when the user confirmed.
bool RunSettingsDialog(KDObjectHandle target, const TXString& dialogName, const TXString* undoName = nullptr);

}  // namespace Datamark::UI
