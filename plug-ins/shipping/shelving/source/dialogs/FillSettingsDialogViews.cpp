#include "FillSettingsDialogViews.h"

#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;
using Role = FillSettingsDialogView::Role;
using Entry = FillSettingsDialogView::Entry;

namespace {

constexpr int16_t kFieldWidth = 20;
constexpr int16_t kAlignmentGroup = 399;

// The control tables, in creation order.
const std::vector<Entry>& Table(FillDialogKind kind) {
  static const std::vector<Entry> gradient = {
      {10, Role::Label, 4, 0},   {11, Role::Type, 0, 3},         {12, Role::Label, 5, 0}, {13, Role::OffsetX, 0, 4},
      {14, Role::Label, 6, 0},   {15, Role::OffsetY, 0, 5},      {16, Role::Label, 7, 0}, {17, Role::LengthI, 0, 6},
      {18, Role::Label, 8, 0},   {19, Role::Angle, 0, 7},        {20, Role::GradientFlag, 9, 8},
      {21, Role::Flip, 10, 9}};
  static const std::vector<Entry> hatch = {
      {10, Role::Mapping, 4, 3}, {11, Role::Label, 5, 0},   {12, Role::OffsetX, 0, 4}, {13, Role::Label, 6, 0},
      {14, Role::OffsetY, 0, 5}, {15, Role::Label, 7, 0},   {16, Role::LengthI, 0, 6}, {17, Role::Label, 8, 0},
      {18, Role::LengthJ, 0, 7}, {19, Role::Label, 9, 0},   {20, Role::Angle, 0, 8},   {21, Role::FlipI, 10, 9},
      {22, Role::FlipJ, 11, 10}};
  static const std::vector<Entry> image = {
      {10, Role::Label, 4, 0},   {11, Role::OffsetX, 0, 3}, {12, Role::Label, 5, 0},      {13, Role::OffsetY, 0, 4},
      {14, Role::Label, 6, 0},   {15, Role::LengthI, 0, 5}, {16, Role::Label, 7, 0},      {17, Role::LengthJ, 0, 6},
      {18, Role::Label, 8, 0},   {19, Role::Angle, 0, 7},   {20, Role::ImageFlag, 9, 8}, {21, Role::FlipI, 10, 9},
      {22, Role::FlipJ, 11, 10}};
  return kind == FillDialogKind::Gradient ? gradient : kind == FillDialogKind::Image ? image : hatch;
}

struct Strings {
  int16_t layout, help;
  const char* savedName;
};
Strings StringsOf(FillDialogKind kind) {
  switch (kind) {
    case FillDialogKind::Gradient: return {11029, 11030, "FillGradientSettingsView"};
    case FillDialogKind::Hatch: return {11023, 11024, "FillHatchSettingsDialogView"};
    case FillDialogKind::Tile: return {11025, 11026, "FillTileSettingsDialogView"};
    default: return {11032, 11033, "FillImageSettingsDialogView"};
  }
}

bool IsEdit(Role r) {
  return r == Role::OffsetX || r == Role::OffsetY || r == Role::LengthI || r == Role::LengthJ || r == Role::Angle;
}
bool IsCheck(Role r) {
  return r == Role::GradientFlag || r == Role::Flip || r == Role::FlipI || r == Role::FlipJ || r == Role::ImageFlag;
}
int16_t EditType(Role r) {
  return r == Role::Angle ? YDEditRealCtrl::kEditControlAngle : YDEditRealCtrl::kEditControlDimension;
}

}  // namespace

struct FillSettingsDialogView::Control {
  Entry entry;
  std::unique_ptr<YDControl> control;
};

FillSettingsDialogView::FillSettingsDialogView(FillGradientSettingsDialogPresenter& presenter)
    : fKind(FillDialogKind::Gradient), fGradient(&presenter) {
  presenter.SetView(this);
  Build();
}
FillSettingsDialogView::FillSettingsDialogView(FillDialogKind kind, FillHatchSettingsDialogPresenter& presenter)
    : fKind(kind == FillDialogKind::Tile ? kind : FillDialogKind::Hatch), fHatch(&presenter) {
  presenter.SetView(this);
  Build();
}
FillSettingsDialogView::FillSettingsDialogView(FillImageSettingsDialogPresenter& presenter)
    : fKind(FillDialogKind::Image), fImage(&presenter) {
  presenter.SetView(this);
  Build();
}
FillSettingsDialogView::~FillSettingsDialogView() = default;

void FillSettingsDialogView::Build() {
  for (const Entry& e : Table(fKind)) {
    auto c = std::make_unique<Control>();
    c->entry = e;
    if (e.role == Role::Label) c->control = std::make_unique<YDStaticTextCtrl>(e.id);
    else if (e.role == Role::Type) c->control = std::make_unique<YDPullDownMenuCtrl>(e.id);
    else if (e.role == Role::Mapping) c->control = std::make_unique<YDCheckGroupBoxCtrl>(e.id);
    else if (IsEdit(e.role)) c->control = std::make_unique<YDEditRealCtrl>(e.id);
    else c->control = std::make_unique<YDCheckButtonCtrl>(e.id);
    fControls.push_back(std::move(c));
  }
  SetSavedSettingsTag(TXString("Brantwick"), TXString(StringsOf(fKind).savedName));
}

FillSettingsDialogView::Control* FillSettingsDialogView::Find(Role role) {
  for (auto& c : fControls)
    if (c->entry.role == role) return c.get();
  return nullptr;
}

bool FillSettingsDialogView::CreateDialogLayout() {
  const Strings s = StringsOf(fKind);
  if (!CreateLayout(LoadListText(s.layout, 1), LoadListText(s.layout, 2), LoadListText(s.layout, 3), true, false,
                    false))
    return false;
  for (auto& c : fControls) {
    const Entry& e = c->entry;
    const TXString text = e.text ? LoadListText(s.layout, e.text) : TXString();
    bool made = false;
    if (e.role == Role::Label) made = static_cast<YDStaticTextCtrl&>(*c->control).CreateControl(this, text, -1);
    else if (e.role == Role::Type)
      made = static_cast<YDPullDownMenuCtrl&>(*c->control).CreateControl(this, kFieldWidth, false, 0);
    else if (e.role == Role::Mapping)
      made = static_cast<YDCheckGroupBoxCtrl&>(*c->control).CreateControl(this, text, 1);
    else if (IsEdit(e.role))
      made = static_cast<YDEditRealCtrl&>(*c->control).CreateControl(this, 0, kFieldWidth, EditType(e.role));
    else made = static_cast<YDCheckButtonCtrl&>(*c->control).CreateControl(this, text, false);
    if (!made) return false;
  }
  // Labels stacked, each field right of its label, the check boxes below;
  // in the hatch and tile dialogs all inside the mapping's group box.
  YDControl* previousLabel = nullptr;
  YDControl* previousCheck = nullptr;
  YDCheckGroupBoxCtrl* group = nullptr;
  if (Control* m = Find(Role::Mapping)) {
    group = static_cast<YDCheckGroupBoxCtrl*>(m->control.get());
    AddFirstLayoutControl(*group);
  }
  for (auto& c : fControls) {
    YDControl& control = *c->control;
    const Role role = c->entry.role;
    if (role == Role::Mapping) continue;
    if (role == Role::Label) {
      if (previousLabel) AddBelowControl(*previousLabel, control, 0, 0);
      else if (group) group->AddFirstGroupControl(control);
      else AddFirstLayoutControl(control);
      previousLabel = &control;
    } else if (IsCheck(role)) {
      AddBelowControl(previousCheck ? *previousCheck : *previousLabel, control, 0, 0);
      previousCheck = &control;
    } else if (previousLabel) {
      AddRightControl(*previousLabel, control, 0, 0);
      control.AlignLeftEdge(kAlignmentGroup, 1);
    }
  }
  SetDefaultButtonHelpText(LoadListText(s.help, 1));
  SetCancelButtonHelpText(LoadListText(s.help, 2));
  for (auto& c : fControls)
    if (c->entry.help) c->control->SetHelpText(LoadListText(s.help, c->entry.help));
  return true;
}

void FillSettingsDialogView::OnInitializeContent() {
  ViewBasedDialog::OnInitializeContent();
  if (fGradient) fGradient->UpdateView();
  if (fHatch) fHatch->UpdateView();
  if (fImage) fImage->UpdateView();
}

TEventDispatchMap<FillSettingsDialogView>& FillSettingsDialogView::EventMap() {
  TEventDispatchMap<FillSettingsDialogView>* map = nullptr;
  if (MakeEventDispatchMap<FillSettingsDialogView>(fEventMap, map))
    for (auto& k : fControls) {
      const Role role = k->entry.role;
      if (IsEdit(role) || IsCheck(role) || role == Role::Type || role == Role::Mapping)
        AddDispatchEvent<FillSettingsDialogView>(*map, k->entry.id, &FillSettingsDialogView::OnControlEvent);
    }
  return *map;
}

void FillSettingsDialogView::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  TEventDispatchMap<FillSettingsDialogView>& map = EventMap();
  if (auto it = map.find(controlID); it != map.end()) {
    if (it->second.eventHandler) (this->*(it->second.eventHandler))(controlID, eventArgs);
    return;
  }
  UnhandledEvent(controlID, eventArgs);
}

void FillSettingsDialogView::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  TEventDispatchMap<FillSettingsDialogView>& map = EventMap();
  if (auto it = map.find(controlID); it != map.end() && it->second.listBrowserHandler)
    (this->*(it->second.listBrowserHandler))(controlID, eventArgs);
}

void FillSettingsDialogView::OnControlEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  Control* c = nullptr;
  for (auto& k : fControls)
    if (k->entry.id == controlID) c = k.get();
  if (!c) return;
  const Role role = c->entry.role;
  if (IsEdit(role)) {
    if (eventArgs.GetEventData() != 0) return;
    FireFocusLostAction(controlID);
    double v = 0;
    static_cast<YDEditRealCtrl&>(*c->control).GetEditReal(EditType(role), v);
    auto change = [&](auto* p) {
      if (!p) return;
      if (role == Role::OffsetX) p->ChangeOffsetX(v);
      else if (role == Role::OffsetY) p->ChangeOffsetY(v);
      else if (role == Role::LengthI) p->ChangeLengthI(v);
      else if (role == Role::LengthJ) p->ChangeLengthJ(v);
      else p->ChangeAngle(v);
    };
    change(fGradient), change(fHatch), change(fImage);
    return;
  }
  FireFocusLostAction(controlID);
  if (role == Role::Type && fGradient) {
    // The event brings the chosen item; the pull-down may not show it yet.
    fGradient->ChangeGradientType(eventArgs.GetEventData());
    fGradient->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
  } else if (role == Role::Mapping && fHatch) {
    fHatch->ChangeMappingEnabled(static_cast<YDCheckGroupBoxCtrl&>(*c->control).GetState());
  } else if (IsCheck(role)) {
    const bool on = static_cast<YDCheckButtonCtrl&>(*c->control).GetState();
    if (role == Role::GradientFlag && fGradient) fGradient->ChangeGradientFlag(on);
    if (role == Role::Flip && fGradient) fGradient->ChangeFlip(on);
    if (role == Role::ImageFlag && fImage) fImage->ChangeImageFlag(on);
    if (role == Role::FlipI) (fHatch ? fHatch->ChangeFlipI(on) : fImage ? fImage->ChangeFlipI(on) : void());
    if (role == Role::FlipJ) (fHatch ? fHatch->ChangeFlipJ(on) : fImage ? fImage->ChangeFlipJ(on) : void());
    const PresenterUpdateNotice chosen(0);
    if (fGradient) fGradient->NotifyChildrenModelChanged(chosen);
    if (fHatch) fHatch->NotifyChildrenModelChanged(chosen);
    if (fImage) fImage->NotifyChildrenModelChanged(chosen);
  }
}

FillSettingsDialogView::Control* FillSettingsDialogView::Label(int32_t index) {
  for (auto& c : fControls)
    if (c->entry.role == Role::Label && index-- == 0) return c.get();
  return nullptr;
}
void FillSettingsDialogView::SetFieldText(Role role, const TXString& text) {
  if (Control* c = Find(role)) c->control->SetText(text);
}
void FillSettingsDialogView::FocusField(Role role) {
  Control* c = Find(role);
  if (!c || !IsEdit(role)) return;
  c->control->SetFocus();
  static_cast<YDEditRealCtrl&>(*c->control).SelectText();
}
void FillSettingsDialogView::EnableField(Role role, bool enable) {
  if (Control* c = Find(role)) c->control->Enable(enable);
}
void FillSettingsDialogView::ShowField(Role role, bool show) {
  if (Control* c = Find(role)) c->control->Show(show);
}
TControlID FillSettingsDialogView::GetFieldControlId(Role role) {
  Control* c = Find(role);
  return c ? c->entry.id : 0;
}
void FillSettingsDialogView::EnableLabel(int32_t index, bool enable) {
  if (Control* c = Label(index)) c->control->Enable(enable);
}
void FillSettingsDialogView::SetLabelText(int32_t index, const TXString& text) {
  if (Control* c = Label(index)) c->control->SetText(text);
}

void FillSettingsDialogView::SetReal(Role role, double v) {
  if (Control* c = Find(role)) static_cast<YDEditRealCtrl&>(*c->control).SetEditReal(v, EditType(role));
}
void FillSettingsDialogView::SetCheck(Role role, bool on) {
  if (Control* c = Find(role)) static_cast<YDCheckButtonCtrl&>(*c->control).SetState(on);
}
void FillSettingsDialogView::SetOffsetX(double v) { SetReal(Role::OffsetX, v); }
void FillSettingsDialogView::SetOffsetY(double v) { SetReal(Role::OffsetY, v); }
void FillSettingsDialogView::SetLengthI(double v) { SetReal(Role::LengthI, v); }
void FillSettingsDialogView::SetLengthJ(double v) { SetReal(Role::LengthJ, v); }
void FillSettingsDialogView::SetAngle(double v) { SetReal(Role::Angle, v); }
void FillSettingsDialogView::SelectGradientType(int32_t index) {
  if (Control* c = Find(Role::Type)) static_cast<YDPullDownMenuCtrl&>(*c->control).SelectItem(int16_t(index));
}
int32_t FillSettingsDialogView::SetGradientTypes(const TXStringArray& names) {
  Control* c = Find(Role::Type);
  if (!c) return 0;
  auto& pull = static_cast<YDPullDownMenuCtrl&>(*c->control);
  pull.DeleteAllItems();
  for (size_t i = 0; i < names.GetSize(); ++i) pull.AddItem(names[i]);
  return pull.GetItemCount();
}
void FillSettingsDialogView::EnableLengthI(bool enable) { EnableField(Role::LengthI, enable); }
void FillSettingsDialogView::EnableAngle(bool enable) { EnableField(Role::Angle, enable); }
void FillSettingsDialogView::SetGradientFlag(bool on) { SetCheck(Role::GradientFlag, on); }
void FillSettingsDialogView::SetFlip(bool on) { SetCheck(Role::Flip, on); }
void FillSettingsDialogView::SetFlipI(bool on) { SetCheck(Role::FlipI, on); }
void FillSettingsDialogView::SetFlipJ(bool on) { SetCheck(Role::FlipJ, on); }
void FillSettingsDialogView::SetImageFlag(bool on) { SetCheck(Role::ImageFlag, on); }
void FillSettingsDialogView::SetMappingEnabled(bool on) {
  if (Control* c = Find(Role::Mapping)) static_cast<YDCheckGroupBoxCtrl&>(*c->control).SetState(on);
}

namespace {
constexpr int16_t kContextHelp = 1;
constexpr int16_t kContextHelpList = 11004;
template <class Presenter, class View, class Record>
int32_t Run(Record& record, int16_t layoutList, int16_t contextHelp) {
  Record copy = record;
  Presenter presenter(&copy);
  auto view = std::make_unique<View>(presenter);
  const int32_t result = view->RunDialogLayout(contextHelp > 0 ? LoadListText(kContextHelpList, contextHelp)
                                                               : LoadListText(layoutList, kContextHelp));
  if (result == 1) record = copy;
  view.reset();
  return result;
}
}  // namespace

int32_t RunFillGradientSettingsDialog(FillGradientSettings& record, int16_t contextHelp) {
  return Run<FillGradientSettingsDialogPresenter, FillGradientSettingsDialogView>(record, 11029, contextHelp);
}
int32_t RunFillHatchSettingsDialog(FillDialogKind kind, FillHatchSettings& record, int16_t contextHelp) {
  if (kind == FillDialogKind::Tile)
    return Run<FillTileSettingsDialogPresenter, FillTileSettingsDialogView>(record, 11025, contextHelp);
  return Run<FillHatchSettingsDialogPresenter, FillHatchSettingsDialogView>(record, 11023, contextHelp);
}
int32_t RunFillImageSettingsDialog(FillImageSettings& record, int16_t contextHelp) {
  return Run<FillImageSettingsDialogPresenter, FillImageSettingsDialogView>(record, 11032, contextHelp);
}

}  // namespace Shelving
