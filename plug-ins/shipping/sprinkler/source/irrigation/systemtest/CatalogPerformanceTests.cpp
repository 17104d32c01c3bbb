// The rotor catalogue's check, "Validate catalog performance data": both
// files are UTF-16 with a byte-order mark, every field printable ASCII,
// required fields filled, radius and spray pattern agreeing, each catalogue
// line finding one consistent set of performance lines and every
// performance line used. The findings of one run go to the environment as
// one failure with detail lines; nothing is changed.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CFormatString.h"
#include "IDataCatalog.h"
#include "data/CatalogDefs.h"
#include "systemtest/SystemTestIrrigation.h"
#include "tools/ConfigValues.h"

namespace Irrigation::Extensions {

namespace {

using Line = CatalogRow;

// Lines as keys: field by field without case, a prefix first.
struct LineLess {
  bool operator()(const Line& a, const Line& b) const {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const int c = a[i].CompareNoCase(b[i]);
      if (c != 0) return c < 0;
    }
    return a.size() < b.size();
  }
};

bool SameNoCase(const std::vector<TXString>& a, const std::vector<TXString>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i].EqualNoCase(b[i])) return false;
  return true;
}

TXString FieldOf(const Line& line, int64_t index) {
  return index >= 0 && size_t(index) < line.size() ? line[size_t(index)] : TXString();
}

const char* const kStripPatterns[] = {"Left Corner",  "Right Corner", "Side Strip",   "Center Strip",
                                      "Start Strip",  "End Strip",    "Strip Left",   "Strip Right",
                                      "Strip Side",   "Strip Center", "Strip Start",  "Strip End"};

// Columns whose empty cells are allowed whatever their description says.
const char* const kNeverRequired[] = {"Inlet Size", "Regulated Pressure", "Frequency Range", "Prec. Rate-rect",
                                      "Prec. Rate-tri"};

TXString ConfigName(const TXString& key) {
  TXString out;
  std::string k = key.GetStdString();
  Tools::GetConfigurationCatalogPath().GetValue(out, k.c_str());
  return out;
}

TXString FieldsWithTabs(const Line& line) {
  TXString out;
  for (const TXString& f : line) {
    out += f;
    out += "\t";
  }
  return out;
}

}  // namespace

TXString FormatLineMessage(const TXString& format, int64_t lineIndex, const Line& line) {
  CFormatString f(format);
  f << int32_t(lineIndex);
  for (int64_t i = 0; i < 5; ++i) f << FieldOf(line, i);
  return f.Format();
}

void CheckUnicodeFile(ICatalogContent* file, std::vector<TXString>& errors) {
  if (!file) return;
  TXString path;
  file->GetPath(path);
  if (path.IsEmpty()) return;
  std::ifstream in(path.GetStdString(), std::ios::binary);
  if (!in) return;
  unsigned char mark[2] = {0, 0};
  in.read(reinterpret_cast<char*>(mark), 2);
  if (in.gcount() < 2 || mark[0] != 0xFF || mark[1] != 0xFE) errors.push_back(TXString("Expected unicode file!"));
}

void CheckLineCharacters(const Line& line, int64_t lineIndex, std::vector<TXString>& errors) {
  for (const TXString& field : line) {
    for (char16_t unit : field.GetStdWString()) {
      // Only the low eight bits are looked at.
      const unsigned low = unit & 0xFFu;
      if (low >= 0x20 && low <= 0x7E) continue;
      char text[64];
      std::snprintf(text, sizeof text, "Invalid character: 0x%X @ line# %d", low, int(lineIndex));
      errors.push_back(TXString(text));
      break;
    }
  }
}

void CheckEmptyFields(const Line& line, int64_t lineIndex, ICatalogSchema& data, std::vector<TXString>& errors) {
  const int64_t arc = data.FindColumn(TXString("Arc"));
  const int64_t spray = data.FindColumn(TXString("Spray Pattern"));
  if (arc < 0 || spray < 0) return;
  for (const CatalogColumn& col : data.GetColumns()) {
    if (col.optional || col.kind <= 1) continue;
    if (!FieldOf(line, col.index).IsEmpty()) continue;
    // An arc may stay empty where a spray pattern describes the outlet.
    if (col.index == arc && !FieldOf(line, spray).IsEmpty()) continue;
    bool exempt = false;
    for (const char* name : kNeverRequired) exempt = exempt || col.name.EqualNoCase(TXString(name));
    if (exempt) continue;
    TXString text = FormatLineMessage(TXString("Catalog Line (#%d) has empty field: "), lineIndex, line);
    text += col.name;
    errors.push_back(text);
  }
}

void CheckRadiusAndSprayPattern(const Line& line, int64_t lineIndex, ICatalogSchema& data,
                                std::vector<TXString>& errors) {
  const int64_t radius = data.FindColumn(TXString("Radius"));
  const int64_t spray = data.FindColumn(TXString("Spray Pattern"));
  if (radius < 0 || spray < 0) return;
  bool pair = false;
  double first = 0, second = 0;
  if (!data.ParseValuePair(FieldOf(line, radius), 0, radius, pair, first, second)) return;
  auto zero = [](double v) { return DoublesAreNearlyEqual(v, 0); };
  auto add = [&](const char* format) { errors.push_back(FormatLineMessage(TXString(format), lineIndex, line)); };
  const TXString pattern = FieldOf(line, spray);
  if (pattern.IsEmpty()) {
    if ((!pair && zero(first)) || (pair && (zero(first) || zero(second))))
      add("Catalog Line (#%d) expecting non-zero radius: %s %s %s %s %s");
    return;
  }
  if (!pair)
    add("Catalog Line (#%d) expecting double radius value for Strip Spray Pattern: %s %s %s %s %s");
  else if (zero(first) || zero(second))
    add("Catalog Line (#%d) expecting non-zero radius: %s %s %s %s %s");
  else if (first < second || DoublesAreNearlyEqual(first, second))
    add("Catalog Line (#%d) expecting first value be greater than the second for Strip Spray Pattern: %s %s %s "
        "%s %s");
  for (const char* name : kStripPatterns)
    if (pattern.EqualNoCase(TXString(name))) return;
  add("Catalog Line (#%d) unexpected Spray Pattern: %s %s %s %s %s");
  TXString allowed("          Allowed Spray Patterns: ");
  for (size_t i = 0; i < std::size(kStripPatterns); ++i) {
    if (i > 0) allowed += ", ";
    allowed += kStripPatterns[i];
  }
  errors.push_back(allowed);
}

namespace {

// The matching findings of one catalogue line.
void MatchLine(const Line& line, int64_t lineIndex, ICatalog& catalog, ICatalog& performance,
               std::map<Line, int64_t, LineLess>& uses, std::vector<TXString>& errors) {
  std::vector<Line> matches;
  performance.FindLines(matches, line);
  if (matches.empty()) {
    TXString text = FormatLineMessage(TXString("Catalog Line (#%d) without Performance Data: "), lineIndex, line);
    text += FieldsWithTabs(line);
    errors.push_back(text);
    return;
  }
  const std::vector<CatalogColumn>& performanceColumns = performance.GetSchema()->GetColumns();
  const std::vector<CatalogColumn>& catalogueColumns = catalog.GetSchema()->GetColumns();
  const size_t P = performanceColumns.size(), Q = catalogueColumns.size();
  std::vector<std::vector<TXString>> distinctKeySets;
  for (const Line& m : matches) {
    std::vector<TXString> keys(P);
    for (const CatalogColumn& pc : performanceColumns) {
      if (pc.index < 0 || size_t(pc.index) >= P || !pc.performanceKey) continue;
      for (const CatalogColumn& cc : catalogueColumns) {
        if (cc.index < 0 || size_t(cc.index) >= Q || !cc.performanceKey || !cc.name.EqualNoCase(pc.name)) continue;
        keys[size_t(pc.index)] = FieldOf(m, pc.index);
        break;
      }
    }
    bool known = false;
    for (const auto& k : distinctKeySets) known = known || SameNoCase(k, keys);
    if (!known) distinctKeySets.push_back(std::move(keys));
    auto use = uses.find(m);
    if (use != uses.end() && use->second > 0) --use->second;
  }
  if (distinctKeySets.size() < 2) {
    ICatalogSchema& data = *performance.GetSchema();
    const int64_t arc = data.FindColumn(TXString("Arc"));
    const int64_t pressure = data.FindColumn(TXString("Pressure"));
    if (arc < 0 || pressure < 0) return;
    std::vector<std::pair<TXString, TXString>> seen;
    for (const Line& m : matches) {
      const TXString a = FieldOf(m, arc), p = FieldOf(m, pressure);
      bool repeated = false;
      for (const auto& s : seen) repeated = repeated || (s.first.EqualNoCase(a) && s.second.EqualNoCase(p));
      if (repeated) {
        TXString text = FormatLineMessage(
            TXString("Performance catalog line (#%d) with multiple matching pressure values: "), lineIndex, m);
        for (const TXString& f : m) {
          text += "\t";
          text += f;
        }
        errors.push_back(text);
        return;
      }
      seen.emplace_back(a, p);
    }
    return;
  }
  TXString text =
      FormatLineMessage(TXString("Catalog line (#%d) with multiple matching performance data entries: "), lineIndex, line);
  for (const auto& keys : distinctKeySets)
    for (const TXString& k : keys)
      if (!k.IsEmpty()) {
        text += "\t";
        text += k;
      }
  errors.push_back(text);
}

}  // namespace

void ValidateCatalogPerformanceData(CSystemTestIrrigation& test) {
  ICatalog* catalog = Data::GetCatalog(Data::kCatalogOutletRotors);
  if (!catalog) return;
  catalog->Load();
  const SCatalogDef* definition = catalog->GetDefinition();
  if (!definition || definition->key.IsEmpty()) return;
  ICatalog* performance = catalog->GetPerformanceCatalog();
  ICatalogContent* performanceFile = performance ? performance->GetContent() : nullptr;

  std::vector<TXString> errors, performanceCharacterErrors;
  std::map<Line, int64_t, LineLess> uses;
  CheckUnicodeFile(performanceFile, errors);
  if (performanceFile) {
    const std::vector<Line>& lines = performanceFile->GetRows();
    for (size_t i = 0; i < lines.size(); ++i) {
      CheckLineCharacters(lines[i], int64_t(i), performanceCharacterErrors);
      CheckEmptyFields(lines[i], int64_t(i), *performance->GetSchema(), errors);
      ++uses[lines[i]];
    }
  }
  CheckUnicodeFile(catalog->GetContent(), errors);
  const std::vector<Line>& lines = catalog->GetContent()->GetRows();
  for (size_t j = 0; j < lines.size(); ++j) {
    CheckLineCharacters(lines[j], int64_t(j), errors);
    CheckEmptyFields(lines[j], int64_t(j), *catalog->GetSchema(), errors);
    CheckRadiusAndSprayPattern(lines[j], int64_t(j), *catalog->GetSchema(), errors);
    if (performance && performanceFile) MatchLine(lines[j], int64_t(j), *catalog, *performance, uses, errors);
  }

  bool unused = false;
  for (const auto& [line, count] : uses) unused = unused || count > 0;
  if (errors.empty() && performanceCharacterErrors.empty() && !unused) return;

  TXString failure("Failed on catalog file: ");
  failure += ConfigName(definition->key);
  test.ReportFailure(failure, __FILE__, __LINE__);
  Yardlow::Debug::ISystemTestEnvironment* environment = test.Environment();
  if (!environment) return;
  auto detail = [&](const TXString& text) { environment->ReportMessage(text, TXString(), 0); };
  for (const TXString& e : errors) detail(TXString("    ") + e);
  if (!performanceCharacterErrors.empty() && definition->performanceData)
    detail(TXString("    performance file: ") + ConfigName(definition->performanceData->key));
  for (const TXString& e : performanceCharacterErrors) detail(TXString("    ") + e);
  for (const auto& [line, count] : uses)
    if (count > 0) detail(TXString("    Unused Performance Line: ") + FieldsWithTabs(line));
}

}  // namespace Irrigation::Extensions
