// The small pane of the integration's picture and two status lines about the
// edited furniture object, shown only while the integration is active; an
// empty placeholder takes its place otherwise.
#pragma once

#include <cstdint>

#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "HostQuery.h"
#include "IYDUnknown.h"
#include "Presenters.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

// The integration's status service: 0 while the integration is active.
inline constexpr YDIID IID_IIntegrationStatus = YDIID::FromString("{FFC65637-E9AE-4269-B10F-853F29769373}");
class YD_EXPORT_TYPE IIntegrationStatus : public IYDUnknown {
 public:
  virtual int32_t GetStatus() = 0;  // 3
};

class IMorvaneLogoView : public DialogView {
 public:
  virtual void EnableCaption(bool) = 0;
  virtual void SetCaptionText(const TXString&) = 0;
  virtual void EnableFirstLine(bool) = 0;
  virtual void SetFirstLineText(const TXString&) = 0;
  virtual void EnableSecondLine(bool) = 0;
  virtual void SetSecondLineText(const TXString&) = 0;
  virtual int16_t MaxTextLength() = 0;
};

class MorvaneLogoPresenter : public DialogPresenter {
 public:
  explicit MorvaneLogoPresenter(FurnitureModel& model);
  void SetView(IMorvaneLogoView* view) { fView = view; }
  // The full view while the integration is active, else the placeholder;
  // the caller owns it.
  IMorvaneLogoView* CreateView(ViewBasedDialog& dialog);
  void UpdateView() override;
  bool IsActive() const;

 private:
  FurnitureModel& fModel;
  IMorvaneLogoView* fView = nullptr;
  YCOMPtr<IIntegrationStatus> fStatus;
};

// A line longer than n: its first n - 3 characters and "...".
TXString ShortenLine(const TXString& line, int16_t n);

class MorvaneLogoView : public IMorvaneLogoView {
 public:
  MorvaneLogoView(ViewBasedDialog& dialog, MorvaneLogoPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t) override { fGroup.AlignRightEdge(int16_t(group), 1); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fGroup; }
  void EnableCaption(bool e) override { fCaption.Enable(e); }
  void SetCaptionText(const TXString& t) override { fCaption.SetText(t); }
  void EnableFirstLine(bool e) override { fFirst.Enable(e); }
  void SetFirstLineText(const TXString& t) override { fFirst.SetText(t); }
  void EnableSecondLine(bool e) override { fSecond.Enable(e); }
  void SetSecondLineText(const TXString& t) override { fSecond.SetText(t); }
  int16_t MaxTextLength() override { return 50; }
  virtual void EnablePicture(bool e) { fPicture.Enable(e); }
  virtual void SetPicture(const TXString& image) { fPicture.SetImage(image); }

 private:
  YDFC::YDUI::YDGroupBoxCtrl fGroup;
  YDRightStaticTextCtrl fCaption;
  RJPictureControl fPicture;
  YDRightStaticTextCtrl fFirst;
  YDRightStaticTextCtrl fSecond;
};

class EmptyMorvaneLogoView : public IMorvaneLogoView {
 public:
  EmptyMorvaneLogoView(ViewBasedDialog& dialog, MorvaneLogoPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fGroup; }
  void EnableCaption(bool) override {}
  void SetCaptionText(const TXString&) override {}
  void EnableFirstLine(bool) override {}
  void SetFirstLineText(const TXString&) override {}
  void EnableSecondLine(bool) override {}
  void SetSecondLineText(const TXString&) override {}
  int16_t MaxTextLength() override { return 0; }
  virtual void EnablePicture(bool) {}
  virtual void SetPicture(const TXString&) {}

 private:
  YDFC::YDUI::YDGroupBoxCtrl fGroup;
};

}  // namespace Shelving
