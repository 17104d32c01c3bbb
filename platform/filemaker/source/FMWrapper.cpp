// The wrapper library's objects and the SQL call on SQLite. Texts hold
// UTF-16; values hold a native type, a text and, for containers, typed
// streams. One process-wide state (the current file, the registered
// functions, the fault switches), used from one thread as the program does.
#include "FMWrapper.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FMHost.h"
#include "FMState.h"

struct FMQuadChar {
  char c[4] = {0, 0, 0, 0};
};
struct FMText {
  std::u16string units;
};
struct FMLocale {
  int32_t type = 0;
};
struct FMFixPt {
  int64_t value = 0;
  int32_t precision = 16;
};
struct FMBinaryData {
  struct Stream {
    FMQuadChar type;
    std::string bytes;
  };
  std::vector<Stream> streams;
};
struct FMData {
  int32_t nativeType = kFMNative_Text;
  int32_t localeType = 0;  // the type of the locale a text was set with
  FMText text;
  FMBinaryData binary;
};
struct FMDataVect {
  std::vector<std::unique_ptr<FMData>> items;
};
struct FMRowVect {
  std::vector<std::unique_ptr<FMDataVect>> rows;
};
struct FMExprEnv {
  sqlite3* file = nullptr;  // set by the environment call-back
};

namespace fmhost::detail {

int32_t LocaleTypeOf(const FMData* value) { return value ? value->localeType : 0; }

State& TheState() {
  static State state;
  return state;
}

std::u16string FromUtf8(const std::string& s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    uint32_t cp = 0xFFFD;
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
      ++i;
    } else {
      cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
      bool ok = true;
      for (size_t k = 1; k < n; ++k) {
        unsigned char d = s[i + k];
        if ((d & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (d & 0x3F);
      }
      if (!ok) {
        cp = 0xFFFD;
        n = 1;
      }
      i += n;
    }
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp > 0x10FFFF ? 0xFFFD : cp));
    }
  }
  return out;
}

std::string ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::string QuadText(const FMQuadChar* q) { return q ? std::string(q->c, 4) : std::string(4, '\0'); }

void FillEnvironment(FMExprEnv* environment) {
  if (environment) environment->file = TheState().db;
}

// The stream type of raw container bytes, by their first bytes.
static FMQuadChar TypeOfBytes(const std::string& b) {
  auto starts = [&](const char* magic, size_t n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; };
  FMQuadChar q;
  const char* t = "FILE";
  if (starts("\xFF\xD8\xFF", 3)) t = "JPEG";
  else if (starts("GIF8", 4)) t = "GIFf";
  else if (starts("\x89PNG", 4)) t = "PNGf";
  std::memcpy(q.c, t, 4);
  return q;
}

// A BLOB column becomes container data: raw bytes are one stream typed by
// their first bytes; the form "FMCT" (type, 32-bit little-endian size,
// bytes)... keeps several typed streams for fixtures.
static void BlobToContainer(const std::string& blob, FMBinaryData& out) {
  if (blob.size() >= 4 && blob.compare(0, 4, "FMCT") == 0) {
    size_t at = 4;
    while (at + 8 <= blob.size()) {
      FMBinaryData::Stream s;
      std::memcpy(s.type.c, blob.data() + at, 4);
      uint32_t n = uint8_t(blob[at + 4]) | uint32_t(uint8_t(blob[at + 5])) << 8 | uint32_t(uint8_t(blob[at + 6])) << 16 |
                   uint32_t(uint8_t(blob[at + 7])) << 24;
      at += 8;
      if (n > blob.size() - at) break;
      s.bytes = blob.substr(at, n);
      at += n;
      out.streams.push_back(std::move(s));
    }
    return;
  }
  out.streams.push_back({TypeOfBytes(blob), blob});
}

// The bytes a container parameter binds: its first stream that is not the
// file name or size data.
static std::string ContainerToBlob(const FMBinaryData& data) {
  for (const auto& s : data.streams) {
    std::string t(s.type.c, 4);
    if (t != "FNAM" && t != "SIZE") return s.bytes;
  }
  return {};
}

int32_t ExecuteSql(sqlite3* db, const std::string& sql, const FMDataVect* params, FMRowVect* result) {
  State& st = TheState();
  st.sqlLog.push_back(sql + " [" + std::to_string(params ? params->items.size() : 0) + "]");
  if (!db) return 802;  // no current file
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) return rc;
  if (!stmt) return SQLITE_ERROR;  // nothing to run: an empty statement
  // One statement per call: text after the first statement other than blanks
  // and a closing semicolon is refused.
  for (const char* p = tail; p && *p; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
      sqlite3_finalize(stmt);
      return SQLITE_ERROR;
    }
  }
  int count = params ? int(params->items.size()) : 0;
  for (int i = 0; i < count; ++i) {
    const FMData& v = *params->items[size_t(i)];
    if (v.nativeType == kFMNative_Container) {
      std::string blob = ContainerToBlob(v.binary);
      sqlite3_bind_blob(stmt, i + 1, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
    } else {
      std::string t = ToUtf8(v.text.units);
      sqlite3_bind_text(stmt, i + 1, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
  }
  std::vector<std::unique_ptr<FMDataVect>> rows;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto row = std::make_unique<FMDataVect>();
    int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c) {
      auto v = std::make_unique<FMData>();
      switch (sqlite3_column_type(stmt, c)) {
        case SQLITE_BLOB: {
          const void* p = sqlite3_column_blob(stmt, c);
          std::string blob(static_cast<const char*>(p), size_t(sqlite3_column_bytes(stmt, c)));
          v->nativeType = kFMNative_Container;
          BlobToContainer(blob, v->binary);
          break;
        }
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
          v->nativeType = kFMNative_Number;
          [[fallthrough]];
        default: {
          const unsigned char* t = sqlite3_column_text(stmt, c);
          v->text.units = FromUtf8(t ? std::string(reinterpret_cast<const char*>(t)) : std::string());
        }
      }
      row->items.push_back(std::move(v));
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  if (result) result->rows = std::move(rows);
  return 0;
}

}  // namespace fmhost::detail

using namespace fmhost::detail;

namespace {

template <typename T>
T* Make(FMErr* err) {
  T* object = new (std::nothrow) T;
  if (!object) {
    if (err) err->code = 1;
    return nullptr;
  }
  ++TheState().live;
  return object;
}
template <typename T>
void Drop(T* object) {
  if (!object) return;
  --TheState().live;
  delete object;
}
bool Bad(const void* p, FMErr* err) {
  if (p) return false;
  if (err) err->code = 2;
  return true;
}

}  // namespace

FMQuadChar* FM_QuadChar_Constructor1(FMErr* err) { return Make<FMQuadChar>(err); }
FMQuadChar* FM_QuadChar_Constructor2(char c0, char c1, char c2, char c3, FMErr* err) {
  FMQuadChar* q = Make<FMQuadChar>(err);
  if (q) {
    q->c[0] = c0;
    q->c[1] = c1;
    q->c[2] = c2;
    q->c[3] = c3;
  }
  return q;
}
uint32_t FM_QuadChar_GetMacType(const FMQuadChar* q, FMErr* err) {
  if (Bad(q, err)) return 0;
  return uint32_t(uint8_t(q->c[0])) << 24 | uint32_t(uint8_t(q->c[1])) << 16 | uint32_t(uint8_t(q->c[2])) << 8 |
         uint8_t(q->c[3]);
}
void FM_QuadChar_Delete(FMQuadChar* q, FMErr*) { Drop(q); }

FMText* FM_Text_Constructor1(FMErr* err) { return Make<FMText>(err); }
void FM_Text_Assign(FMText* text, const char* bytes, int32_t, FMErr* err) {
  // The native code page of this system is UTF-8, so both encodings read alike.
  if (Bad(text, err)) return;
  text->units = FromUtf8(bytes ? std::string(bytes) : std::string());
}
void FM_Text_AssignUnicode(FMText* text, const uint16_t* units, FMErr* err) {
  if (Bad(text, err)) return;
  text->units.clear();
  for (const uint16_t* p = units; p && *p; ++p) text->units.push_back(char16_t(*p));
}
uint32_t FM_Text_GetSize(const FMText* text, FMErr* err) { return Bad(text, err) ? 0 : uint32_t(text->units.size()); }
void FM_Text_GetBytes(const FMText* text, char* buffer, uint32_t bufferSize, uint32_t position, uint32_t size,
                      int32_t, FMErr* err) {
  if (Bad(text, err) || !buffer || bufferSize == 0) return;
  std::u16string part = position < text->units.size() ? text->units.substr(position, size) : std::u16string();
  std::string bytes = ToUtf8(part);
  size_t n = std::min<size_t>(bytes.size(), bufferSize - 1);
  while (n > 0 && n < bytes.size() && (uint8_t(bytes[n]) & 0xC0) == 0x80) --n;  // whole characters only
  std::memcpy(buffer, bytes.data(), n);
  buffer[n] = 0;
}
uint32_t FM_Text_Find(const FMText* text, const FMText* what, uint32_t position, FMErr* err) {
  if (Bad(text, err) || Bad(what, err)) return 0xFFFFFFFFu;
  size_t at = text->units.find(what->units, position);
  return at == std::u16string::npos ? 0xFFFFFFFFu : uint32_t(at);
}
void FM_Text_DeleteText(FMText* text, uint32_t position, uint32_t size, FMErr* err) {
  if (Bad(text, err)) return;
  if (position < text->units.size()) text->units.erase(position, size);
}
void FM_Text_Delete(FMText* text, FMErr*) { Drop(text); }

FMLocale* FM_Locale_Constructor1(int32_t type, FMErr* err) {
  FMLocale* l = Make<FMLocale>(err);
  if (l) l->type = type;
  return l;
}
void FM_Locale_Delete(FMLocale* l, FMErr*) { Drop(l); }

FMFixPt* FM_FixPt_Constructor1(int32_t value, int32_t precision, FMErr* err) {
  FMFixPt* f = Make<FMFixPt>(err);
  if (f) {
    f->value = value;
    f->precision = precision;
  }
  return f;
}
void FM_FixPt_AssignInt(FMFixPt* f, int32_t value, FMErr* err) {
  if (!Bad(f, err)) f->value = value;
}
void FM_FixPt_Delete(FMFixPt* f, FMErr*) { Drop(f); }

FMData* FM_Data_Constructor1(FMErr* err) { return Make<FMData>(err); }
int32_t FM_Data_GetNativeType(const FMData* v, FMErr* err) { return Bad(v, err) ? 0 : v->nativeType; }
const FMText* FM_Data_GetAsText(const FMData* v, FMErr* err) { return Bad(v, err) ? nullptr : &v->text; }
FMX_Err FM_Data_SetAsText(FMData* v, const FMText* text, const FMLocale* locale, int32_t nativeType, FMErr* err) {
  if (Bad(v, err) || Bad(text, err)) return 2;
  v->text = *text;
  v->localeType = locale ? locale->type : 0;
  v->nativeType = nativeType;
  v->binary.streams.clear();
  return 0;
}
FMX_Err FM_Data_SetAsNumber(FMData* v, const FMFixPt* number, int32_t nativeType, FMErr* err) {
  if (Bad(v, err) || Bad(number, err)) return 2;
  v->text.units = FromUtf8(std::to_string(number->value));
  v->nativeType = nativeType;
  v->binary.streams.clear();
  return 0;
}
const FMBinaryData* FM_Data_GetBinaryData(const FMData* v, FMErr* err) { return Bad(v, err) ? nullptr : &v->binary; }
FMX_Err FM_Data_SetBinaryData(FMData* v, const FMBinaryData* data, bool, FMErr* err) {
  if (Bad(v, err) || Bad(data, err)) return 2;
  v->binary = *data;
  v->nativeType = kFMNative_Container;
  v->text.units.clear();
  return 0;
}
void FM_Data_Delete(FMData* v, FMErr*) { Drop(v); }

FMDataVect* FM_DataVect_Constructor1(FMErr* err) { return Make<FMDataVect>(err); }
uint32_t FM_DataVect_Size(const FMDataVect* l, FMErr* err) { return Bad(l, err) ? 0 : uint32_t(l->items.size()); }
const FMData* FM_DataVect_At(const FMDataVect* l, uint32_t i, FMErr* err) {
  if (Bad(l, err)) return nullptr;
  if (i >= l->items.size()) {
    if (err) err->code = 2;
    return nullptr;
  }
  return l->items[i].get();
}
const FMText* FM_DataVect_AtAsText(const FMDataVect* l, uint32_t i, FMErr* err) {
  const FMData* v = FM_DataVect_At(l, i, err);
  return v ? &v->text : nullptr;
}
void FM_DataVect_PushBack(FMDataVect* l, const FMData* v, FMErr* err) {
  if (Bad(l, err) || Bad(v, err)) return;
  l->items.push_back(std::make_unique<FMData>(*v));
}
void FM_DataVect_Delete(FMDataVect* l, FMErr*) { Drop(l); }
FMRowVect* FM_RowVect_Constructor1(FMErr* err) { return Make<FMRowVect>(err); }
uint32_t FM_RowVect_Size(const FMRowVect* r, FMErr* err) { return Bad(r, err) ? 0 : uint32_t(r->rows.size()); }
const FMDataVect* FM_RowVect_At(const FMRowVect* r, uint32_t i, FMErr* err) {
  if (Bad(r, err)) return nullptr;
  if (i >= r->rows.size()) {
    if (err) err->code = 2;
    return nullptr;
  }
  return r->rows[i].get();
}
void FM_RowVect_Delete(FMRowVect* r, FMErr*) { Drop(r); }

FMBinaryData* FM_BinaryData_Constructor1(FMErr* err) { return Make<FMBinaryData>(err); }
int32_t FM_BinaryData_GetCount(const FMBinaryData* d, FMErr* err) { return Bad(d, err) ? 0 : int32_t(d->streams.size()); }
void FM_BinaryData_GetType(const FMBinaryData* d, int32_t i, FMQuadChar* type, FMErr* err) {
  if (Bad(d, err) || Bad(type, err)) return;
  if (i < 0 || size_t(i) >= d->streams.size()) {
    if (err) err->code = 2;
    return;
  }
  *type = d->streams[size_t(i)].type;
}
uint32_t FM_BinaryData_GetSize(const FMBinaryData* d, int32_t i, FMErr* err) {
  if (Bad(d, err) || i < 0 || size_t(i) >= d->streams.size()) return 0;
  return uint32_t(d->streams[size_t(i)].bytes.size());
}
FMX_Err FM_BinaryData_GetData(const FMBinaryData* d, int32_t i, uint32_t offset, uint32_t amount, void* buffer,
                              FMErr* err) {
  if (Bad(d, err) || !buffer || i < 0 || size_t(i) >= d->streams.size()) return 2;
  const std::string& b = d->streams[size_t(i)].bytes;
  if (offset > b.size() || amount > b.size() - offset) return 2;
  std::memcpy(buffer, b.data() + offset, amount);
  return 0;
}
FMX_Err FM_BinaryData_Add(FMBinaryData* d, const FMQuadChar* type, uint32_t amount, const void* buffer, FMErr* err) {
  if (Bad(d, err) || Bad(type, err) || (amount && !buffer)) return 2;
  d->streams.push_back({*type, std::string(static_cast<const char*>(buffer), amount)});
  return 0;
}
FMX_Err FM_BinaryData_AddFNAMData(FMBinaryData* d, const FMText* name, FMErr* err) {
  if (Bad(d, err) || Bad(name, err)) return 2;
  FMQuadChar q;
  std::memcpy(q.c, "FNAM", 4);
  d->streams.push_back({q, ToUtf8(name->units)});
  return 0;
}
FMX_Err FM_BinaryData_AddSIZEData(FMBinaryData* d, int16_t width, int16_t height, FMErr* err) {
  if (Bad(d, err)) return 2;
  FMQuadChar q;
  std::memcpy(q.c, "SIZE", 4);
  std::string b = {char(height >> 8), char(height), char(width >> 8), char(width)};
  d->streams.push_back({q, b});
  return 0;
}
void FM_BinaryData_Delete(FMBinaryData* d, FMErr*) { Drop(d); }

FMExprEnv* FM_ExprEnv_Constructor1(FMErr* err) { return Make<FMExprEnv>(err); }
FMX_Err FM_ExprEnv_ExecuteFileSQL(const FMExprEnv* env, const FMText* expression, const FMText*,
                                  const FMDataVect* parameters, FMRowVect* result, FMErr* err) {
  State& st = TheState();
  if (Bad(env, err) || Bad(expression, err)) return 2;
  if (st.failSql > 0) {
    --st.failSql;
    st.sqlLog.push_back(ToUtf8(expression->units) + " [failed]");
    if (err) err->code = 2;
    return 0;
  }
  return FMX_Err(ExecuteSql(env->file, ToUtf8(expression->units), parameters, result));
}
FMX_Err FM_ExprEnv_RegisterExternalFunction(const FMQuadChar* pluginId, int16_t functionId, const FMText* name,
                                            const FMText* prototype, int16_t minArgs, int16_t maxArgs, uint32_t flags,
                                            FMX_ExtPluginType function, FMErr* err) {
  State& st = TheState();
  if (Bad(pluginId, err) || Bad(name, err) || Bad(prototype, err)) return 2;
  st.registrationLog.push_back("register " + QuadText(pluginId) + " " + std::to_string(functionId));
  if (st.failRegistration != 0 && st.failRegistration == functionId) {
    if (st.failRegistrationInRecord && err) err->code = 1;
    return 1;
  }
  fmhost::RegisteredFunction f{QuadText(pluginId), functionId, ToUtf8(name->units), ToUtf8(prototype->units),
                               minArgs, maxArgs, flags, function};
  for (auto& r : st.functions) {
    if (r.pluginId == f.pluginId && r.id == functionId) {
      r = f;
      return 0;
    }
  }
  st.functions.push_back(f);
  return 0;
}
FMX_Err FM_ExprEnv_UnRegisterExternalFunction(const FMQuadChar* pluginId, int16_t functionId, FMErr* err) {
  State& st = TheState();
  if (Bad(pluginId, err)) return 2;
  std::string id = QuadText(pluginId);
  st.registrationLog.push_back("unregister " + id + " " + std::to_string(functionId));
  for (auto it = st.functions.begin(); it != st.functions.end(); ++it) {
    if (it->pluginId == id && it->id == functionId) {
      st.functions.erase(it);
      return 0;
    }
  }
  return 2;
}
void FM_ExprEnv_Delete(FMExprEnv* env, FMErr*) { Drop(env); }
