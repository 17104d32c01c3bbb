#include "data/Warnings.h"

#include "data/ShapePaneWidgets.h"

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Data {

namespace {
using YDFC::YDObjects::YDParametricObj;
constexpr const char* kWarnings = "__Warnings";
constexpr int32_t kLastKind = 14;
}  // namespace

bool HasObjectWarnings(KDObjectHandle object) {
  if (!YDParametricObj::IsParametricObject(object)) return false;
  return !YDParametricObj(object).GetParamTextValue(kWarnings).IsEmpty();
}

void SelectIfWarnings(KDObjectHandle object) {
  if (HasObjectWarnings(object)) JD_SetObjectSelected(gHostCallBack, object, true);
}

void ClearObjectWarnings(KDObjectHandle object) {
  if (YDParametricObj::IsParametricObject(object)) YDParametricObj(object).SetParamTextValue(kWarnings, TXString());
}

void SetObjectWarnings(KDObjectHandle object, const std::vector<int32_t>& kinds) {
  if (kinds.empty() || !YDParametricObj::IsParametricObject(object)) return;
  TXString text;
  for (int32_t kind : kinds) {
    text << int(kind);
    text += ";";
  }
  YDParametricObj(object).SetParamTextValue(kWarnings, text);
}

const char* const kWarningsParameter = kWarnings;

void GetObjectWarnings(KDObjectHandle object, std::vector<int32_t>& kinds) {
  kinds.clear();
  if (!YDParametricObj::IsParametricObject(object)) return;
  ParseObjectWarnings(YDParametricObj(object).GetParamTextValue(kWarnings), kinds);
}

void ParseObjectWarnings(const TXString& text, std::vector<int32_t>& kinds) {
  kinds.clear();
  // Every ";" closes a token, an empty one too; a non-empty rest is a last
  // token.
  size_t start = 0;
  for (size_t i = 0; i <= text.GetLength(); ++i) {
    bool end = i == text.GetLength();
    if (!end && text.GetAt(i) != u';') continue;
    if (end && i == start) break;
    int32_t kind = text.Mid(start, i - start).atoi();
    if (kind >= 0 && kind <= kLastKind) kinds.push_back(kind);
    start = i + 1;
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
  const char* key = kind >= 1 && kind <= kLastKind ? kKeys[kind - 1] : "EWarning::All Other Generics";
  return TXModuleStringResource("Irrigation", key, 2);
}

}  // namespace Irrigation::Data
