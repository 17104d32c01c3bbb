/*
 * Splits a list of text values into pages once, in the constructor, and then shows one page at a
 * time in a multi-line field. The layout step sizes the field from those pages and adds the paging
 * controls when there are at least two of them. Set-up shows the first page; after that the two
 * button handlers move fCurrentPage and have ShowPage refill the field, while OnUpdateUI disables
 * the button that has nowhere to go. fPages is not changed after construction, so layout, buttons
 * and page text agree on the count.
 */
#include "threadle/ui/DlgDebugValue.h"

#include <algorithm>

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "ydfc/ui/TextUtils.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgDebugValue", key, 2)); }
// Taller pages scroll in the field.
constexpr size_t kMostFieldLines = 25;
constexpr int16_t kFieldWidth = 55;
}  // namespace

CDlgDebugValue::CDlgDebugValue(const std::vector<TXString>& values) {
  std::vector<Page> split;
  bool multiLine = false;
  for (const TXString& value : values) {
    TXStringArray parts;
    TokenizeString(value, parts, TXString("\r\n"));
    Page lines;
    for (size_t i = 0; i < parts.GetSize(); ++i) lines.push_back(parts[i]);
    // A value that yields no parts gets a placeholder line. It keeps its place in the numbering,
    // and the front() calls below have an element to read.
    if (lines.empty()) lines.push_back(Label("unknown_value"));
    multiLine = multiLine || lines.size() > 1;
    split.push_back(std::move(lines));
  }
  // A value of several lines makes every value a page of its own.
  if (multiLine) {
    fPages = std::move(split);
    return;
  }
  // From here each value is a single line. 23 values become "[0] = ..." to "[22] = ..." on pages
  // of 10, 10 and 3 lines; a lone value is shown without an index.
  Page page;
  for (size_t i = 0; i < split.size(); ++i) {
    if (split.size() == 1) {
      page.push_back(split[i].front());
    } else {
      CFormatString line(TXString("[%d] = %s"));
      line << int64_t(i) << split[i].front();
      page.push_back(line.Format());
    }
    if (page.size() == kLinesPerPage) {
      fPages.push_back(std::move(page));
      // A moved-from vector has no specified content, so it is emptied explicitly before the next
      // page is gathered.
      page.clear();
    }
  }
  if (!page.empty()) fPages.push_back(std::move(page));
}

CDlgDebugValue::~CDlgDebugValue() = default;

EVENT_DISPATCH_MAP_BEGIN(CDlgDebugValue)
ADD_DISPATCH_EVENT(kPrevious, OnPrevious)
ADD_DISPATCH_EVENT(kNext, OnNext)
EVENT_DISPATCH_MAP_END

bool CDlgDebugValue::CreateDialogLayout() {
  const bool plural = !fPages.empty() && fPages.front().size() >= 2;
  if (!CreateLayout(Label(plural ? "dlg_title_plural" : "dlg_title"), Label("dlg_close_btn"), TXString(), false, true,
                    true))
    return false;
  size_t longest = 0;
  for (const Page& page : fPages) longest = std::max(longest, page.size());
  // The tallest page sets the height for all pages, since the field is not resized while paging: 3
  // lines give 5, 40 lines are capped and give 27.
  fValueField.CreateControl(this, TXString(), kFieldWidth, int16_t(std::min(longest, kMostFieldLines) + 2));
  AddFirstLayoutControl(fValueField);
  fValueField.SetEdgeBinding(true, true, true, true);
  if (fPages.size() < 2) return true;
  fPrevious.CreateControl(this, Label("prev_btn"));
  // Created with the raw pattern; ShowPage fills in the numbers at set-up.
  fPageInfo.CreateControl(this, Label("page_info"), -1);
  fNext.CreateControl(this, Label("next_btn"));
  AddBelowControl(fValueField, fPrevious, 0, 0);
  AddRightControl(fPrevious, fNext, 0, 0);
  AddRightControl(fNext, fPageInfo, 0, 0);
  for (YDFC::YDUI::YDControl* control : {static_cast<YDFC::YDUI::YDControl*>(&fPrevious),
                                         static_cast<YDFC::YDUI::YDControl*>(&fNext),
                                         static_cast<YDFC::YDUI::YDControl*>(&fPageInfo)})
    control->SetEdgeBinding(true, false, false, true);
  return true;
}

void CDlgDebugValue::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  ShowPage();
}

void CDlgDebugValue::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  if (fPages.size() < 2) return;
  EnableControl(kPrevious, fCurrentPage > 0);
  EnableControl(kNext, fCurrentPage + 1 < fPages.size());
}

void CDlgDebugValue::OnPrevious(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  if (fCurrentPage == 0) return;
  --fCurrentPage;
  ShowPage();
}

void CDlgDebugValue::OnNext(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Adding to the index avoids size() - 1, which would wrap round for an empty page list.
  if (fCurrentPage + 1 >= fPages.size()) return;
  ++fCurrentPage;
  ShowPage();
}

void CDlgDebugValue::ShowPage() {
  TXString text;
  // With no values there are no pages, and the field is simply left empty.
  if (fCurrentPage < fPages.size())
    for (const TXString& line : fPages[fCurrentPage]) text += line + TXString("\n");
  fValueField.SetEditText(text);
  if (gSDK) gSDK->UpdateControlText(GetDialogID(), kValueField);
  if (fPages.size() < 2) return;
  // The pattern is fetched anew on each call because the replacements use up its placeholders. On
  // the first of three pages they become 1 and 3.
  TXString info = Label("page_info");
  info.Replace(TXString("%%%1"), TXString::FromInt64(int64_t(fCurrentPage + 1)), false);
  info.Replace(TXString("%%%2"), TXString::FromInt64(int64_t(fPages.size())), false);
  fPageInfo.SetText(info);
}

}  // namespace Threadle::UI
