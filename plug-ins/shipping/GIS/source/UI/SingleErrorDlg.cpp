// The error report dialog.
#include "UI/SingleErrorDlg.h"

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "Data/GISConstants.h"

namespace UI {

using namespace Yardlow::Filing;

namespace {
// Gets one text by its index in the error dialog's own string list; the notes, title and button
// texts here all come through it.
TXString DialogText(int16_t index, int mode) {
  TXIndexedResourceString text(Data::kListErrorDialog, index, mode);
  return text.GetText();
}
}  // namespace

CSingleErrorDlg::CSingleErrorDlg(const TXString& message, const TXString& advice, const TXString& detail1,
                                 const TXString& detail2)
    : fMessage(message), fAdvice(advice) {
  LoadNotes();
  AddDetail(detail1);
  AddDetail(detail2);
}

// The one kind indexes both the message and the advice list, so entries of the two lists must stay
// in step.
CSingleErrorDlg::CSingleErrorDlg(int16_t kind, const TXString& detail1, const TXString& detail2)
    : fMessage(TXIndexedResourceString(Data::kListErrorMessage, kind, 2).GetText()),
      fAdvice(TXIndexedResourceString(Data::kListErrorAdvice, kind, 2).GetText()) {
  LoadNotes();
  AddDetail(detail1);
  AddDetail(detail2);
}

// Takes the array as it is, so empty entries stay in, whereas the other constructors drop them
// through AddDetail.
CSingleErrorDlg::CSingleErrorDlg(const TXString& message, const TXString& advice, const TXStringArray& details)
    : fMessage(message), fAdvice(advice), fDetails(details) {
  LoadNotes();
}

void CSingleErrorDlg::LoadNotes() {
  fUpperNote = DialogText(7, 2);
  fLowerNote = DialogText(8, 1);
}

void CSingleErrorDlg::AddDetail(const TXString& detail) {
  if (!detail.IsEmpty()) fDetails.Append(detail);
}

bool CSingleErrorDlg::CreateDialogLayout() {
  // Without details there is nothing to log, so the text passed for the second button stays empty.
  TXString second = fDetails.IsEmpty() ? TXString() : DialogText(4, 2);
  if (!CreateLayout(DialogText(1, 2), DialogText(2, 2), second, false, false, false)) return false;
  fIcon.CreateControl(this, 2);
  fText5.CreateControl(this, fMessage, 55);
  fText7.CreateControl(this, fAdvice, 55);
  fText6.CreateControl(this, fUpperNote, 55);
  fText8.CreateControl(this, fLowerNote, 55);
  fText5.SetTextStyle(1);
  AddFirstLayoutControl(fIcon);
  AddRightControl(fIcon, fText5, 0, 0);
  AddBelowControl(fText5, fText6, 0, 0);
  // Shown from top to bottom: message, upper note, advice, lower note. The advice is offset by 2
  // and the -2 below takes that back.
  AddBelowControl(fText6, fText7, 2, 0);
  AddBelowControl(fText7, fText8, -2, 0);
  return true;
}

void CSingleErrorDlg::OnCancelButtonEvent() {
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IStdFile> log = QueryHostInterface<IStdFile>(IID_IStdFile);
  // The tests run in order: the file must be set before the log opens on it, and a failure at any
  // step skips the writing without a message.
  if (file && log && file->SetInFolder(2, true, TXString("GIS Error Log.txt")) == kFilingOK &&
      log->OpenWrite(file.Get(), false, false) == kFilingOK) {
    // Only the details are written, not the message or advice; those past kMaxLoggedLines are
    // dropped.
    for (size_t i = 0; i < fDetails.GetSize() && i < kMaxLoggedLines; ++i) {
      log->WriteStringLine(fDetails[i]);
      log->WriteNewLine();
    }
    log->Close();
  }
  YDDialog::OnCancelButtonEvent();
}

}  // namespace UI
