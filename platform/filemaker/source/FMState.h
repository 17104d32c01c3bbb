// The wrapper library's process-wide state, shared by the FM_* calls and the
// driver side.
#pragma once

#include <string>
#include <vector>

#include "FMHost.h"

struct sqlite3;

namespace fmhost::detail {

struct State {
  sqlite3* db = nullptr;
  std::vector<RegisteredFunction> functions;
  std::vector<std::string> registrationLog;
  std::vector<std::string> sqlLog;
  int16_t failRegistration = 0;
  bool failRegistrationInRecord = false;  // the failure also set in the error record
  int failSql = 0;
  int64_t live = 0;
};

State& TheState();
std::u16string FromUtf8(const std::string& s);
std::string ToUtf8(const std::u16string& s);
void FillEnvironment(FMExprEnv* environment);
int32_t LocaleTypeOf(const FMData* value);

}  // namespace fmhost::detail
