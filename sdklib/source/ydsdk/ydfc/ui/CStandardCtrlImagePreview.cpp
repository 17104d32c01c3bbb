// The image preview control and its enlarged view.
#include "ydfc/ui/CStandardCtrlImagePreview.h"

#include <algorithm>

#include "HostServices.h"
#include "ModuleLink.h"

namespace YDFC::YDUI {

namespace {

// Narrows to the 16-bit coordinates of ShortPoint, with x going to h and y to v.
ShortPoint At(int32_t x, int32_t y) {
  ShortPoint p;
  p.h = int16_t(x);
  p.v = int16_t(y);
  return p;
}

// The message's words: split at every space, so that two spaces in a row
// give an empty word.
std::vector<TXString> Words(const TXString& text) {
  // The result always holds at least one entry: "a b" gives two words, and a text without spaces
  // comes back whole as a single word.
  std::vector<TXString> words;
  size_t start = 0;
  for (;;) {
    int64_t space = text.Find(TXString(" "), start);
    if (space < 0) {
      words.push_back(text.Mid(start));
      return words;
    }
    words.push_back(text.Mid(start, size_t(space) - start));
    start = size_t(space) + 1;
  }
}

}  // namespace

CStandardCtrlImagePreview::CStandardCtrlImagePreview(TControlID id) : YDCustomCtrl(id) {}

CStandardCtrlImagePreview::CStandardCtrlImagePreview(TControlID id, const TXString& enlargeTitle,
                                                     const TXString& enlargeButtonText)
    : YDCustomCtrl(id), fEnlargeTitle(enlargeTitle), fEnlargeButtonText(enlargeButtonText) {}

// The control holds one reference to its image and gives it back here.
CStandardCtrlImagePreview::~CStandardCtrlImagePreview() { ReleaseImage(); }

void CStandardCtrlImagePreview::ReleaseImage() {
  if (fImage) fImage->Release();
  fImage = nullptr;
  fImageWidth = 0;
  fImageHeight = 0;
}

void CStandardCtrlImagePreview::ReadImageSize() {
  // The size is zeroed first, so with no image it stays 0 by 0, which OnPaint takes as nothing to
  // draw.
  fImageWidth = 0;
  fImageHeight = 0;
  if (fImage) fImage->GetImageSize(fImageWidth, fImageHeight);
}

// Takes over the caller's reference: nothing is added here, yet ReleaseImage will later release
// it. A caller that wants to go on using the image must call AddRef first, as OpenEnlarged does.
// An image and a message exclude each other, so the message and its wrapped lines are dropped.
void CStandardCtrlImagePreview::SetImage(IImageData* image) {
  ReleaseImage();
  fImage = image;
  ReadImageSize();
  fMessage.Clear();
  fLines.clear();
  RefreshControl();
}

// Also takes over the caller's reference to file, which is released before returning whether or
// not the load succeeds. A null or absent file removes the current image and gives false.
bool CStandardCtrlImagePreview::LoadImageFile(Yardlow::Filing::IFileIdentifier* file) {
  bool exists = false;
  if (file) file->ExistsOnDisk(exists);
  bool loaded = false;
  if (exists) {
    TXString path, extension;
    file->GetFileFullPath(path);
    file->GetFileExtension(extension);
    if (path.Find(TXString("@2x")) < 0) {
      TXString candidate = path;
      candidate.Replace(TXString(".") + extension, TXString("@2x.") + extension);
      bool candidateExists = false;
      file->Set(candidate);
      file->ExistsOnDisk(candidateExists);
      if (candidateExists)
        path = candidate;
      else
        file->Set(path);
    }
    // An image object already held is reused and loaded anew; one is requested only when there is
    // none.
    if (!fImage) {
      void* out = nullptr;
      if (JD_YDQueryInterface(IID_IImageData, &out) == 0 && out) fImage = static_cast<IImageData*>(out);
    }
    fImageWidth = 0;
    fImageHeight = 0;
    if (fImage) {
      int16_t width = 0, height = 0;
      // The size is asked for only after a successful load. After a failed one width and height
      // stay 0, so the control paints just its empty frame.
      loaded = fImage->LoadFromFile(path) == 0 && fImage->GetImageSize(width, height) == 0;
      fImageWidth = width;
      fImageHeight = height;
    }
  } else {
    ReleaseImage();
  }
  if (file) file->Release();
  fMessage.Clear();
  fLines.clear();
  RefreshControl();
  return loaded;
}

void CStandardCtrlImagePreview::SetMessage(const TXString& text, int32_t style) {
  fMessage = text;
  fMessageStyle = style;
  // The lines are cleared so that the next paint wraps the new text. The image has to go as well,
  // since OnPaint draws an image in preference to a message.
  fLines.clear();
  ReleaseImage();
  RefreshControl();
}

void CStandardCtrlImagePreview::Clear() {
  ReleaseImage();
  fMessage.Clear();
  fLines.clear();
  RefreshControl();
}

void CStandardCtrlImagePreview::WrapMessage(YDCustomCtrlDC& dc, int32_t width) {
  // Fills fLines, which the caller must have found empty, with each line's text and width. The
  // message font must already be set in dc, because all measuring depends on it.
  const int32_t space = dc.GetTextWidth(TXString(" "));
  TXString line;
  int32_t lineWidth = 0;
  bool started = false;
  for (const TXString& word : Words(fMessage)) {
    const int32_t wordWidth = dc.GetTextWidth(word);
    if (started && wordWidth + lineWidth + 3 * space < width) {
      line += TXString(" ") + word;
      lineWidth += wordWidth + space;
      continue;
    }
    if (started) fLines.emplace_back(line, lineWidth);
    line = word;
    lineWidth = wordWidth;
    started = true;
  }
  if (!line.IsEmpty()) fLines.emplace_back(line, lineWidth);
}

void CStandardCtrlImagePreview::OnPaint(YDCustomCtrlDC& dc) {
  const int32_t W = GetClientWidth(), H = GetClientHeight();
  dc.SetBrush(YDCustomCtrlBrush(255, 255, 255));
  const ShortRect client{0, 0, int16_t(H), int16_t(W)};
  dc.FillRect(client);
  dc.FrameRect(client);

  if (fImage) {
    if (fImageWidth <= 0 || fImageHeight <= 0) return;  // nothing to scale
    const int32_t inset = fFill ? 0 : 2;
    // The smaller ratio keeps the whole image visible and in proportion. A 200 by 100 image in a
    // 104 by 104 client with inset 2 gets min(1.0, 0.5) = 0.5, so it is drawn 100 by 50 at left 2,
    // top 27.
    const double s = std::min(double(H - 2 * inset) / fImageHeight, double(W - 2 * inset) / fImageWidth);
    const int32_t h = int32_t(fImageHeight * s), w = int32_t(fImageWidth * s);
    const int32_t top = int32_t(H * 0.5 - h * 0.5), left = int32_t(W * 0.5 - w * 0.5);
    dc.DrawFileImage(ShortRect{int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w)}, fImage);
    return;
  }
  if (fMessage.IsEmpty()) return;

  dc.SetPen(fMessageStyle == 1 ? fGreyPen : fBlackPen);
  dc.SetFont(fFont);
  // Wrapping is done once and kept until the message or image changes, so it must follow SetFont.
  if (fLines.empty()) WrapMessage(dc, W);
  if (fLineHeight == 0) {
    const int32_t w = dc.GetTextWidth(TXString("W"));
    // Line height is derived from the width of "W" plus a third: 12 gives 16. It is measured once
    // and then kept.
    fLineHeight = w + int32_t(w / 3.0);
  }
  const int32_t total = fLineHeight * int32_t(fLines.size());
  // The block is centred when it fits, otherwise it starts at the top edge. Three lines of 16 in a
  // height of 100 start at 50 - 24 = 26.
  int32_t y = total < H ? H / 2 - total / 2 : 0;
  for (const auto& [text, width] : fLines) {
    const int32_t x = width < W ? W / 2 - width / 2 : 0;
    dc.DrawText(At(x, y), text);
    y += fLineHeight;
  }
}

void CStandardCtrlImagePreview::OpenEnlarged() {
  // Without an image or an enlarge title a click does nothing, so the title also serves as the
  // switch for this feature.
  if (!fImage || fEnlargeTitle.IsEmpty()) return;
  CDlgImagePreview dialog(fEnlargeTitle, fEnlargeButtonText);
  // The extra reference goes with the image handed to the dialog, while this control keeps its
  // own.
  fImage->AddRef();
  dialog.SetImage(fImage);
  dialog.RunDialogLayout(TXString());
}

// Both clicks open the enlarged view instead of reaching the dialog's events.
void CStandardCtrlImagePreview::OnLeftClick(const YDCustomCtrlMouseEvent&) { OpenEnlarged(); }
void CStandardCtrlImagePreview::OnLeftDoubleClick(const YDCustomCtrlMouseEvent&) { OpenEnlarged(); }

CDlgImagePreview::CDlgImagePreview(const TXString& title, const TXString& buttonText)
    : fTitle(title), fButtonText(buttonText) {
  SetSavedSettingsTag(TXString("Landscape"), TXString("DlgAddPlant"));
}

CDlgImagePreview::~CDlgImagePreview() = default;

bool CDlgImagePreview::CreateDialogLayout() {
  // The preview can only be created once the layout exists. It starts at 800 by 800 and is bound
  // to all four edges.
  if (!CreateLayout(fTitle, fButtonText, TXString(), false, true, true)) return false;
  fPreview.CreateControl(*this, 800, 800);
  AddFirstLayoutControl(fPreview);
  fPreview.SetEdgeBinding(true, true, true, true);
  return true;
}

void CDlgImagePreview::OnDDXInitialize() {
  // If another control already holds this id, it is left alone. If the preview itself is
  // registered it is attached again but not registered a second time.
  const YDControl* registered = FindControl(fPreview.GetControlID());
  if (registered && registered != &fPreview) return;
  fPreview.SetParentDialog(this);
  fPreview.OnControlAttached();
  ReservedDialog63(fPreview);
  if (!registered) RegisterControl(&fPreview, false);
}

}  // namespace YDFC::YDUI
