/*
 * Copies the texts of a node's definition at construction and lays them out as one column of
 * static texts. The constructor turns ports and controls into sorted "name - description" lines;
 * CreateDialogLayout then makes a control for each heading and entry and hangs it below the one
 * before. fTextCtrls owns these controls, and their ids count up from kFirstText in the order they
 * are added.
 */
#include "threadle/ui/DlgDescription.h"

#include <algorithm>

#include "TXResourceString.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/ScriptText.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgDescription", key, 2)); }
constexpr int16_t kBold = 1;
constexpr int16_t kTextWidth = 60;
constexpr int16_t kEntryAlignGroup = 10;
constexpr int16_t kEntryIndent = 3;

// Whole lines are sorted, so the name decides first and the description orders entries of the same
// name.
template <class Entry, class Name>
std::vector<TXString> SortedLines(const std::vector<Entry>& entries, Name name) {
  std::vector<TXString> lines;
  for (const Entry& e : entries) lines.push_back(name(e) + TXString(" - ") + e.description);
  // TXString's order ignores case.
  std::sort(lines.begin(), lines.end(), [](const TXString& a, const TXString& b) { return a < b; });
  return lines;
}
}  // namespace

CDlgDescription::CDlgDescription(KDObjectHandle node) {
  SetSavedSettingsTag(TXString("Threadle"), TXString("DlgDescription"));
  // def is just a reference, so the texts the dialog needs later are copied into members while
  // scope and fallback are still alive.
  Data::CNodeDataAccessorContext scope;
  Data::SNodeData fallback(nullptr);
  const Data::CNodeDefinition& def = Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node);
  fNodeName = def.GetNodeLocalizedType();
  fHelp = def.GetNodeHelp();
  auto portName = [](const Data::SPortDefinition& p) { return p.locName; };
  fInputLines = SortedLines(def.GetInputPorts(), portName);
  fOutputLines = SortedLines(def.GetOutputPorts(), portName);
  fControlLines = SortedLines(def.GetControls(), [](const Data::SOIPControl& c) { return c.text; });
}

CDlgDescription::~CDlgDescription() = default;

EVENT_DISPATCH_MAP_BEGIN(CDlgDescription)
EVENT_DISPATCH_MAP_END

bool CDlgDescription::CreateDialogLayout() {
  if (!CreateLayout(Label("dlg_title") + fNodeName, Label("dlg_close_btn"), TXString(), false, false, false))
    return false;
  TControlID id = kFirstText;
  std::vector<bool> heading;
  // Appends to fTextCtrls and heading together; the placement loop below relies on both having the
  // same indices.
  auto add = [&](const TXString& text, bool isHeading) {
    auto control = std::make_unique<YDFC::YDUI::YDStaticTextCtrl>(id++);
    control->CreateControl(this, text, kTextWidth);
    if (isHeading)
      control->SetStyle(kBold);
    else
      control->AlignLeftEdge(kEntryAlignGroup, 1);
    control->SetEdgeBinding(true, true, true, true);
    fTextCtrls.push_back(std::move(control));
    heading.push_back(isHeading);
  };
  add(Label("dlg_description"), true);
  add(fHelp, false);
  auto section = [&](const char* key, const std::vector<TXString>& lines, bool stripDigits) {
    // An empty list gets no heading either, so a heading is always followed by an entry.
    if (lines.empty()) return;
    add(Label(key), true);
    for (const TXString& line : lines) add(stripDigits ? StripLeadingDigits(line) : line, false);
  };
  section("dlg_inputs", fInputLines, false);
  // Control texts keep their leading digits through the sort and lose them only here, so the
  // digits influence the order without being shown.
  section("dlg_controls", fControlLines, true);
  section("dlg_outputs", fOutputLines, false);
  // Entries stand indented under their heading.
  AddFirstLayoutControl(*fTextCtrls.front());
  for (size_t i = 1; i < fTextCtrls.size(); ++i) {
    // The indent is relative to the control above: 3 in after a heading, 0 between entries, 3 back
    // out for the next heading. Heading, help, heading, entry, entry thus stand at 0, 3, 0, 3, 3.
    // The step back is right only because an entry always precedes a later heading.
    const int16_t indent = heading[i] ? -kEntryIndent : (heading[i - 1] ? kEntryIndent : 0);
    AddBelowControl(*fTextCtrls[i - 1], *fTextCtrls[i], indent, 0);
  }
  return true;
}

}  // namespace Threadle::UI
