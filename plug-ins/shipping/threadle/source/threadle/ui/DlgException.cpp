#include "threadle/ui/DlgException.h"

#include "TXResourceString.h"
#include "TXStringArray.h"
#include "ydfc/ui/TextUtils.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgException", key, 2)); }
constexpr int16_t kBold = 1;
}  // namespace

// Every CR and every LF ends a line: a CR LF pair leaves an empty line
// between them (callers strip CRs first); a trailing empty part is dropped.
CDlgException::CDlgException(const TXString& header, const TXString& body) : fHeader(header) {
  TXStringArray lines;
  TokenizeString(body, lines, TXString("\r\n"));
  for (size_t i = 0; i < lines.GetSize(); ++i) fBodyLines.push_back(lines[i]);
}

CDlgException::~CDlgException() = default;

// The dialog answers no control events of its own.
EVENT_DISPATCH_MAP_BEGIN(CDlgException)
EVENT_DISPATCH_MAP_END

bool CDlgException::CreateDialogLayout() {
  if (!CreateLayout(Label("dlg_title"), fShowSelect ? Label("dlg_select_btn") : TXString(), Label("dlg_close_btn"),
                    false, false, false))
    return false;
  // Without a header the dialog shows its buttons only, not even the body.
  if (fHeader.IsEmpty()) return true;
  auto add = [&](TControlID id, const TXString& text) {
    auto control = std::make_unique<YDFC::YDUI::YDStaticTextCtrl>(id);
    control->CreateControl(this, text, -1);
    fTextCtrls.push_back(std::move(control));
  };
  add(kHeader, fHeader);
  fTextCtrls.front()->SetStyle(kBold);
  TControlID id = kFirstBodyLine;
  for (const TXString& line : fBodyLines) add(id++, line);
  AddFirstLayoutControl(*fTextCtrls.front());
  for (size_t i = 1; i < fTextCtrls.size(); ++i) AddBelowControl(*fTextCtrls[i - 1], *fTextCtrls[i], 0, 0);
  return true;
}

}  // namespace Threadle::UI
