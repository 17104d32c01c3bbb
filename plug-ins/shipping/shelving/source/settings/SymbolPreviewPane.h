// The 3D preview of the furniture being edited: a temporary preview symbol
// shown in a symbol display with a chosen render view and mode, deleted
// again right after; the two choices persist in the dialog preferences.
#pragma once

#include <cstdint>

#include "DialogSupport.h"
#include "FurnitureControls.h"
#include "Presenters.h"
#include "PreviewDrawing.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDSymbolDisplayCtrl.h"

namespace Shelving {

class ISymbolPreviewView {
 public:
  virtual ~ISymbolPreviewView() = default;
  virtual void SetRenderViews(const TXStringArray& names) = 0;
  virtual void SelectRenderView(int32_t index) = 0;
  virtual void SetRenderModes(const TXStringArray& names) = 0;
  virtual void SelectRenderMode(int32_t index) = 0;
  virtual void ShowSymbol(const TXString& name, int32_t renderMode, int32_t renderView) = 0;
};

class SymbolPreviewPresenter : public DialogPresenter {
 public:
  explicit SymbolPreviewPresenter(ISymbolDefinition* source) : fSource(source) {}
  void SetView(ISymbolPreviewView* view) { fView = view; }
  // The stored choices into the pop-ups, then a refresh.
  void UpdateView() override;
  // The dialog saves its panes: both choices are written.
  void Finish() override;
  void Refresh();
  // A changed model shows anew.
  void OnModelChanged(const PresenterUpdateNotice&) override { Refresh(); }
  void OnRenderViewChosen(int32_t index);
  void OnRenderModeChosen(int32_t index);
  int32_t RenderView() const { return fView3D.GetValue(); }
  int32_t RenderMode() const { return fMode.GetValue(); }

 private:
  ISymbolDefinition* fSource;
  ISymbolPreviewView* fView = nullptr;
  RenderModeModel fMode{0};
  RenderViewModel fView3D{9};
};

// The category of the preferences: "Brantwick/FurnitureSettingsDialog".
TXString SymbolPreviewCategory();

class SymbolPreviewView : public DialogView, public ISymbolPreviewView {
 public:
  // The eight IDs the pane gives: header box (three), view label, view
  // pull-down, mode label, mode pull-down, symbol display.
  // The display is made with the size record.
  SymbolPreviewView(ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter, const TControlID ids[8],
                    const PreviewSizeRecord& size);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void SetHelpTexts() override;
  // After the layout the two labels line up in an alignment group of the
  // preview's own.
  void AlignOwnControls() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  void SetRenderViews(const TXStringArray& names) override;
  void SelectRenderView(int32_t index) override { fViewChoice.SelectItem(int16_t(index)); }
  void SetRenderModes(const TXStringArray& names) override;
  void SelectRenderMode(int32_t index) override { fModeChoice.SelectItem(int16_t(index)); }
  void ShowSymbol(const TXString& name, int32_t renderMode, int32_t renderView) override;
  // The two pull-downs; false for another control.
  virtual bool RouteEvent(TControlID id, int32_t eventData);

 private:
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDPullDownMenuCtrl fViewChoice;
  YDFC::YDUI::YDPullDownMenuCtrl fModeChoice;
  YDFC::YDUI::YDSymbolDisplayCtrl fDisplay;
  YDRightStaticTextCtrl fViewLabel;
  YDRightStaticTextCtrl fModeLabel;
  SymbolPreviewPresenter* fPresenter;
  PreviewSizeRecord fSize;
};

}  // namespace Shelving
