#include "ParametricParamProvider.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDRecordFormatObj;

namespace {
constexpr int16_t kParametricType = 86;
}

RJParametricParamProvider::RJParametricParamProvider(KDObjectHandle object) {
  if (object) fParametric = std::make_unique<YDParametricObj>(object);
}

RJParametricParamProvider::RJParametricParamProvider(const TXString& formatName)
    : fFormat(std::make_unique<YDRecordFormatObj>(formatName, 1)) {}

RJParametricParamProvider::RJParametricParamProvider(KDObjectHandle object, const TXString& formatName) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (object && gSDK->GetObjectType(object) == kParametricType &&
      YDFC::YDObjects::GetParametricRecord(object, record, format) && record)
    fParametric = std::make_unique<YDParametricObj>(object);
  else
    fFormat = std::make_unique<YDRecordFormatObj>(formatName, 1);
}

bool RJParametricParamProvider::GetBool(const TXString& name) {
  if (fFormat) return fFormat->GetFieldBool(name);
  return fParametric ? fParametric->GetParamBool(name) : false;
}

double RJParametricParamProvider::GetReal(const TXString& name) {
  if (fFormat) return fFormat->GetFieldReal(name);
  return fParametric ? fParametric->GetParamReal(name) : 0.0;
}

int32_t RJParametricParamProvider::GetLong(const TXString& name) {
  if (fFormat) return fFormat->GetFieldLong(name);
  return fParametric ? fParametric->GetParamLong(name) : 0;
}

TXString RJParametricParamProvider::GetText(const TXString& name) {
  if (fFormat) return fFormat->GetFieldTextValue(name);
  return fParametric ? fParametric->GetParamTextValue(name) : TXString();
}

int64_t RJParametricParamProvider::GetCount() {
  if (fFormat) return fFormat->GetFieldCount();
  return fParametric ? int64_t(fParametric->GetParamCount()) : 0;
}

void RJParametricParamProvider::SetBool(const TXString& name, bool value) {
  if (fFormat)
    fFormat->SetFieldBool(name, value);
  else if (fParametric)
    fParametric->SetParamBool(name, value);
}

void RJParametricParamProvider::SetReal(const TXString& name, double value) {
  if (fFormat)
    fFormat->SetFieldReal(name, value);
  else if (fParametric)
    fParametric->SetParamReal(name, value);
}

void RJParametricParamProvider::SetLong(const TXString& name, int32_t value) {
  if (fFormat)
    fFormat->SetFieldLong(name, value);
  else if (fParametric)
    fParametric->SetParamLong(name, value);
}

void RJParametricParamProvider::SetText(const TXString& name, const TXString& value) {
  if (fFormat)
    fFormat->SetFieldTextValue(name, value);
  else if (fParametric)
    fParametric->SetParamTextValue(name, value);
}

}  // namespace Shelving
