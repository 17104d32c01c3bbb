// A self-drawn dialog control that shows one image, scaled to fit and
// centred, or a short message wrapped into centred lines; a click on a shown
// image opens the image large in a resizable dialog. The control can load an
// image file itself and then prefers the file's "@2x" variant.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "HostDrawing.h"
#include "HostFiling.h"
#include "TXString.h"
#include "ydfc/ui/YDCustomCtrl.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

class CStandardCtrlImagePreview : public YDCustomCtrl {
 public:
  explicit CStandardCtrlImagePreview(TControlID id);
  // Clicks on a shown image open a dialog with this title and button text;
  // with an empty title clicks open nothing.
  CStandardCtrlImagePreview(TControlID id, const TXString& enlargeTitle, const TXString& enlargeButtonText);
  ~CStandardCtrlImagePreview() override;

  // Consumes the caller's reference: the control keeps it (or releases it at
  // once when it is null) and releases the previous image.
  void SetImage(IImageData* image);
  // Loads the file (its "@2x" variant when there is one); consumes the
  // identifier's reference. True when the image was loaded and sized.
  bool LoadImageFile(Yardlow::Filing::IFileIdentifier* file);
  // Style 1 draws the text grey, anything else black.
  void SetMessage(const TXString& text, int32_t style);
  void Clear();
  void SetFillControl(bool fill) { fFill = fill; }

  void OnPaint(YDCustomCtrlDC& dc) override;
  void OnLeftClick(const YDCustomCtrlMouseEvent& event) override;
  void OnLeftDoubleClick(const YDCustomCtrlMouseEvent& event) override;

  IImageData* GetImage() const { return fImage; }
  int16_t GetImageWidth() const { return fImageWidth; }
  int16_t GetImageHeight() const { return fImageHeight; }
  const TXString& GetMessage() const { return fMessage; }
  const std::vector<std::pair<TXString, int32_t>>& GetLines() const { return fLines; }
  int32_t GetLineHeight() const { return fLineHeight; }

 private:
  void ReleaseImage();
  void ReadImageSize();
  void OpenEnlarged();
  void WrapMessage(YDCustomCtrlDC& dc, int32_t width);

  TXString fEnlargeTitle;
  TXString fEnlargeButtonText;
  YDCustomCtrlPen fBlackPen{0, 0, 0};
  YDCustomCtrlPen fGreyPen{200, 200, 200};
  YDCustomCtrlFont fFont{TXString("Arial"), 10};
  bool fFill = false;
  IImageData* fImage = nullptr;
  int16_t fImageWidth = 0;
  int16_t fImageHeight = 0;
  TXString fMessage;
  int32_t fMessageStyle = 0;
  std::vector<std::pair<TXString, int32_t>> fLines;
  int32_t fLineHeight = 0;
};

// The enlarged view: a resizable dialog whose preview (control 4, which opens
// nothing on a click) grows and shrinks with it.
class CDlgImagePreview : public YDDialog {
 public:
  CDlgImagePreview(const TXString& title, const TXString& buttonText);
  ~CDlgImagePreview() override;

  // Consumes the caller's reference, as the control's SetImage.
  void SetImage(IImageData* image) { fPreview.SetImage(image); }
  CStandardCtrlImagePreview& Preview() { return fPreview; }

  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

 private:
  TXString fTitle;
  TXString fButtonText;
  CStandardCtrlImagePreview fPreview{4};
};

}  // namespace YDFC::YDUI
