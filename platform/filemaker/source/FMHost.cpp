// The program side: the current file, the registered functions and a loaded
// plug-in driven through its entry point.
#include "FMHost.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <cstring>

#include "FMState.h"

namespace fmhost {

using detail::TheState;

bool OpenDatabase(const std::string& path) {
  CloseDatabase();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  TheState().db = db;
  return true;
}

void CloseDatabase() {
  if (TheState().db) sqlite3_close(TheState().db);
  TheState().db = nullptr;
}

bool ExecuteDirect(const std::string& sql, std::string* error) {
  char* message = nullptr;
  int rc = TheState().db ? sqlite3_exec(TheState().db, sql.c_str(), nullptr, nullptr, &message) : SQLITE_MISUSE;
  if (error) *error = message ? message : "";
  sqlite3_free(message);
  return rc == SQLITE_OK;
}

std::vector<RegisteredFunction> RegisteredFunctions() { return TheState().functions; }
std::vector<std::string> RegistrationLog() { return TheState().registrationLog; }
void ClearRegistrationLog() { TheState().registrationLog.clear(); }
void FailRegistrationOf(int16_t functionId, bool inErrorRecord) {
  TheState().failRegistration = functionId;
  TheState().failRegistrationInRecord = inErrorRecord;
}
void FailSqlCalls(int count) { TheState().failSql = count; }
std::vector<std::string> SqlLog() { return TheState().sqlLog; }
int64_t LiveObjects() { return TheState().live; }

Plugin::~Plugin() { Unload(); }

bool Plugin::Load(const std::string& path, std::string* error) {
  Unload();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    if (error) *error = dlerror();
    return false;
  }
  entry_ = reinterpret_cast<FMX_ExternCallProcPtr>(dlsym(handle_, "FMExternCallProc"));
  if (!entry_) {
    if (error) *error = "no FMExternCallProc in " + path;
    Unload();
    return false;
  }
  std::memset(&record_, 0, sizeof record_);
  record_.instanceID = FMX_Slot(reinterpret_cast<intptr_t>(handle_));
  record_.cEnvironment = &detail::FillEnvironment;
  return true;
}

void Plugin::Unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  entry_ = nullptr;
}

void Plugin::Call(uint8_t kind) {
  if (!entry_) return;
  record_.whichCall = kind;
  entry_(&record_);
}

int32_t Plugin::Init(uint16_t version) {
  record_.extnVersion = version;
  record_.result = 0;
  Call(kFMXT_Init);
  return int32_t(record_.result);
}

void Plugin::Shutdown() { Call(kFMXT_Shutdown); }

std::u16string Plugin::GetString(uint8_t id, uint32_t capacity) {
  std::vector<uint16_t> buffer(capacity + 1, uint16_t('x'));
  buffer[capacity] = 0;
  record_.parm1 = id;
  record_.parm3 = capacity;
  record_.result = FMX_Slot(reinterpret_cast<intptr_t>(buffer.data()));
  Call(kFMXT_GetString);
  record_.result = 0;
  std::u16string out;
  for (uint32_t i = 0; i < capacity && buffer[i]; ++i) out.push_back(char16_t(buffer[i]));
  return out;
}

bool Plugin::CallFunction(const std::string& name, const std::vector<std::string>& arguments, Value* result,
                          FMX_Err* error, std::string* problem) {
  const RegisteredFunction* f = nullptr;
  for (const auto& r : TheState().functions)
    if (r.name == name) f = &r;
  if (!f) {
    if (problem) *problem = "no function " + name;
    return false;
  }
  if (int(arguments.size()) < f->minArgs || int(arguments.size()) > f->maxArgs) {
    if (problem) *problem = "wrong number of arguments for " + name;
    return false;
  }
  RegisteredFunction call = *f;  // the function may change the table
  FMErr e;
  FMDataVect* args = FM_DataVect_Constructor1(&e);
  for (const std::string& a : arguments) {
    FMText* t = FM_Text_Constructor1(&e);
    FM_Text_Assign(t, a.c_str(), kFMEncoding_UTF8, &e);
    FMData* d = FM_Data_Constructor1(&e);
    FMLocale* l = FM_Locale_Constructor1(1, &e);
    FM_Data_SetAsText(d, t, l, kFMNative_Text, &e);
    FM_DataVect_PushBack(args, d, &e);
    FM_Locale_Delete(l, &e);
    FM_Data_Delete(d, &e);
    FM_Text_Delete(t, &e);
  }
  FMExprEnv* env = FM_ExprEnv_Constructor1(&e);
  detail::FillEnvironment(env);
  FMData* out = FM_Data_Constructor1(&e);
  FMX_Err code = call.function(call.id, env, args, out);
  if (error) *error = code;
  if (result) {
    result->nativeType = FM_Data_GetNativeType(out, &e);
    result->localeType = detail::LocaleTypeOf(out);
    result->text = detail::ToUtf8(FM_Data_GetAsText(out, &e) ? std::u16string() : std::u16string());
    const FMText* t = FM_Data_GetAsText(out, &e);
    uint32_t n = FM_Text_GetSize(t, &e);
    std::vector<char> bytes(size_t(n) * 4 + 1);
    FM_Text_GetBytes(t, bytes.data(), uint32_t(bytes.size()), 0, n, kFMEncoding_UTF8, &e);
    result->text = bytes.data();
  }
  FM_Data_Delete(out, &e);
  FM_ExprEnv_Delete(env, &e);
  FM_DataVect_Delete(args, &e);
  return true;
}

}  // namespace fmhost
