/*
 * Keeps an object's warnings as a list of numbers in a single text parameter, reads them back and
 * supplies their texts. Writing puts a ";" after each number; reading splits at ";" and drops
 * numbers out of range. The functions that take an object first check that it is parametric, and
 * otherwise change nothing or report no warnings.
 */
#include "data/Warnings.h"

#include "ISDK.h"

#include "data/ShapePaneWidgets.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Data {

namespace {
using YDFC::YDObjects::YDParametricObj;
constexpr const char* kWarnings = "__Warnings";
// Limits both the parser and the index into kKeys. A new kind needs this raised and its key added
// at the end of that table.
constexpr int32_t kLastKind = 14;
}  // namespace

// Tests only that the text is not empty. A text of "99;" counts as a warning here, although
// GetObjectWarnings drops the 99.
bool HasObjectWarnings(KDObjectHandle object) {
  if (!YDParametricObj::IsParametricObject(object)) return false;
  return !YDParametricObj(object).GetParamTextValue(kWarnings).IsEmpty();
}

void SelectIfWarnings(KDObjectHandle object) {
  if (HasObjectWarnings(object) && gSDK) gSDK->SetObjectSelected(object, true);
}

void ClearObjectWarnings(KDObjectHandle object) {
  if (YDParametricObj::IsParametricObject(object)) YDParametricObj(object).SetParamTextValue(kWarnings, TXString());
}

void SetObjectWarnings(KDObjectHandle object, const std::vector<int32_t>& kinds) {
  // An empty list writes nothing and leaves earlier warnings in place; removing them is the job of
  // ClearObjectWarnings.
  if (kinds.empty() || !YDParametricObj::IsParametricObject(object)) return;
  TXString text;
  for (int32_t kind : kinds) {
    text << int(kind);
    text += ";";
  }
  YDParametricObj(object).SetParamTextValue(kWarnings, text);
}

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to its source file.
const char* const kWarningsParameter = kWarnings;

void GetObjectWarnings(KDObjectHandle object, std::vector<int32_t>& kinds) {
  kinds.clear();
  if (!YDParametricObj::IsParametricObject(object)) return;
  ParseObjectWarnings(YDParametricObj(object).GetParamTextValue(kWarnings), kinds);
}

void ParseObjectWarnings(const TXString& text, std::vector<int32_t>& kinds) {
  kinds.clear();
  TXStringArray tokens;
  text.Split(tokens, TXString(";"));
  for (const TXString& token : tokens) {
    const int32_t kind = token.atoi();
    if (kind >= 0 && kind <= kLastKind) kinds.push_back(kind);
  }
}

TXString CShapePaneWidgetWarning::GetWarningText(int32_t kind) {
  static const char* const kKeys[] = {"EWarning::UnexpectedObjectOnTheMainLoop",
                                      "EWarning::UnexpectedObjectOnTheLateralLoop",
                                      "EWarning::ObjectNotConnectedToNetwork",
                                      "EWarning::Designed_ExcessVelocity",
                                      "EWarning::Designed_ExceedMaxPressure",
                                      "EWarning::Designed_ExceedMinPressure",
                                      "EWarning::Designed_ExceedMaxFlow",
                                      "EWarning::Designed_ExceedMinFlow",
                                      "EWarning::Calculated_ExcessVelocity",
                                      "EWarning::Calculated_ExceedMaxPressure",
                                      "EWarning::Calculated_ExceedMinPressure",
                                      "EWarning::Calculated_ExceedMaxFlow",
                                      "EWarning::Calculated_ExceedMinFlow",
                                      "EWarning::Calculated_ExceedMaxPipeLength"};
  // The table starts at kind 1, so kind 4 takes kKeys[3], the designed excess velocity. Kind 0
  // passes the parser's range check and gets the generic text here, as does any number outside 1
  // to 14.
  const char* key = kind >= 1 && kind <= kLastKind ? kKeys[kind - 1] : "EWarning::All Other Generics";
  return TXModuleStringResource("Irrigation", key, 2);
}

}  // namespace Irrigation::Data
