#include "data/Performance.h"

#include <set>
#include <string>

namespace Irrigation::Data {

namespace {

// Builds the value from the reader's events, refusing a member name that
// repeats within one object and nesting beyond the bound.
class StrictBuilder : public nlohmann::json_sax<PerformanceJson> {
 public:
  explicit StrictBuilder(PerformanceJson& root) : fRoot(root) {}

  bool null() override { return Put(PerformanceJson(nullptr)); }
  bool boolean(bool v) override { return Put(PerformanceJson(v)); }
  bool number_integer(number_integer_t v) override { return Put(PerformanceJson(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Put(PerformanceJson(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Put(PerformanceJson(v)); }
  bool string(string_t& v) override { return Put(PerformanceJson(v)); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(PerformanceJson::object()); }
  bool key(string_t& k) override {
    Frame& f = fStack.back();
    if (!f.keys.insert(k).second) return false;
    f.key = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(PerformanceJson::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Frame {
    PerformanceJson* value;
    std::set<std::string> keys;
    std::string key;
  };
  // Places a value into the open container (or as the root); answers where.
  PerformanceJson* Place(PerformanceJson v) {
    if (fStack.empty()) {
      fRoot = std::move(v);
      return &fRoot;
    }
    Frame& f = fStack.back();
    if (f.value->is_array()) {
      f.value->push_back(std::move(v));
      return &f.value->back();
    }
    PerformanceJson& slot = (*f.value)[f.key];
    slot = std::move(v);
    return &slot;
  }
  bool Put(PerformanceJson v) {
    Place(std::move(v));
    return true;
  }
  bool Open(PerformanceJson container) {
    if (fStack.size() >= kMaxPerformanceDepth) return false;
    PerformanceJson* placed = Place(std::move(container));
    fStack.push_back({placed, {}, {}});
    return true;
  }
  bool Close() {
    fStack.pop_back();
    return true;
  }

  PerformanceJson& fRoot;
  std::vector<Frame> fStack;
};

}  // namespace

bool ParsePerformanceText(const TXString& text, PerformanceJson& target) {
  if (text.IsEmpty()) return false;
  target = PerformanceJson();
  std::string utf8 = text.GetStdString();
  PerformanceJson parsed;
  StrictBuilder builder(parsed);
  bool ok = false;
  try {
    // Strict: the whole text is one value, nothing may follow it.
    ok = PerformanceJson::sax_parse(utf8, &builder, nlohmann::json::input_format_t::json, true);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) return false;
  target = std::move(parsed);
  return true;
}

TXString GetMemberText(const PerformanceJson& object, const char* name, const TXString& defaultValue) {
  if (!object.is_object()) return defaultValue;
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return defaultValue;
  return TXString(it->get_ref<const std::string&>());
}

std::vector<PerformanceJson> GetPerformanceRows(const PerformanceJson& table) {
  std::vector<PerformanceJson> rows;
  if (!table.is_object()) return rows;
  auto it = table.find("data");
  if (it == table.end() || !it->is_array()) return rows;
  for (const PerformanceJson& element : *it)
    rows.push_back(element.is_object() ? element : PerformanceJson::object());
  return rows;
}

bool HasPerformanceText(const TXString& text) { return !text.IsEmpty() && !text.Equal(" "); }

}  // namespace Irrigation::Data
