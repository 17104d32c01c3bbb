// The host's database service over SQLite: "[sqlite]" and a file's full
// path opens that file read only (the statements a module runs can read it
// and nothing more), a statement runs as one prepared statement, and its rows
// are read cell by cell into fresh value objects. Every object is counted
// per kind, so a test sees that each reference came back.
#include <sqlite3.h>

#include <atomic>
#include <string>

#include "IHostDatabase.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

std::atomic<int64_t>& LiveDatabaseObjects() {
  static std::atomic<int64_t> live{0};
  return live;
}

constexpr const char16_t kSQLitePrefix[] = u"[sqlite]";

class DBValue final : public HostFresh<IHostDBValue, LiveDatabaseObjects> {
 public:
  void Set(sqlite3_stmt* statement, int column) {
    fType = sqlite3_column_type(statement, column);
    fInt = sqlite3_column_int(statement, column);
    fReal = sqlite3_column_double(statement, column);
    const unsigned char* text = sqlite3_column_text(statement, column);
    fText = text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(statement, column)))
                 : std::string();
  }
  int32_t GetInt() override { return fInt; }
  double GetReal() override { return fReal; }
  TXString GetText() override { return TXString(fText); }
  bool IsNull() override { return fType == SQLITE_NULL; }

 private:
  int fType = SQLITE_NULL;
  int32_t fInt = 0;
  double fReal = 0;
  std::string fText;
};

class QueryResult final : public HostFresh<IHostQueryResult, LiveDatabaseObjects> {
 public:
  explicit QueryResult(sqlite3_stmt* statement) : fStatement(statement) {}
  ~QueryResult() override { sqlite3_finalize(fStatement); }
  int32_t Step() override {
    if (fDone) return 1;
    int rc = sqlite3_step(fStatement);
    fRow = rc == SQLITE_ROW;
    if (!fRow) fDone = true;
    return fRow ? 0 : 1;
  }
  int32_t GetColumnCount() override { return sqlite3_column_count(fStatement); }
  int32_t GetValue(int32_t column, IHostDBValue* value) override {
    auto* v = dynamic_cast<DBValue*>(value);
    if (!fRow || !v || column < 0 || column >= sqlite3_column_count(fStatement)) return 1;
    v->Set(fStatement, column);
    return 0;
  }

 private:
  sqlite3_stmt* fStatement;
  bool fRow = false;
  bool fDone = false;
};

class Database final : public HostFresh<IHostDatabase, LiveDatabaseObjects> {
 public:
  ~Database() override { Close(); }
  int32_t Open(const TXString& connection) override {
    Close();
    std::u16string text = Text(connection);
    std::u16string prefix(kSQLitePrefix);
    if (text.compare(0, prefix.size(), prefix) != 0) return 1;
    std::string path = ToUtf8(text.substr(prefix.size()));
    if (path.empty()) return 1;
    if (sqlite3_open_v2(path.c_str(), &fDB, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      Close();
      return 1;
    }
    return 0;
  }
  int32_t Close() override {
    if (fDB) sqlite3_close_v2(fDB);
    fDB = nullptr;
    return 0;
  }
  int32_t Execute(const TXString& statement, IHostQueryResult** out) override {
    if (!out) return 1;
    *out = nullptr;
    if (!fDB) return 1;
    std::string sql = ToUtf8(Text(statement));
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(fDB, sql.c_str(), int(sql.size()), &prepared, &tail) != SQLITE_OK || !prepared) {
      sqlite3_finalize(prepared);
      return 1;
    }
    // One statement per call: a second one after it is refused, not run.
    for (; tail && *tail; ++tail)
      if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';') {
        sqlite3_finalize(prepared);
        return 1;
      }
    *out = new QueryResult(prepared);
    return 0;
  }

 private:
  sqlite3* fDB = nullptr;
};

void InstallHostDatabase(Host& host) {
  host.AddFactory(IID_IHostDatabase, [] { return static_cast<IYDUnknown*>(new Database); });
  host.AddFactory(IID_IHostDBValue, [] { return static_cast<IYDUnknown*>(new DBValue); });
}
HostPart partHostDatabase("database", &InstallHostDatabase);

}  // namespace

YDHOST_API int64_t LiveHostDatabaseObjects() { return LiveDatabaseObjects().load(); }

}  // namespace ydhost
