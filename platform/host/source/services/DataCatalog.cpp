// The host's product catalogue service (IDataCatalog). A registered
// definition gets a catalogue whose file the service finds in the
// definition's standard folder, under the name the module's catalogue
// resolver gives for the definition's key. A file is UTF-16 LE text with a
// byte-order mark (UTF-8 is taken as well), one row per line, fields
// separated by tabs; the first line names the columns:
//
//   Name[;k][;m][;o][;u<q><n>][;=Parameter]
//
// k marks the key column, m a column that matches catalogue rows with
// performance rows, o an optional column; u gives the quantity (p pressure,
// f flow, d distance, s size, v velocity) and the unit index n in which the
// cells are written; =Parameter names the record parameter the column fills
// (the column's own name by default, none for a bare "=").
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IDataCatalog.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydhost/Catalogs.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

namespace fs = std::filesystem;

std::u16string Lower(std::u16string s) {
  for (char16_t& c : s)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return s;
}
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? char(c) : '?';
  return out;
}
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Internal units per unit of each quantity, by unit index: kPa, L/min, m,
// mm, m/s.
double UnitFactor(int32_t quantity, int32_t unit) {
  static const std::vector<double> kFactors[] = {
      {1},
      {1.0, 6.894757293168361, 100.0},
      {1.0, 3.785411784, 1000.0 / 60.0},
      {1.0, 0.3048},
      {1.0, 10.0, 25.4},
      {1.0, 0.3048},
  };
  if (quantity < 0 || quantity > 5) return 1;
  const auto& f = kFactors[quantity];
  return unit >= 0 && size_t(unit) < f.size() ? f[size_t(unit)] : 1.0;
}

// The text of a file: UTF-16 LE after its mark, UTF-8 otherwise.
std::u16string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xFE) {
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
  } else {
    // Without the mark the text is UTF-8 (each byte taken as a character
    // made two of every non-ASCII one).
    text = FromUtf8(bytes);
  }
  return text;
}

std::vector<std::vector<std::u16string>> SplitLines(const std::u16string& text) {
  std::vector<std::vector<std::u16string>> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    start = end + 1;
    if (line.empty()) continue;
    std::vector<std::u16string> fields;
    size_t f = 0;
    for (;;) {
      size_t tab = line.find(u'\t', f);
      fields.push_back(line.substr(f, tab == std::u16string::npos ? std::u16string::npos : tab - f));
      if (tab == std::u16string::npos) break;
      f = tab + 1;
    }
    lines.push_back(std::move(fields));
  }
  return lines;
}

CatalogColumn ParseHeader(const std::u16string& field, int64_t index) {
  CatalogColumn c;
  c.index = index;
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    size_t semi = field.find(u';', start);
    parts.push_back(field.substr(start, semi == std::u16string::npos ? std::u16string::npos : semi - start));
    if (semi == std::u16string::npos) break;
    start = semi + 1;
  }
  c.name = TXString(parts[0]);
  c.parameter = c.name;
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::u16string& p = parts[i];
    if (p == u"k") {
      c.keyMark = true;
    } else if (p == u"m") {
      c.performanceKey = true;
    } else if (p == u"o") {
      c.optional = true;
    } else if (p.size() >= 3 && p[0] == u'u') {
      static const std::u16string kQuantities = u" pfdsv";
      size_t q = kQuantities.find(p[1]);
      if (q != std::u16string::npos && q > 0) c.quantity = int32_t(q);
      c.unit = std::atoi(Narrow(p.substr(2)).c_str());
    } else if (!p.empty() && p[0] == u'=') {
      c.parameter = TXString(p.substr(1));
    }
  }
  return c;
}

bool ParseNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  while (end && *end == ' ') ++end;
  return end && *end == 0 && std::isfinite(v);
}

class HostCatalog;

struct CatalogState {
  CatalogTextResolver content, catalog;
  CatalogInfoResolver info;
  std::map<const SCatalogDef*, std::unique_ptr<HostCatalog>> catalogs;
  std::deque<int64_t> choices;
  int32_t choiceRuns = 0;
  // The arcs the content's symbols are drawn for, by symbol name.
  std::map<std::u16string, std::u16string> symbolArcs;
};
CatalogState& StateOf(Host& host) { return PartStateOf<CatalogState>(host, "services.catalog"); }

class HostCatalog final : public ICatalog, public ICatalogSchema, public ICatalogContent {
 public:
  HostCatalog(Host& host, const SCatalogDef& def, const CatalogState& state, HostCatalog* parent = nullptr)
      : fHost(host), fDefinition(&def), fParent(parent) {
    if (def.performanceData) fPerformance = std::make_unique<HostCatalog>(host, *def.performanceData, state, this);
    fPerformanceParam = def.performanceParam;
    // The products' symbols: a library file of the catalogue's folder, named
    // by the content resolver for the definition's symbol key (the key
    // itself when it names no file).
    if (!def.symbolsFile.IsEmpty()) {
      std::u16string symbols = state.content ? Text(state.content(def.symbolsFile)) : std::u16string();
      if (symbols.empty()) symbols = Text(def.symbolsFile);
      if (symbols.find(u"..") == std::u16string::npos) {
        fSymbolsFile = DiskPath(symbols).filename();
        fFolder = def.folder;
      }
    }
    if (def.key.IsEmpty() || !state.catalog) return;
    std::u16string file = Text(state.catalog(def.key));
    if (file.empty() || file.find(u"..") != std::u16string::npos) return;
    for (bool user : {true, false}) {
      fs::path path = StandardFolder(host, def.folder, user, u"") / DiskPath(file).filename();
      if (fs::exists(path)) {
        fPath = path;
        Load();
        break;
      }
    }
  }

  // ICatalog
  ICatalog* GetPerformanceCatalog() override { return fPerformance.get(); }
  ICatalogSchema* GetSchema() override { return this; }
  ICatalogContent* GetContent() override { return this; }
  const SCatalogDef* GetDefinition() override { return fDefinition; }
  // Loading a catalogue loads the performance data linked to it as well.
  void Load() override {
    if (fPerformance) fPerformance->Load();
    if (fLoaded || fPath.empty()) return;
    fLoaded = true;
    ReadFile(fPath);
  }
  void FindLines(std::vector<CatalogRow>& matches, const CatalogRow& catalogueRow) override {
    matches.clear();
    if (!fParent) return;
    for (const CatalogRow& row : fRows)
      if (BelongsTo(*fParent, catalogueRow, row)) matches.push_back(row);
  }
  // Logged: a reader asks a table's column units once, not row by row.
  void GetPressureUnit(const TXString& column, int32_t& unit) override { unit = LoggedUnitOf(column); }
  void GetFlowUnit(const TXString& column, int32_t& unit) override { unit = LoggedUnitOf(column); }
  void GetDistanceUnit(const TXString& column, int32_t& unit) override { unit = LoggedUnitOf(column); }
  void GetSizeUnit(const TXString& column, int32_t& unit) override { unit = LoggedUnitOf(column); }
  void GetVelocityUnit(const TXString& column, int32_t& unit) override { unit = LoggedUnitOf(column); }
  void ReadRecordValues(CatalogRow& values, YDFC::Tools::CParamProviderAbstract& record) override {
    values.assign(fColumns.size(), TXString());
    for (const CatalogColumn& c : fColumns)
      if (!c.parameter.IsEmpty()) values[size_t(c.index)] = record.GetParamString(c.parameter);
  }
  void WriteRecordValues(const CatalogRow& values, YDFC::Tools::CParamProviderAbstract& record) override {
    for (const CatalogColumn& c : fColumns)
      if (!c.parameter.IsEmpty() && size_t(c.index) < values.size())
        record.SetParamString(c.parameter, values[size_t(c.index)]);
    if (fPerformance && !fPerformanceParam.IsEmpty())
      record.SetParamTextValue(fPerformanceParam, TXString(fPerformance->TableFor(*this, values)));
  }
  KDObjectHandle GetSymbolDefinition(const TXString& name, const TXString& folder) override {
    return NamedOrImported(name, folder);
  }
  KDObjectHandle GetArcSymbol(const TXString& name, int32_t) override { return Named(name); }
  KDObjectHandle ImportArcSymbol(const TXString& name, int32_t, bool, const TXString& folder) override {
    return NamedOrImported(name, folder);
  }
  KDObjectHandle ImportPatternSymbol(const TXString&, const TXString& folder, const TXString& pattern) override {
    return NamedOrImported(pattern, folder);
  }
  KDObjectHandle ImportSymbol(const TXString& name, const TXString& folder) override {
    return NamedOrImported(name, folder);
  }
  // A resource fits the catalogue when it is a symbol definition that the
  // catalogue's symbol file holds.
  bool AcceptsResource(void* item, const TXString&) override {
    const Object* o = fHost.Doc().Find(Document::IdOf(static_cast<KDObjectHandle>(item)));
    if (!o || o->type != kSymDefNode || o->name.empty()) return false;
    for (const std::u16string& name : SymbolFileNames())
      if (name == o->name) return true;
    return false;
  }
  bool PickIntoRecord(YDFC::Tools::CParamProviderAbstract& record) override {
    CatalogState& s = StateOf(fHost);
    ++s.choiceRuns;
    fHost.Record("service", "ICatalog::PickIntoRecord");
    if (s.choices.empty()) return false;
    const int64_t row = s.choices.front();
    s.choices.pop_front();
    if (row < 0 || size_t(row) >= fRows.size()) return false;
    WriteRecordValues(fRows[size_t(row)], record);
    return true;
  }
  void SyncRecord(YDFC::Tools::CParamProviderAbstract& record) override {
    const int64_t key = KeyColumn();
    if (key < 0 || fColumns[size_t(key)].parameter.IsEmpty()) return;
    const std::u16string wanted = Lower(Text(record.GetParamString(fColumns[size_t(key)].parameter)));
    if (wanted.empty()) return;
    for (const CatalogRow& row : fRows)
      if (size_t(key) < row.size() && Lower(Text(row[size_t(key)])) == wanted) {
        WriteRecordValues(row, record);
        return;
      }
  }
  bool SaveToCatalog(YDFC::Tools::CParamProviderAbstract& record, TXString& key) override {
    key.Clear();
    const int64_t column = KeyColumn();
    if (column < 0) return false;
    CatalogRow values;
    ReadRecordValues(values, record);
    const std::u16string name = Lower(Text(values[size_t(column)]));
    if (name.empty()) return false;
    for (const CatalogRow& row : fRows)
      if (size_t(column) < row.size() && Lower(Text(row[size_t(column)])) == name) return false;
    key = values[size_t(column)];
    fRows.push_back(std::move(values));
    fHost.Record("service", "ICatalog::SaveToCatalog");
    return true;
  }
  bool UnlockCatalogData(YDFC::Tools::CParamProviderAbstract& record) override {
    fHost.Record("service", "ICatalog::UnlockCatalogData");
    if (fPerformanceParam.IsEmpty() || record.GetParamString(fPerformanceParam).IsEmpty()) return false;
    record.SetParamTextValue(fPerformanceParam, TXString());
    return true;
  }

  // ICatalogSchema
  const std::vector<CatalogColumn>& GetColumns() override { return fColumns; }
  int64_t FindColumn(const TXString& name) override {
    for (const CatalogColumn& c : fColumns)
      if (c.name == name) return c.index;
    return -1;
  }
  bool ParseValuePair(const TXString& cell, int32_t, int64_t column, bool& isPair, double& first,
                      double& second) override {
    if (column < 0 || size_t(column) >= fColumns.size()) return false;
    const CatalogColumn& c = fColumns[size_t(column)];
    std::string s = Narrow(Text(cell));
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    if (b == std::string::npos) return false;
    s = s.substr(b, e - b + 1);
    double factor = UnitFactor(c.quantity, c.unit);
    double a = 0, z = 0;
    if (ParseNumber(s, a)) {
      isPair = false;
      first = second = a * factor;
      return true;
    }
    for (size_t split = 1; split < s.size(); ++split) {
      char ch = s[split];
      if (ch != '-' && ch != 'x' && ch != 'X') continue;
      if (ch == '-' && (s[split - 1] == 'e' || s[split - 1] == 'E')) continue;
      if (ParseNumber(s.substr(0, split), a) && ParseNumber(s.substr(split + 1), z)) {
        isPair = true;
        first = a * factor;
        second = z * factor;
        return true;
      }
    }
    return false;
  }

  // ICatalogContent
  const std::vector<CatalogRow>& GetRows() override { return fRows; }
  void GetPath(TXString& path) override { path = fPath.empty() ? TXString() : TXString(fPath.u16string()); }

  // The rows whose cells match the criteria.
  void Find(std::vector<CatalogRow>& out, const CatalogCriteria& criteria) {
    out.clear();
    for (const CatalogRow& row : fRows) {
      bool all = true;
      for (const auto& [column, pattern] : criteria) {
        int64_t i = FindColumn(column);
        if (i < 0 || size_t(i) >= row.size() || !Compare(row[size_t(i)], pattern)) {
          all = false;
          break;
        }
      }
      if (all) out.push_back(row);
    }
  }

  // The catalogue's filter patterns: the whole value, letters without
  // case, "?" one character, "*" any run of characters without a "-" (so
  // that a pattern keeps to the parts of a dashed model number); a pattern
  // of stars only matches every value.
  static bool Compare(const TXString& text, const TXString& pattern) {
    std::u16string t = Lower(Text(text)), p = Lower(Text(pattern));
    if (!p.empty() && p.find_first_not_of(u'*') == std::u16string::npos) return true;
    // match[j]: the rest of the value from the current position matches
    // the pattern from j; filled from the end of the value backwards.
    std::vector<char> next(p.size() + 1, 0), match(p.size() + 1, 0);
    next[p.size()] = 1;
    for (size_t j = p.size(); j-- > 0;) next[j] = p[j] == u'*' && next[j + 1];
    for (size_t i = t.size(); i-- > 0;) {
      match[p.size()] = 0;
      for (size_t j = p.size(); j-- > 0;) {
        if (p[j] == u'*')
          match[j] = match[j + 1] || (t[i] != u'-' && next[j]);
        else
          match[j] = (p[j] == u'?' || p[j] == t[i]) && next[j + 1];
      }
      std::swap(next, match);
    }
    return next[0] != 0;
  }

 private:
  void ReadFile(const fs::path& path) {
    auto lines = SplitLines(ReadText(path));
    if (lines.empty()) return;
    for (size_t i = 0; i < lines[0].size(); ++i) fColumns.push_back(ParseHeader(lines[0][i], int64_t(i)));
    for (size_t l = 1; l < lines.size(); ++l) {
      CatalogRow row;
      for (size_t i = 0; i < fColumns.size(); ++i) row.push_back(i < lines[l].size() ? TXString(lines[l][i]) : TXString());
      fRows.push_back(std::move(row));
    }
  }
  int64_t KeyColumn() const {
    for (const CatalogColumn& c : fColumns)
      if (c.keyMark) return c.index;
    return -1;
  }
  int32_t UnitOf(const TXString& column) {
    int64_t i = FindColumn(column);
    return i < 0 ? 0 : fColumns[size_t(i)].unit;
  }
  int32_t LoggedUnitOf(const TXString& column) {
    fHost.RecordFixed("service", "ICatalog column unit");
    return UnitOf(column);
  }
  static std::string Escaped(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
      if (c == u'"' || c == u'\\') out += '\\';
      if (c < 0x20) continue;
      out += c < 0x80 ? char(c) : '?';
    }
    return out;
  }
  // A performance row belongs to a catalogue row when each of its matching
  // columns equals the catalogue row's cell of the same column name; a cell
  // the catalogue row leaves empty takes every value.
  bool BelongsTo(HostCatalog& parent, const CatalogRow& values, const CatalogRow& row) {
    for (const CatalogColumn& c : fColumns) {
      if (!c.performanceKey) continue;
      int64_t pi = parent.FindColumn(c.name);
      if (pi < 0 || size_t(pi) >= values.size() || size_t(c.index) >= row.size()) return false;
      if (!values[size_t(pi)].IsEmpty() && !(values[size_t(pi)] == row[size_t(c.index)])) return false;
    }
    return true;
  }
  // The performance table of a catalogue row: the performance rows that
  // belong to it.
  std::string TableFor(HostCatalog& parent, const CatalogRow& values) {
    std::string json = "{\"data\":[";
    bool firstRow = true;
    for (const CatalogRow& row : fRows) {
      if (!BelongsTo(parent, values, row)) continue;
      json += firstRow ? "{" : ",{";
      firstRow = false;
      bool firstCell = true;
      for (const CatalogColumn& c : fColumns) {
        if (c.performanceKey) continue;
        json += firstCell ? "" : ",";
        firstCell = false;
        json += "\"" + Escaped(Text(c.name)) + "\":\"" + Escaped(Text(row[size_t(c.index)])) + "\"";
      }
      json += "}";
    }
    return json + "]}";
  }
  KDObjectHandle Named(const TXString& name) {
    if (name.IsEmpty()) return nullptr;
    Document& doc = fHost.Doc();
    Object* o = doc.Find(doc.FindNamed(Text(name)));
    return o && o->type == kSymDefNode ? Document::HandleOf(o->id) : nullptr;
  }

  // The names of the symbol definitions of the catalogue's symbol file.
  std::vector<std::u16string> SymbolFileNames() {
    std::vector<std::u16string> names;
    Document library;
    if (!LoadSymbolFile(library)) return names;
    for (const LibraryEntry& e : LibraryResources(library, kSymDefNode)) names.push_back(e.name);
    return names;
  }
  // The symbol file read into a document; false when there is none or it
  // cannot be read.
  bool LoadSymbolFile(Document& library) {
    if (fSymbolsFile.empty()) return false;
    for (bool user : {true, false}) {
      const fs::path path = StandardFolder(fHost, fFolder, user, u"") / fSymbolsFile;
      std::error_code ec;
      if (!fs::is_regular_file(path, ec)) continue;
      std::string error;
      if (LoadLibraryFile(path, library, error)) return true;
      SetLibraryError(fHost, error);
      return false;
    }
    return false;
  }
  // The document's symbol definition of the name, else the one of that name
  // in the catalogue's symbol file (its first for an empty name), copied
  // into the document, in the named symbol folder when one is given.
  KDObjectHandle NamedOrImported(const TXString& name, const TXString& folder) {
    if (KDObjectHandle h = Named(name)) return h;
    Document library;
    if (!LoadSymbolFile(library)) return nullptr;
    const std::u16string wanted = Text(name);
    for (const LibraryEntry& e : LibraryResources(library, kSymDefNode)) {
      if (!wanted.empty() && e.name != wanted) continue;
      Document& doc = fHost.Doc();
      if (ObjectId held = doc.FindNamed(e.name)) {
        const Object* o = doc.Find(held);
        return o && o->type == kSymDefNode ? Document::HandleOf(held) : nullptr;
      }
      ObjectId into = 0;
      const std::u16string f = Text(folder);
      if (!f.empty()) {
        into = doc.FindNamed(f);
        const Object* o = into ? doc.Find(into) : nullptr;
        if (!o) into = doc.NewResource(kFolderNode, f).id;
        else if (o->type != kFolderNode) into = 0;
      }
      const ObjectId copy = CopyResource(library, e.object, doc, {}, into);
      fHost.Record("service", "ICatalog symbol imported");
      return copy ? Document::HandleOf(copy) : nullptr;
    }
    return nullptr;
  }

  Host& fHost;
  const SCatalogDef* fDefinition = nullptr;
  HostCatalog* fParent = nullptr;  // the catalogue a performance catalogue serves
  fs::path fPath;
  bool fLoaded = false;
  fs::path fSymbolsFile;
  int32_t fFolder = 198;
  std::unique_ptr<HostCatalog> fPerformance;
  TXString fPerformanceParam;
  std::vector<CatalogColumn> fColumns;
  std::vector<CatalogRow> fRows;
};

class DataCatalogService final : public HostCounted<IDataCatalog> {
 public:
  explicit DataCatalogService(Host& host) : fHost(host) {}
  void SetNameResolvers(const CatalogTextResolver* content, const CatalogTextResolver* catalog,
                        const CatalogInfoResolver* info) override {
    CatalogState& s = StateOf(fHost);
    s.content = content ? *content : CatalogTextResolver();
    s.catalog = catalog ? *catalog : CatalogTextResolver();
    s.info = info ? *info : CatalogInfoResolver();
  }
  void RegisterCatalog(SCatalogDef* definition) override {
    if (!definition) return;
    CatalogState& s = StateOf(fHost);
    auto& slot = s.catalogs[definition];
    slot = std::make_unique<HostCatalog>(fHost, *definition, s);
    definition->catalog = slot.get();
    fHost.Record("service", "IDataCatalog::RegisterCatalog");
  }
  void FindRows(ICatalog* catalog, std::vector<CatalogRow>& rows, const CatalogCriteria& criteria) override {
    rows.clear();
    if (auto* c = dynamic_cast<HostCatalog*>(catalog)) c->Find(rows, criteria);
  }
  bool ComparePattern(const TXString& text, const TXString& pattern) override {
    return HostCatalog::Compare(text, pattern);
  }
  void ResolveSymbolName(const TXString& name, TXString& resolved, TXString& extra) override {
    resolved = name;
    extra.Clear();
  }
  void GetSymbolArc(const TXString& symbolName, TXString& arc) override {
    const auto& arcs = StateOf(fHost).symbolArcs;
    auto found = arcs.find(Text(symbolName));
    arc = found == arcs.end() ? TXString() : TXString(found->second);
  }

 private:
  Host& fHost;
};

}  // namespace

void QueueCatalogChoice(Host& host, int64_t row) { StateOf(host).choices.push_back(row); }
int32_t CatalogChoiceRuns(Host& host) { return StateOf(host).choiceRuns; }

namespace {

void InstallDataCatalog(Host& host) {
  auto& service = PartStateOf<std::unique_ptr<DataCatalogService>>(host, "services.catalog.service");
  service = std::make_unique<DataCatalogService>(host);
  host.AddService(IID_IDataCatalog, service.get());
}

HostPart partDataCatalog("data catalogue", &InstallDataCatalog);

// content-symbol-arc <symbol> <degrees>: the content's symbol of that name
// is drawn for that arc (an empty arc forgets it).
int CmdSymbolArc(Session& s, const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) {
    s.Fail("usage: content-symbol-arc <symbol> [<degrees>]");
    return 1;
  }
  auto& arcs = StateOf(s.host).symbolArcs;
  if (args.size() == 1) {
    arcs.erase(FromUtf8(args[0]));
    s.out << "symbol " << args[0] << ": no arc\n";
    return 0;
  }
  int32_t degrees = 0;
  if (!ParseInteger(args[1], degrees)) {
    s.Fail("content-symbol-arc: the arc is a whole number of degrees");
    return 1;
  }
  arcs[FromUtf8(args[0])] = Wide(std::to_string(degrees));
  s.out << "symbol " << args[0] << ": drawn for " << degrees << " degrees\n";
  return 0;
}
SessionCommand symbolArcCmd("content-symbol-arc", "content-symbol-arc <symbol> [<degrees>]", &CmdSymbolArc);

}  // namespace
}  // namespace ydhost
