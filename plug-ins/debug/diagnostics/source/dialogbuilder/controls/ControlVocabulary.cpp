/*
 * Builds the tables that describe the control and link objects, and turns choice texts into
 * numeric codes and back. The tables are made on first use in function statics and then stay, so
 * the pointers handed out remain valid. The parameter and choice tables end in an empty row,
 * because callers get a bare pointer without a length. Unknown text parses to code 0, and a code
 * out of range gives the first name of its table. The escaping pair protects delimiters in packed
 * list texts and depends on the order of its replacements.
 */
#include "dialogbuilder/controls/ControlVocabulary.h"

#include <vector>

namespace DialogBuilder::Controls {

using YDFC::ExtensionSupport::SChoiceDefinition;
using YDFC::ExtensionSupport::SParamDefinition;
using YDFC::ExtensionSupport::SParametricDefinition;

namespace {

// Values for the style column of a parameter row. A kFieldPopUp row also carries the number of the
// choice list it draws on.
constexpr int32_t kFieldLongInt = 1, kFieldBoolean = 2, kFieldReal = 3, kFieldText = 4, kFieldCoordDisp = 7,
                  kFieldPopUp = 8, kFieldCoordLocX = 10, kFieldCoordLocY = 11;
constexpr int16_t kParamStrings = 13001, kChoiceStrings = 13002, kLinkParamStrings = 13151;

// Builds one control parameter row. The single value text fills both value columns, and list stays
// 0 for a parameter without choices.
SParamDefinition P(const char* name, int16_t index, const char* value, int32_t style, int16_t list = 0) {
  return SParamDefinition{TXString(name), kParamStrings, index, TXString(value), TXString(value), style, list};
}

const std::vector<SParamDefinition>& Params() {
  // A row's position is the index other code uses: "__UUID" stands at 0 and "type" at 2, as
  // kParamUUID and kParamType expect, so a row inserted before them would redirect those lookups.
  // The number given to P is a string number and is independent of the position: staticStyleType
  // is the ninth row but has string 49.
  static const std::vector<SParamDefinition> params = {
      P("__UUID", 1, "", kFieldText),
      P("__locked", 2, "false", kFieldBoolean),
      P("type", 3, "kStaticText", kFieldPopUp, 128),
      P("id", 4, "0", kFieldLongInt),
      P("constName", 5, "Unnamed", kFieldText),
      P("label", 6, "None", kFieldText),
      P("value", 7, "", kFieldText),
      P("bValue", 8, "false", kFieldBoolean),
      P("staticStyleType", 49, "0", kFieldPopUp, 135),
      P("staticTextStyle", 52, "kRegStyle", kFieldPopUp, 136),
      P("staticTextColor", 53, "0:0:0", kFieldText),
      P("helpText", 9, "Help text.", kFieldText),
      P("horzOffset", 10, "0", kFieldText),
      P("vertOffset", 11, "0", kFieldText),
      P("alignGroup", 12, "0", kFieldText),
      P("alignEdge", 13, "kRight", kFieldPopUp, 129),
      P("alignMode", 14, "kResize", kFieldPopUp, 130),
      P("visible", 15, "true", kFieldBoolean),
      P("enabled", 16, "true", kFieldBoolean),
      P("bindLeft", 17, "kNone", kFieldPopUp, 131),
      P("bindRight", 18, "kNone", kFieldPopUp, 131),
      P("bindTop", 19, "kNone", kFieldPopUp, 131),
      P("bindBottom", 20, "kNone", kFieldPopUp, 131),
      P("sizeToText", 21, "true", kFieldBoolean),
      P("ctrlWidth", 22, "16", kFieldText),
      P("ctrlHeight", 23, "16", kFieldText),
      P("ctrlLinesCnt", 24, "1", kFieldText),
      P("realEditType", 25, "", kFieldPopUp, 132),
      P("imagePICT", 47, "false", kFieldBoolean),
      P("multiSelect", 26, "false", kFieldBoolean),
      P("margin", 27, "1", kFieldText),
      P("renderMode", 28, "Wireframe", kFieldPopUp, 133),
      P("viewMode", 29, "Top/Plan", kFieldPopUp, 134),
      P("hasFrame", 30, "TRUE", kFieldBoolean),
      P("isLeftCtrl", 31, "FALSE", kFieldBoolean),
      P("createCondition", 48, "", kFieldText),
      P("ControlPoint00X", 32, "0", kFieldCoordLocX),
      P("ControlPoint00Y", 33, "0", kFieldCoordLocY),
      P("ControlPoint01X", 34, "0", kFieldCoordLocX),
      P("ControlPoint01Y", 35, "0", kFieldCoordLocY),
      P("ControlPoint02X", 36, "0", kFieldCoordLocX),
      P("ControlPoint02Y", 37, "0", kFieldCoordLocY),
      P("__RightUUID", 38, "", kFieldText),
      P("__BottomUUID", 39, "", kFieldText),
      P("__savedHandleRightX", 40, "0", kFieldCoordDisp),
      P("__savedHandleRightY", 41, "0", kFieldCoordDisp),
      P("__savedHandleBottomX", 42, "0", kFieldCoordDisp),
      P("__savedHandleBottomY", 43, "0", kFieldCoordDisp),
      P("__arrAlignments", 44, "", kFieldText),
      P("__fVisControlWidth", 45, "0", kFieldReal),
      P("__fVisControlHeight", 46, "0", kFieldReal),
      P("popupResourceType", 54, "Generic", kFieldPopUp, 137),
      P("altLabel", 55, "", kFieldText),
      P("altHelpText", 56, "", kFieldText),
      SParamDefinition{TXString(), 0, 0, TXString(), TXString(), 0, 0},
  };
  return params;
}

// ControlKinds hands this array out as it is, and Choices pairs each entry with the string number
// at the same position in kKindStrings.
const char* const kKinds[] = {
    "kSeparator", "kStaticText", "kCenteredStaticText", "kRightStaticText", "kStyledStaticText", "kPushButton",
    "kPushButtonIcon", "kCheckBox", "kThreeStateCheckBox", "kRadioButton", "kColorButton", "kEditIntegerBox",
    "kEditRealBox", "kEditTextBox", "kEditSearchBox", "kEditPasswordBox", "kListBox", "kListBrowser",
    "kTextPopup", "kTextEnhancedPopup", "kMarkerPopup", "kPatternPopup", "kLWPopup", "kLSPopup",
    "kLineAttrPopup", "kColorPopup", "kImagePopup", "kClassPopup", "kDesignLayerPopup", "kSheetLayerPopup",
    "kSearchablePopup", "kSlider", "kGradientSlider", "kStaticTextGroup", "kCheckGroup", "kRadioGroup",
    "kPullDownMenuGroup", "kTabControl", "kTabPane", "kSwapControl", "kSwapPane", "kStandardIconControl",
    "kImagePanel", "kImageControlPath", "kSymbolDisplayControl", "kCustomControl", "kTreeControl"};
// Runs parallel to kKinds, and the numbers do not simply count up: position 3, kRightStaticText,
// has string 44, and position 14, kEditSearchBox, has 180. A kind inserted in the middle needs its
// number at the same place here, or the kinds after it get a neighbour's string.
const int16_t kKindStrings[] = {1,  2,  3,  44, 43, 4,  5,  6,  7,  8,  9,  10, 11, 12, 180, 181,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 182, 27,
                                28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
// Choices and ControlKinds use 47 as a plain number, so a change of length has to be made there as
// well. The check covers the lengths, not whether the pairs belong together.
static_assert(sizeof(kKinds) / sizeof(kKinds[0]) == 47 && sizeof(kKindStrings) / sizeof(kKindStrings[0]) == 47);

// In the name tables used by ParseIn and NameIn, a name's position is its code, so reordering a
// table changes what the codes mean. The first name doubles as the fallback.
const char* const kAlignEdges[] = {"kRight", "kBottom", "kLeft", "kColumn"};
const char* const kAlignModes[] = {"kResize", "kShift"};
const char* const kBindModes[] = {"kNone", "kFixed", "kProp"};
const char* const kEditRealTypes[] = {"kEditRealType_RealNumber", "kEditRealType_Angle", "kEditRealType_Dimension",
                                      "kEditRealType_CoordX", "kEditRealType_CoordY"};
const char* const kRenderModes[] = {"kWireframe",     "kUnshadPolygon",     "kShadPolygon",     "kShadPolyNoLines",
                                    "kFinalShadPolygon", "kHiddenLine",     "kDashedHiddenLine", "kOpenGL",
                                    "kFastRWorks",    "kFastRWorksShadows", "kFinalQualRWorks", "kCustomRWorks",
                                    "kArtisticRWorks", "kSketch"};
const char* const kViewModes[] = {"kTopPlan",   "kFront",      "kBack",         "kLeft",         "kRight",
                                  "kTop",       "kBottom",     "kRightIsom",    "kLeftIsom",     "kRightRIsom",
                                  "kLeftRIsom", "kBotRightIsom", "kBotLeftIsom", "kBotRightRIsom", "kBotLeftRIsom"};
// Used for choice list 136 alone; the record keeps this style as text, so there is no code for it.
const char* const kTextStyles[] = {"kRegStyle", "kBoldStyle", "kItalicStyle", "kBoldItaStyle", "kUnderlinedStyle"};
const char* const kResourceTypes[] = {"Generic", "LineType"};

// Finds the code of a name. N is deduced from the array, so a table that grows needs no change
// here.
template <size_t N>
int32_t ParseIn(const char* const (&names)[N], const TXString& text) {
  for (size_t i = 0; i < N; ++i)
    if (text == names[i]) return int32_t(i);
  // Text that names nothing becomes 0. The default "Wireframe" of renderMode is not in
  // kRenderModes and so reads as 0, the code of kWireframe.
  return 0;
}
// A code outside the table, negative or too large, gives the first name: for kBindModes, 2 gives
// "kProp", while 3 and -1 give "kNone".
template <size_t N>
TXString NameIn(const char* const (&names)[N], int32_t code) {
  return TXString(code >= 0 && size_t(code) < N ? names[code] : names[0]);
}

const std::vector<SChoiceDefinition>& Choices() {
  // The lambda runs once, on the first call, and its result is kept for all later ones.
  static const std::vector<SChoiceDefinition> choices = [] {
    std::vector<SChoiceDefinition> c;
    auto add = [&c](int16_t list, const char* name, int16_t index) {
      c.push_back(SChoiceDefinition{list, TXString(name), kChoiceStrings, index});
    };
    for (size_t i = 0; i < 47; ++i) add(128, kKinds[i], kKindStrings[i]);
    // The list offers the capital K; the parsers ignore case, so it reads as code 0.
    const char* edges[] = {"KRight", "kBottom", "kLeft", "kColumn"};
    // Each list from here on has its own run of string numbers, starting at 50, 60, 70, 80, 90,
    // 110, 130, 170 and 175. A list that grows must not run into the numbers of the next.
    for (int16_t i = 0; i < 4; ++i) add(129, edges[i], int16_t(50 + i));
    for (int16_t i = 0; i < 2; ++i) add(130, kAlignModes[i], int16_t(60 + i));
    for (int16_t i = 0; i < 3; ++i) add(131, kBindModes[i], int16_t(70 + i));
    for (int16_t i = 0; i < 5; ++i) add(132, kEditRealTypes[i], int16_t(80 + i));
    for (int16_t i = 0; i < 14; ++i) add(133, kRenderModes[i], int16_t(90 + i));
    for (int16_t i = 0; i < 15; ++i) add(134, kViewModes[i], int16_t(110 + i));
    static std::vector<std::string> styles;
    if (styles.empty()) {
      // The values are 0 to 3, 100 to 116 and 200 to 216, which makes 4 + 17 + 17 = 38 entries.
      // Their strings run from 130 to 167, just short of 170, where list 136 begins.
      for (int v : {0, 1, 2, 3}) styles.push_back(std::to_string(v));
      for (int v = 100; v <= 116; ++v) styles.push_back(std::to_string(v));
      for (int v = 200; v <= 216; ++v) styles.push_back(std::to_string(v));
    }
    // The text is the value and the position only picks the string: the fifth entry is "100" with
    // string 134.
    for (size_t i = 0; i < styles.size(); ++i) add(135, styles[i].c_str(), int16_t(130 + i));
    for (int16_t i = 0; i < 5; ++i) add(136, kTextStyles[i], int16_t(170 + i));
    for (int16_t i = 0; i < 2; ++i) add(137, kResourceTypes[i], int16_t(175 + i));
    c.push_back(SChoiceDefinition{0, TXString(), 0, 0});
    return c;
  }();
  return choices;
}

// The row order has to match kLinkParentObj, kLinkRelatedObj and kLinkParentMode, by which links
// are written and read.
const std::vector<SParamDefinition>& LinkParams() {
  static const std::vector<SParamDefinition> params = {
      {TXString("ParentObj"), kLinkParamStrings, 1, TXString(), TXString(), kFieldText, 0},
      {TXString("RelatedObj"), kLinkParamStrings, 2, TXString(), TXString(), kFieldText, 0},
      {TXString("ParentMode"), kLinkParamStrings, 3, TXString("0"), TXString("0"), kFieldLongInt, 0},
      {TXString(), 0, 0, TXString(), TXString(), 0, 0},
  };
  return params;
}

}  // namespace

const SParametricDefinition& ControlObjectDefinition() {
  static const SParametricDefinition d{13000, 1, 0, true, true, false, false, false, false};
  return d;
}
// Points into a static vector that does not change once built; callers may keep the pointer but
// must not free it.
const SParamDefinition* ControlObjectParams() { return Params().data(); }
const SChoiceDefinition* ControlObjectChoices() { return Choices().data(); }
const SParametricDefinition& LinkObjectDefinition() {
  static const SParametricDefinition d{13150, 1, 10, false, false, false, false, false, false};
  return d;
}
const SParamDefinition* LinkObjectParams() { return LinkParams().data(); }

// The array has no end mark, so count is the only bound a caller has.
const char* const* ControlKinds(size_t& count) {
  count = 47;
  return kKinds;
}

int32_t ParseBindMode(const TXString& text) { return ParseIn(kBindModes, text); }
TXString BindModeName(int32_t code) { return NameIn(kBindModes, code); }
// The codes are written out here, so they must stay equal to the positions in kAlignEdges, which
// AlignEdgeName uses: "kLeft" gives 2, and 2 gives "kLeft" again.
int32_t ParseAlignEdge(const TXString& text) {
  if (text == "kLeft") return 2;
  if (text == "kBottom") return 1;
  if (text == "kRight") return 0;
  if (text == "kColumn") return 3;
  return 0;
}
TXString AlignEdgeName(int32_t code) { return NameIn(kAlignEdges, code); }
// Only "kShift" gives 1; other text, empty text included, counts as kResize.
int32_t ParseAlignMode(const TXString& text) { return text != "kResize" && text == "kShift" ? 1 : 0; }
TXString AlignModeName(int32_t code) { return NameIn(kAlignModes, code); }
int32_t ParseEditRealType(const TXString& text) { return ParseIn(kEditRealTypes, text); }
TXString EditRealTypeName(int32_t code) { return NameIn(kEditRealTypes, code); }
int32_t ParseRenderMode(const TXString& text) { return ParseIn(kRenderModes, text); }
TXString RenderModeName(int32_t code) { return NameIn(kRenderModes, code); }
int32_t ParseViewMode(const TXString& text) { return ParseIn(kViewModes, text); }
TXString ViewModeName(int32_t code) { return NameIn(kViewModes, code); }
// A round trip through the code replaces an unknown text with "Generic".
int32_t ParsePopupResourceType(const TXString& text) { return text == "LineType" ? 1 : 0; }
TXString PopupResourceTypeName(int32_t code) { return NameIn(kResourceTypes, code); }

namespace {
// Exact, case-sensitive replacement of every occurrence.
void ReplaceExact(TXString& text, const char* find, const char* with) { text.Replace(TXString(find), TXString(with), false); }
}  // namespace

TXString EscapeListText(const TXString& text) {
  TXString out = text;
  // The ampersand comes first because every code begins with one. "a_b&c" becomes "a_b&AMPc" and
  // then "a&UNDb&AMPc"; with the underscore first, the ampersand of its code would be escaped
  // again.
  static const char* const pairs[][2] = {{"&", "&AMP"},  {"_", "&UND"}, {":", "&DDT"}, {";", "&DCM"},
                                          {"(", "&OSB"},  {")", "&CSB"}, {"[", "&OAB"}, {"]", "&CAB"},
                                          {".", "&DOT"},  {",", "&CMA"}, {"|", "&UPL"}};
  for (const auto& p : pairs) ReplaceExact(out, p[0], p[1]);
  return out;
}

TXString UnescapeListText(const TXString& text) {
  TXString out = text;
  // The ampersand comes last, the reverse of escaping. The plain text "&UPL" is packed as
  // "&AMPUPL"; undoing &AMP first would yield "&UPL" and then "|" instead of the original.
  static const char* const pairs[][2] = {{"&UPL", "|"}, {"&UND", "_"}, {"&DDT", ":"}, {"&DCM", ";"},
                                          {"&OSB", "("}, {"&CSB", ")"}, {"&OAB", "["}, {"&CAB", "]"},
                                          {"&DOT", "."}, {"&CMA", ","}, {"&AMP", "&"}};
  for (const auto& p : pairs) ReplaceExact(out, p[0], p[1]);
  return out;
}

}  // namespace DialogBuilder::Controls
