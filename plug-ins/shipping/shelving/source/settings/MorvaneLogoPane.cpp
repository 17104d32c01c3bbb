/*
 * Shows two status lines about the edited furniture object beside a picture while the integration
 * is active, and an empty group box otherwise. CreateView picks the view by the current status,
 * and the view registers itself with the presenter in its constructor. UpdateView then asks the
 * companion's job data for the texts and pushes them into that view, cut to the length the view
 * allows.
 */
#include "MorvaneLogoPane.h"

#include "CompanionServices.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kTexts = 11062;
TXString Text(int16_t index) { return StringResLoader::GetLoader(kTexts)->LoadString(index); }
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
}  // namespace

TXString ShortenLine(const TXString& line, int16_t n) {
  // The three dots count towards n: with n = 50 a line of 60 characters becomes 47 characters plus
  // "...". Below 3 there is no room for them, so the line stays whole.
  if (n < 3 || line.GetLength() <= size_t(n)) return line;
  return line.Left(size_t(n - 3)) + TXString("...");
}

MorvaneLogoPresenter::MorvaneLogoPresenter(FurnitureModel& model)
    : fModel(model), fStatus(QueryHostInterface<IIntegrationStatus>(IID_IIntegrationStatus)) {}

// The service is fetched once in the constructor, but its status is asked for on each call. A
// missing service counts as inactive.
bool MorvaneLogoPresenter::IsActive() const { return fStatus && fStatus->GetStatus() == 0; }

IMorvaneLogoView* MorvaneLogoPresenter::CreateView(ViewBasedDialog& dialog) {
  if (!IsActive()) return new EmptyMorvaneLogoView(dialog, this);
  return new MorvaneLogoView(dialog, this);
}

void MorvaneLogoPresenter::UpdateView() {
  if (!IsActive() || !fView) return;
  WithCompanion<Yardlow::Furniture::IJobData>(IID_IJobData, [&](Yardlow::Furniture::IJobData& texts) {
    const KDObjectHandle object = fModel.GetObjectHandle();
    const TXString separator = Text(38);
    auto line = [&](const TXString& first, const TXString& second) {
      TXString text = first;
      // The separator appears only when there is a second text. Shortening follows the joining, so
      // a long first text can push the second out of the line.
      if (!second.IsEmpty()) text += separator + second;
      return ShortenLine(text, fView->MaxTextLength());
    };
    fView->SetFirstLineText(line(texts.ProjectIdentifier(object), texts.SecondStatus(object)));
    fView->SetSecondLineText(line(texts.PositionNumber(object), texts.FourthStatus(object)));
  });
}

MorvaneLogoView::MorvaneLogoView(ViewBasedDialog& dialog, MorvaneLogoPresenter* presenter)
    : fGroup(Next(dialog)), fCaption(Next(dialog)), fPicture(Next(dialog)), fFirst(Next(dialog)),
      fSecond(Next(dialog)) {
  if (presenter) presenter->SetView(this);
}

bool MorvaneLogoView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fGroup.CreateControl(dialog, TXString(), false) && fCaption.CreateControl(dialog, Text(37), MaxTextLength()) &&
         fFirst.CreateControl(dialog, TXString(), MaxTextLength()) &&
         fSecond.CreateControl(dialog, TXString(), MaxTextLength()) &&
         fPicture.CreateFromImage(dialog, TXString("RJClassic/Images/Common/morvanesync.png"));
}

void MorvaneLogoView::ArrangeControls() {
  if (!fDialog) return;
  fGroup.AddFirstGroupControl(fCaption);
  // The picture is indented by 27 and the first line by -27 relative to it, which brings the lines
  // back under the caption.
  fDialog->AddBelowControl(fCaption, fPicture, 27, -1);
  fDialog->AddBelowControl(fPicture, fFirst, -27, 0);
  fDialog->AddBelowControl(fFirst, fSecond, 0, -1);
}

void MorvaneLogoView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  for (YDControl* c : std::initializer_list<YDControl*>{&fGroup, &fCaption, &fPicture, &fFirst, &fSecond})
    c->SetEdgeBinding(l, r, t, b);
}

EmptyMorvaneLogoView::EmptyMorvaneLogoView(ViewBasedDialog& dialog, MorvaneLogoPresenter* presenter)
    : fGroup(Next(dialog)) {
  if (presenter) presenter->SetView(this);
}

bool EmptyMorvaneLogoView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The group box is created even though it stays empty, because GetMainControl hands it out for
  // the layout.
  return fGroup.CreateControl(dialog, TXString(), false);
}

}  // namespace Shelving
