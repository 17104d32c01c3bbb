#include "dialogbuilder/library/ysexporter/StatementExporters.h"

#include <cstdlib>

#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/library/NameTools.h"
#include "dialogbuilder/ui/ListPresentation.h"

namespace DialogBuilder::Library::YSExporter {

namespace {

std::string Str(const TXString& t) { return t.GetStdString(); }
bool IsVariable(const TXString& t) { return CNameTools(t).IsVariable(); }
// A condition is the user's code; a line break in it would end the generated line.
std::string OneLine(const TXString& t) {
  std::string s = Str(t);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
CControlData* DataOf(CDBControl* c) { return c ? c->GetControlData() : nullptr; }

int32_t RenderCode(int32_t mode) {
  static const std::pair<const char*, int32_t> codes[] = {
      {"kWireframe", 0},         {"kUnshadPolygon", 2},    {"kShadPolygon", 3},       {"kShadPolyNoLines", 4},
      {"kFinalShadPolygon", 5},  {"kHiddenLine", 6},       {"kDashedHiddenLine", 7},  {"kOpenGL", 11},
      {"kFastRWorks", 12},       {"kFastRWorksShadows", 13}, {"kFinalQualRWorks", 14}, {"kCustomRWorks", 15},
      {"kArtisticRWorks", 17},   {"kSketch", 18}};
  const TXString name = Controls::RenderModeName(mode);
  for (const auto& c : codes)
    if (name.EqualNoCase(TXString(c.first))) return c.second;
  return 0;
}
int32_t ViewCode(int32_t mode) {
  static const std::pair<const char*, int32_t> codes[] = {
      {"kTopPlan", 2},      {"kFront", 3},         {"kBack", 4},           {"kLeft", 5},
      {"kRight", 6},        {"kTop", 7},           {"kBottom", 8},         {"kRightIsom", 9},
      {"kLeftIsom", 10},    {"kRightRIsom", 11},   {"kLeftRIsom", 12},     {"kBotRightIsom", 13},
      {"kBotLeftIsom", 14}, {"kBotRightRIsom", 15}, {"kBotLeftRIsom", 16}};
  const TXString name = Controls::ViewModeName(mode);
  for (const auto& c : codes)
    if (name.EqualNoCase(TXString(c.first))) return c.second;
  return 2;
}

}  // namespace

// ---------------------------------------------------------------- creation

void CCreationExporter::OnElement(CDBControl* control) {
  if (control && control->GetDefinition()) control->GetDefinition()->Accept(*this);
}

void CCreationExporter::Emit(const std::string& statement) {
  if (fPython)
    WriteLine(fFile.Get(), "    ys." + Trim(statement));
  else
    WriteLine(fFile.Get(), statement + ";");
}

std::string CCreationExporter::FormatControlIdExpression(const CControlData& d) const {
  if (d.isLeftCtrl)
    return fPython ? std::to_string(kLeftControlItem)
                   : std::to_string(kLeftControlItem) + "\t{" + ConstantOf(fContext, d) + "} ";
  return ConstantOf(fContext, d);
}

std::string CCreationExporter::Key(const CControlData& d, bool pane) const {
  // A pane's key is the identifier expression of its control, the left
  // control's item number among them.
  const std::string key = pane ? FormatControlIdExpression(d) : ConstantOf(fContext, d);
  return fContext.layout.exportIndexedResource ? key : "'" + key + "'";
}

std::string CCreationExporter::Text(const CControlData& d, bool pane) const {
  if (IsVariable(d.label)) return IdentifierOf(d.label);
  return "GetStr(" + Key(d, pane) + ")";
}

// Python has no TRUE, FALSE or NIL: a script that named them would stop at
// its first statement, so its lines carry Python's own constants.
std::string CCreationExporter::Bool(bool value) const {
  if (fPython) return value ? "True" : "False";
  return value ? "TRUE" : "FALSE";
}

void CCreationExporter::Labelled(const char* call, CControlData& d, const std::string& tail) {
  Emit(std::string("    ") + call + "( dialog, " + FormatControlIdExpression(d) + ", " + Text(d) + tail + " )");
}

// An image's "value" as it stands, "$" references included, quoted.
std::string CCreationExporter::ValueLiteral(const CControlData& d) const { return PlainLiteral(Str(d.value), fPython); }

std::string CCreationExporter::ClampedWidth(const CControlData& d) const {
  TXString width = d.ctrlWidth;
  if (!CNameTools(width).IsVariable() && !CNameTools(width).IsWidthGroup() && !width.IsEmpty() && width.atoi() < 0)
    width = TXString("5");
  return OperandOf(width);
}

void CCreationExporter::VisitSeparator(CControlData& d) {
  Emit("    CreateSeparator( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + " )");
}

void CCreationExporter::VisitStaticText(CControlData& d) {
  Labelled("CreateStaticText", d, ", " + (d.sizeToText ? std::string("-1") : OperandOf(d.ctrlWidth)));
  const std::string id = FormatControlIdExpression(d);
  const TXString style = d.staticTextStyle;
  int style_code = 0;
  if (style.EqualNoCase(TXString("kBoldStyle")))
    style_code = 1;
  else if (style.EqualNoCase(TXString("kItalicStyle")))
    style_code = 2;
  else if (style.EqualNoCase(TXString("kBoldItaStyle")))
    style_code = 3;
  else if (style.EqualNoCase(TXString("kUnderlinedStyle")))
    style_code = 4;
  if (style_code) Emit("    SetStaticTextStyle( dialog, " + id + ", " + std::to_string(style_code) + " )");
  if (!d.staticTextColor.IsEmpty()) {
    const std::string color = Str(d.staticTextColor);
    const size_t a = color.find(':');
    const size_t b = a == std::string::npos ? std::string::npos : color.find(':', a + 1);
    const int r = std::atoi(color.substr(0, a).c_str());
    const int g = a == std::string::npos ? 0 : std::atoi(color.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1).c_str());
    const int bl = b == std::string::npos ? 0 : std::atoi(color.substr(b + 1).c_str());
    auto in = [](int v) { return v >= 0 && v <= 255; };
    if ((r || g || bl) && in(r) && in(g) && in(bl))
      Emit("    SetStaticTextColor( dialog, " + id + ", " + std::to_string(r) + ", " + std::to_string(g) + ", " +
           std::to_string(bl) + ")");
  }
}

void CCreationExporter::VisitCenteredStaticText(CControlData& d) {
  Labelled("CreateCenteredStaticText", d, ", " + ClampedWidth(d));
}
void CCreationExporter::VisitRightStaticText(CControlData& d) {
  Labelled("CreateRightStaticText", d, ", " + ClampedWidth(d));
}
void CCreationExporter::VisitStyledStaticText(CControlData& d) {
  Labelled("CreateStyledStatic", d, ", " + ClampedWidth(d) + ", " + std::to_string(d.staticStyleType));
}
void CCreationExporter::VisitPushButton(CControlData& d) { Labelled("CreatePushButton", d); }
void CCreationExporter::VisitColorButton(CControlData& d) {
  Emit("    CreateControl( dialog, " + FormatControlIdExpression(d) + ", 2, '', 0 )");
}
void CCreationExporter::VisitCheckBox(CControlData& d) { Labelled("CreateCheckBox", d); }
void CCreationExporter::VisitThreeStateCheckBox(CControlData& d) { Labelled("CreateThreeStateCheckBox", d); }
void CCreationExporter::VisitRadioButton(CControlData& d) { Labelled("CreateRadioButton", d); }
void CCreationExporter::VisitEditIntegerBox(CControlData& d) {
  Emit("    CreateEditInteger( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.value) + ", " +
       OperandOf(d.ctrlWidth) + " )");
}
void CCreationExporter::VisitEditRealBox(CControlData& d) {
  Emit("    CreateEditReal( dialog, " + FormatControlIdExpression(d) + ", " + std::to_string(d.realEditType + 1) + ", " +
       OperandOf(d.value) + ", " + OperandOf(d.ctrlWidth) + " )");
}

void CCreationExporter::VisitEditTextBox(CControlData& d) {
  const std::string id = FormatControlIdExpression(d), key = Key(d), w = OperandOf(d.ctrlWidth),
                    l = OperandOf(d.ctrlLinesCnt);
  const std::string one = "CreateEditText( dialog, " + id + ", GetStr(" + key + "), " + w + " )";
  const std::string many = "CreateEditTextBox( dialog, " + id + ", GetStr(" + key + "), " + w + ", " + l + " )";
  if (d.ctrlLinesCnt.IsEmpty() || d.ctrlLinesCnt.GetAt(0) != u'$') {
    Emit("    " + ((d.ctrlLinesCnt.IsEmpty() || d.ctrlLinesCnt.atoi() < 2) ? one : many));
    return;
  }
  if (fPython) {
    WriteLine(fFile.Get(), "    if (" + l + ") == 1:");
    WriteLine(fFile.Get(), "        ys." + one);
    WriteLine(fFile.Get(), "    else:");
    WriteLine(fFile.Get(), "        ys." + many);
    return;
  }
  WriteLine(fFile.Get(), "    IF (" + l + ") = 1 THEN BEGIN");
  WriteLine(fFile.Get(), "        " + one + ";");
  WriteLine(fFile.Get(), "    END ELSE");
  WriteLine(fFile.Get(), "        " + many + ";");
}

void CCreationExporter::VisitEditSearchBox(CControlData& d) {
  Emit("    CreateSearchEditBox( dialog, " + FormatControlIdExpression(d) + ", " + LiteralOf(d.value, fPython) + ", " +
       OperandOf(d.ctrlWidth) + " )");
}
void CCreationExporter::VisitEditPasswordBox(CControlData& d) {
  Emit("    CreateEditPassword( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + " )");
}
void CCreationExporter::VisitListBox(CControlData& d) {
  const std::string args = FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " + OperandOf(d.ctrlLinesCnt);
  if (d.multiSelect)
    Emit("    CreateListBoxN( dialog, " + args + ", " + Bool(true) + " )");
  else
    Emit("    CreateListBox( dialog, " + args + " )");
}
void CCreationExporter::VisitListBrowser(CControlData& d) {
  Emit("    CreateLB( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " +
       OperandOf(d.ctrlLinesCnt) + " )");
}
void CCreationExporter::VisitTextPopup(CControlData& d) {
  Emit("    CreatePullDownMenu( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + " )");
}
void CCreationExporter::VisitTextEnhancedPopup(CControlData& d) {
  Emit("    CreateEnhancedPullDownMenu( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " +
       Bool(true) + " )");
}
void CCreationExporter::VisitMarkerPopup(CControlData& d) {
  Emit("    CreateMarkerPopup( dialog, " + FormatControlIdExpression(d) + " )");
}
void CCreationExporter::VisitPatternPopup(CControlData& d) {
  Emit("    CreatePatternPopup( dialog, " + FormatControlIdExpression(d) + " )");
}
void CCreationExporter::VisitLWPopup(CControlData& d) {
  Emit("    CreateLineWeightPopup( dialog, " + FormatControlIdExpression(d) + " )");
}
void CCreationExporter::VisitLSPopup(CControlData& d) {
  Emit("    CreateLineStylePopup( dialog, " + FormatControlIdExpression(d) + " )");
}
void CCreationExporter::VisitLineAttrPopup(CControlData& d) {
  Emit("    CreateLineAttributePopup( dialog, " + FormatControlIdExpression(d) + " )");
}
void CCreationExporter::VisitColorPopup(CControlData& d) {
  Emit("    CreateColorPopup( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + " )");
}
void CCreationExporter::VisitImagePopup(CControlData& d) {
  if (Controls::PopupResourceTypeName(d.popupResourceType).EqualNoCase(TXString("LineType")))
    Emit("    CreateCustThumbPopup( dialog, " + FormatControlIdExpression(d) + ", 1)");
  else
    Emit("    CreateThumbnailPopup( dialog, " + FormatControlIdExpression(d) + ")");
}
void CCreationExporter::VisitSlider(CControlData& d) {
  Emit("    CreateControl( dialog, " + FormatControlIdExpression(d) + ", 3, '', " + OperandOf(d.value) + ")");
}
void CCreationExporter::VisitGradientSlider(CControlData& d) {
  Emit("    CreateControl( dialog, " + FormatControlIdExpression(d) + ", 11, '', 25)");
}
void CCreationExporter::VisitStaticTextGroup(CControlData& d) {
  Labelled("CreateGroupBox", d, ", " + Bool(d.hasFrame));
}
void CCreationExporter::VisitCheckGroup(CControlData& d) {
  Labelled("CreateCheckBoxGroupBox", d, ", " + Bool(d.hasFrame));
}
void CCreationExporter::VisitRadioGroup(CControlData& d) {
  Labelled("CreateRadioButtonGroupBox", d, ", " + Bool(d.hasFrame));
}
void CCreationExporter::VisitPullDownMenuGroup(CControlData& d) {
  Emit("    CreatePullDownMenuGroupBox( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " +
       Text(d) + ", " + Bool(d.hasFrame) + " )");
}
void CCreationExporter::VisitTabControl(CControlData& d) {
  Emit("    CreateTabControl( dialog, " + FormatControlIdExpression(d) + " )");
}
void CCreationExporter::VisitTabPane(CControlData& d) {
  Emit("    CreateGroupBox( dialog, " + FormatControlIdExpression(d) + ", " + Text(d, true) + ", " + Bool(true) + " )");
}
void CCreationExporter::VisitSwapControl(CControlData& d) {
  Emit("    CreateSwapControl( dialog, " + FormatControlIdExpression(d) + " )");
}
void CCreationExporter::VisitSwapPane(CControlData& d) { VisitTabPane(d); }
void CCreationExporter::VisitStandardIconControl(CControlData& d) {
  Emit("    CreateStandardIconControl( dialog, " + FormatControlIdExpression(d) + ", " + std::to_string(d.value.atoi()) +
       " )");
}
void CCreationExporter::VisitImagePanel(CControlData& d) {
  if (d.sizeToText)
    Emit("    CreateImageControl2( dialog, " + FormatControlIdExpression(d) + ", 0, 0, " + ValueLiteral(d) + ")");
  else
    Emit("    CreateImageControl( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlHeight) + ", " +
         OperandOf(d.ctrlWidth) + ", " + (fPython ? "None" : "NIL") + " )");  // Python's NIL, as with Bool
}
void CCreationExporter::VisitSymbolDisplayControl(CControlData& d) {
  Emit("    CreateSymbolDisplayControl( dialog, " + FormatControlIdExpression(d) + ", " +
       PlainLiteral(Str(CNameTools(d.value).GetVariableName()), fPython) + ", " + OperandOf(d.ctrlHeight) + ", " +
       OperandOf(d.ctrlWidth) + ", " + OperandOf(d.margin) + ", " + std::to_string(RenderCode(d.renderMode)) + ", " +
       std::to_string(ViewCode(d.viewMode)) + " )");
}
void CCreationExporter::VisitCustomControl(CControlData& d) {
  Emit("    CreateCustomControl( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " +
       OperandOf(d.ctrlHeight) + " )");
}
void CCreationExporter::VisitTreeControl(CControlData& d) {
  Emit("    CreateTreeControl( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " +
       OperandOf(d.ctrlHeight) + " )");
}
void CCreationExporter::VisitPushButtonIcon(CControlData& d) {
  Emit("    CreateImagePushButton( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " +
       ValueLiteral(d) + ")");
}
void CCreationExporter::VisitClassPopup(CControlData& d) {
  Emit("    CreateClassPullDownMenu( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + " )");
}
void CCreationExporter::VisitDesignLayerPopup(CControlData& d) {
  Emit("    CreateDesignLayerPullDownMenu( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) +
       " )");
}
void CCreationExporter::VisitSheetLayerPopup(CControlData& d) {
  Emit("    CreateSheetLayerPullDownMenu( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) +
       " )");
}
void CCreationExporter::VisitImageControlPath(CControlData& d) {
  if (d.sizeToText)
    Emit("    CreateImageControl2( dialog, " + FormatControlIdExpression(d) + ", 0, 0, " + ValueLiteral(d) + " )");
  else
    Emit("    CreateImageControl2( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + ", " +
         OperandOf(d.ctrlHeight) + ", " + ValueLiteral(d) + " )");
}
void CCreationExporter::VisitSearchablePopup(CControlData& d) {
  Emit("    CreatePullDownSearch( dialog, " + FormatControlIdExpression(d) + ", " + OperandOf(d.ctrlWidth) + " )");
}

// ---------------------------------------------------------------- relations

CObjectRelationsExporter::CObjectRelationsExporter(IStdFile* file, const ExportContext& context, bool python)
    : fPython(python), fFile(file), fContext(context) {}

std::string CObjectRelationsExporter::Condition(const TXString& condition, bool negated) const {
  const std::string c = OneLine(condition);
  if (fPython) return negated ? "if ((" + c + ") == False): " : "if (" + c + "): ";
  return negated ? "IF NOT (" + c + ") THEN " : "IF " + c + " THEN ";
}

std::string CObjectRelationsExporter::FormatRelationStatement(const std::string& condition, int32_t kind,
                                                              const std::string& first,
                                                              const CControlData& related) const {
  static const char* const words[] = {"FirstGroup", "Right", "Below"};
  std::string s = "    " + condition + (fPython ? "ys." : "") + "Set" + words[kind] + "Item( dialog, " + first + ", " +
                  ConstantOf(fContext, related);
  if (kind != 0) s += ", " + OperandOf(related.horzOffset) + ", " + OperandOf(related.vertOffset);
  return s + " )" + (fPython ? "" : ";");
}

std::string CObjectRelationsExporter::FormatPaneStatement(const std::string& condition, const char* word,
                                                          const std::string& control, const std::string& pane) const {
  return "    " + condition + (fPython ? "ys." : "") + "Create" + word + "Pane( dialog, " + control + ", " + pane + " )" +
         (fPython ? "" : ";");
}

void CObjectRelationsExporter::OnInnerRelation(CDBControl* parent, CDBControl* container, CDBControl* inner) {
  if (!container || !inner || !container->IsContainer()) return;
  fKind = 0;
  fParent = DataOf(parent);
  fAnchor = DataOf(container);
  fRelated = DataOf(inner);
  if (fAnchor && fRelated) container->GetDefinition()->Accept(*this);
}

void CObjectRelationsExporter::Side(int32_t kind, CDBControl* parent, CDBControl* control, CDBControl* other) {
  if (!control || !other || !DataOf(other) || DataOf(other)->isLeftCtrl || !DataOf(control)) return;
  fKind = kind;
  fParent = DataOf(parent);
  fAnchor = DataOf(control);
  fRelated = DataOf(other);
  control->GetDefinition()->Accept(*this);
}

void CObjectRelationsExporter::OnRightRelation(CDBControl* parent, CDBControl* control, CDBControl* right) {
  Side(1, parent, control, right);
}
void CObjectRelationsExporter::OnBelowRelation(CDBControl* parent, CDBControl* control, CDBControl* below) {
  Side(2, parent, control, below);
}

void CObjectRelationsExporter::WriteRelation() {
  CControlData& t = *fAnchor;
  CControlData& r = *fRelated;
  std::string condition, alternative;
  auto entry = fConditionals.find(t.id);
  if (!r.createCondition.IsEmpty()) {
    condition = Condition(r.createCondition, false);
    fConditionals.emplace(r.id, Conditional{t.constName, r.createCondition});
    entry = fConditionals.find(t.id);
  } else if (fKind != 0 && entry != fConditionals.end()) {
    condition = Condition(entry->second.condition, false);
    alternative = Condition(entry->second.condition, true);
  }
  std::string pendingNegation;
  if (!t.pendingCondition.IsEmpty()) {
    condition = Condition(t.pendingCondition, false);
    pendingNegation = Condition(t.pendingCondition, true);
  }
  const std::string anchor = ConstantOf(fContext, t);
  if (fKind == 0) {
    WriteLine(fFile.Get(), FormatRelationStatement(condition, 0, anchor, r));
    if (!condition.empty()) {
      r.pendingCondition = r.createCondition;
      r.pendingGroupName = TXString(IdentifierOf(t.constName));
    }
    return;
  }
  WriteLine(fFile.Get(), FormatRelationStatement(condition, fKind, anchor, r));
  if (!t.pendingCondition.IsEmpty()) {
    if (!t.pendingCondition.EqualNoCase(r.createCondition)) {
      WriteLine(fFile.Get(),
                FormatRelationStatement(pendingNegation, 0, PrefixOf(fContext) + Str(t.pendingGroupName), r));
      t.pendingCondition.Clear();
    } else {
      r.pendingCondition = t.pendingCondition;
      r.pendingGroupName = t.pendingGroupName;
    }
  } else if (r.createCondition.IsEmpty() && entry != fConditionals.end()) {
    WriteLine(fFile.Get(), FormatRelationStatement(alternative, fKind,
                                                   PrefixOf(fContext) + IdentifierOf(entry->second.anchorName), r));
  }
}

void CObjectRelationsExporter::WritePaneOfControl(const char* word) {
  if (fKind != 0) return WriteRelation();
  const std::string condition = fRelated->createCondition.IsEmpty() ? std::string() : Condition(fRelated->createCondition, false);
  WriteLine(fFile.Get(), FormatPaneStatement(condition, word, ConstantOf(fContext, *fAnchor), ConstantOf(fContext, *fRelated)));
}

void CObjectRelationsExporter::WritePaneRelation(const char* word) {
  if (fKind == 0) {
    WriteLine(fFile.Get(), FormatRelationStatement(std::string(), 0, ConstantOf(fContext, *fAnchor), *fRelated));
    return;
  }
  const std::string condition = fRelated->createCondition.IsEmpty() ? std::string() : Condition(fRelated->createCondition, false);
  const CControlData& owner = fParent ? *fParent : *fAnchor;
  WriteLine(fFile.Get(), FormatPaneStatement(condition, word, ConstantOf(fContext, owner), ConstantOf(fContext, *fRelated)));
}

// ---------------------------------------------------------------- constants

void CConstantExporter::OnElement(CDBControl* control) {
  const CControlData* d = DataOf(control);
  if (!d) return;
  // The constant as every statement names it, padded as its name alone would be.
  const std::string c = ConstantOf(fContext, *d);
  const std::string padded = Str(PadToLength(TXString(c), PrefixOf(fContext).size() + size_t(fWidth)));
  std::string line = fPython ? padded + " = " + std::to_string(d->id) : "    " + padded + " = " + std::to_string(d->id) + ";";
  if (d->isLeftCtrl) {
    line += fPython ? "\t# This is left control" : "\t{This is left control}";
    const bool indexed = fContext.layout.exportIndexedResource;
    if (fPython)
      fLeftHelp = TXString(indexed ? "ys.SetHelpText(dialog, 12605, GetHelpStr(" + c + "));"
                                   : "ys.SetHelpText(dialog, 12605, GetStr(" + c + "));");
    else
      fLeftHelp = TXString(indexed ? "SetHelpText(dialog, 12605, GetHelpStr(" + c + "));"
                                   : "SetHelpText(dialog, 12605, GetStr('" + c + "_help'));");
  }
  WriteLine(fFile.Get(), line);
}

// ---------------------------------------------------------------- width groups

void CControlWidthGroupsExporter::SetDeclareMode() {
  fGroups.clear();
  fDeclare = true;
  fCompute = false;
}
void CControlWidthGroupsExporter::SetComputeMode() {
  fGroups.clear();
  fCompute = true;
  fDeclare = false;
}

void CControlWidthGroupsExporter::OnElement(CDBControl* control) {
  const CControlData* d = DataOf(control);
  if (!d || !CNameTools(d->ctrlWidth).IsWidthGroup()) return;
  if (fDeclare)
    DeclareWidthGroup(*d);
  else if (fCompute)
    AddWidthSource(*d);
}

void CControlWidthGroupsExporter::DeclareWidthGroup(const CControlData& d) {
  const TXString variable(OperandOf(d.ctrlWidth));
  if (fGroups.count(variable)) return;
  // Python names need no declaration.
  if (!fPython) WriteLine(fFile.Get(), "    " + Str(variable) + "    : INTEGER;");
  fGroups[variable];
}

void CControlWidthGroupsExporter::AddWidthSource(const CControlData& d) {
  const std::string key = ConstantOf(fContext, d);
  std::string source;
  if (!fContext.layout.resourceRoot.IsEmpty() && !fContext.layout.exportIndexedResource)
    source = "GetStr('" + key + "')";
  else if (fContext.useStringResources)
    source = "GetStr(" + key + ")";
  else
    source = LiteralOf(d.label, fPython);
  fGroups[TXString(OperandOf(d.ctrlWidth))].push_back(source);
}

void CControlWidthGroupsExporter::WriteWidthAssignments() {
  if (!fCompute) return;
  bool wrote = false;
  for (const auto& [variable, sources] : fGroups) {
    const std::string v = Str(variable);
    for (size_t i = 0; i < sources.size(); ++i) {
      const std::string& s = sources[i];
      if (fPython)
        WriteLine(fFile.Get(), i == 0 ? "    " + v + " = ys.GetDlgCtrlWidthStdCh( " + s + " )"
                                      : "    " + v + " = max( " + v + ", ys.GetDlgCtrlWidthStdCh( " + s + " ) )");
      else
        WriteLine(fFile.Get(), i == 0 ? "    " + v + " := GetDlgCtrlWidthStdCh( " + s + " );"
                                      : "    IF " + v + " < GetDlgCtrlWidthStdCh( " + s + " ) THEN " + v +
                                            " := GetDlgCtrlWidthStdCh( " + s + " );");
      wrote = true;
    }
  }
  if (wrote) WriteLine(fFile.Get(), "");
}

// ---------------------------------------------------------------- alignments

void CAlignmentsExporter::OnElement(CDBControl* control) {
  const CControlData* d = DataOf(control);
  if (!d || d->isLeftCtrl) return;
  for (const Controls::SAlignment& a : d->alignments)
    fEntries.push_back(AlignmentExportEntry{a.group, a.edge, a.mode, ConstantOf(fContext, *d)});
}

void CAlignmentsExporter::WriteAlignments(IStdFile* file) {
  auto key = [](const AlignmentExportEntry& e) { return std::atoi(Str(e.group).c_str()); };
  for (size_t i = 0; i + 1 < fEntries.size(); ++i)
    for (size_t j = i + 1; j < fEntries.size(); ++j)
      if (key(fEntries[j]) < key(fEntries[i])) std::swap(fEntries[i], fEntries[j]);
  TXString previous("0");
  for (size_t k = 0; k < fEntries.size(); ++k) {
    const AlignmentExportEntry& e = fEntries[k];
    if (!e.group.EqualNoCase(previous)) {
      previous = e.group;
      if (k != 0) WriteLine(file, "");
    }
    const char* edge = e.edge == 1 ? "kBottom" : e.edge == 2 ? "kLeft" : e.edge == 3 ? "kColumn" : "kRight";
    const char* mode = e.mode == 1 ? "kShift" : "kResize";
    WriteLine(file, std::string(fPython ? "    ys." : "    ") + "AlignItemEdge( dialog, " + e.control + ", " + edge +
                        ", " + OperandOf(e.group) + ", " + mode + " );");
  }
}

// ---------------------------------------------------------------- bindings

void CYSBindingsExporter::OnElement(CDBControl* control) {
  const CControlData* d = DataOf(control);
  if (!d || d->isLeftCtrl) return;
  const int32_t v[4] = {d->bindLeft, d->bindRight, d->bindTop, d->bindBottom};
  auto word = [this](bool b) { return std::string(fPython ? (b ? "True" : "False") : (b ? "TRUE" : "FALSE")); };
  auto line = [&](const char* call, int32_t low) {
    std::string s = std::string(fPython ? "    ys." : "    ") + call + ConstantOf(fContext, *d);
    for (int32_t x : v) s += ", " + word(x >= low && x <= 2);
    return s + " )" + (fPython ? "" : ";");
  };
  bool any = false, proportional = false;
  for (int32_t x : v) {
    any = any || x == 1 || x == 2;
    proportional = proportional || x == 2;
  }
  if (any) WriteLine(fFile.Get(), line("SetEdgeBinding        ( dialog, ", 1));
  if (proportional) WriteLine(fFile.Get(), line("SetProportionalBinding( dialog, ", 2));
}

// ---------------------------------------------------------------- set-up handler

void CYSHandlerExporter::OnBegin() {
  if (fPass == 1) WriteLine(fFile.Get(), "      SetupDialogC: BEGIN");
}
void CYSHandlerExporter::OnEnd() {
  if (fPass == 1) WriteLine(fFile.Get(), "      END;");
  fPass = 0;
}
void CYSHandlerExporter::OnElement(CDBControl* control) {
  if (control && control->GetDefinition()) control->GetDefinition()->Accept(*this);
}

std::string CYSHandlerExporter::Item(const CControlData& d) const {
  return d.isLeftCtrl ? std::to_string(kLeftControlItem) : ConstantOf(fContext, d);
}

bool CYSHandlerExporter::Common(const CControlData& d) {
  if (fPass != 1) return false;
  if (!d.enabled) WriteLine(fFile.Get(), "            EnableItem( dialog, " + Item(d) + ", FALSE );");
  if (!d.visible) WriteLine(fFile.Get(), "            ShowItem( dialog, " + Item(d) + ", FALSE );");
  return true;
}

void CYSHandlerExporter::Boolean(const CControlData& d) {
  if (!Common(d)) return;
  WriteLine(fFile.Get(),
            "            SetBooleanItem( dialog, " + Item(d) + ", " + (d.bValue ? "TRUE" : "FALSE") + " );");
}

void CYSHandlerExporter::Choices(const CControlData& d) {
  if (!Common(d)) return;
  const std::vector<TXString> items = UI::ParseListPresentation(d.value);
  for (size_t i = 0; i < items.size(); ++i)
    WriteLine(fFile.Get(), "            AddChoice( dialog, " + Item(d) + ", " + LiteralOf(items[i], false) + ", " +
                               std::to_string(i) + " );");
}

void CYSHandlerExporter::VisitListBrowser(CControlData& d) {
  if (!Common(d)) return;
  bool a = false, b = false;
  std::vector<UI::PresentationColumn> columns;
  UI::ParseListBrowserPresentation(d.value, a, b, columns);
  const std::string item = Item(d);
  for (size_t i = 0; i < columns.size(); ++i)
    WriteLine(fFile.Get(), "            tmp := InsertLBColumn( dialog, " + item + ", " + std::to_string(i) + ", " +
                               LiteralOf(columns[i].name, false) + ", " + std::to_string(columns[i].width) + " );");
  for (size_t i = 0; i < columns.size(); ++i) {
    const auto& items = columns[i].items;
    for (size_t j = 0; j < items.size(); ++j) {
      if (i == 0)
        WriteLine(fFile.Get(), "            tmp := InsertLBItem( dialog, " + item + ", 0, " +
                                   LiteralOf(items[items.size() - 1 - j].text, false) + " );");
      else
        WriteLine(fFile.Get(), "            boo := SetLBItemInfo( dialog, " + item + ", " + std::to_string(j) + ", " +
                                   std::to_string(i) + ", " + LiteralOf(items[j].text, false) + ", 0 );");
    }
  }
}

void CYSHandlerExporter::VisitSwapControl(CControlData& d) {
  if (!Common(d)) return;
  const int32_t pane = d.value.IsEmpty() ? 1 : d.value.atoi() + 1;
  WriteLine(fFile.Get(), "            DisplayTabPane( dialog, " + Item(d) + ", " + std::to_string(pane) + " );");
}

}  // namespace DialogBuilder::Library::YSExporter
