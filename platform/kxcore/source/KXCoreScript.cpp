/*
 * Turns text lines into scripted answers and plays them back onto a routine's argument table and
 * parameter record. Queue splits a line into words, parses the edits and stores the answer under
 * the routine's name; Next hands out the oldest and removes it. The caller writes its own results
 * first and then passes the answer to Apply, which makes the edits one by one and logs those it
 * refuses. Describe keeps no state and only reads the table.
 */
#include "KXCoreScript.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace kxcore {

using YDFC::ExtensionSupport::PluginLibraryValueRecord;

namespace {

std::vector<std::string> Words(const std::string& line) {
  // Blank-separated; a double-quoted stretch keeps its blanks (quotes dropped).
  std::vector<std::string> out;
  std::string word;
  // The second flag records that a word has begun, so "" yields an empty word while a run of
  // blanks yields none. An unclosed quote runs to the end of the line.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) out.push_back(word);
  return out;
}

bool Integer(const std::string& text, long long& out) {
  if (text.empty()) return false;
  // strtoll reports overflow only through errno and never clears it, so it is zeroed first. The
  // whole text must be used up: 12 is taken, 12x is not.
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == 0;
}

bool ParseEdit(const std::string& word, Edit& out) {
  // The first equals sign splits the word, so text@56=a=b writes a=b at byte 56.
  size_t eq = word.find('=');
  if (eq == std::string::npos) return false;
  std::string target = word.substr(0, eq);
  out.value = word.substr(eq + 1);
  long long n = 0;
  if (target.rfind("arg", 0) == 0) {
    if (!Integer(target.substr(3), n) || n < 0 || n > 11) return false;
    out.kind = Edit::kArg;
    out.where = int32_t(n);
    return true;
  }
  size_t at = target.find('@');
  if (at == std::string::npos || !Integer(target.substr(at + 1), n) || n < 0 || n > 1 << 20) return false;
  static const std::pair<const char*, Edit::Kind> kinds[] = {
      {"text", Edit::kText}, {"byte", Edit::kByte}, {"short", Edit::kShort}, {"int", Edit::kInt}, {"real", Edit::kReal}};
  for (const auto& [name, kind] : kinds)
    if (target.compare(0, at, name) == 0 && std::strlen(name) == at) {
      out.kind = kind;
      out.where = int32_t(n);
      return true;
    }
  return false;
}

size_t WidthOf(Edit::Kind kind) {
  switch (kind) {
    case Edit::kText:
      return sizeof(TXString);
    case Edit::kByte:
      return 1;
    case Edit::kShort:
      return 2;
    case Edit::kInt:
      return 4;
    case Edit::kReal:
      return 8;
    default:
      return 0;
  }
}

}  // namespace

bool Script::Queue(const std::string& line, std::string* why) {
  auto words = Words(line);
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return false;
  };
  if (words.size() < 2) return fail("usage: <routine> yes|no [edit ...]");
  Answer answer;
  if (words[1] == "yes" || words[1] == "1")
    answer.flag = true;
  else if (words[1] == "no" || words[1] == "0")
    answer.flag = false;
  else
    return fail("the answer is yes or no, not \"" + words[1] + "\"");
  for (size_t i = 2; i < words.size(); ++i) {
    Edit edit;
    if (!ParseEdit(words[i], edit)) return fail("not an edit: \"" + words[i] + "\"");
    answer.edits.push_back(edit);
  }
  // Reached only when every word was accepted, so a malformed line queues nothing. The name is not
  // checked against any list: a misspelt one is queued and keeps counting in Pending.
  fQueues[words[0]].push_back(std::move(answer));
  return true;
}

bool Script::Next(const std::string& routine, Answer& out) {
  auto it = fQueues.find(routine);
  // A queue that was used up stays in the map empty, so finding the name is not enough.
  if (it == fQueues.end() || it->second.empty()) return false;
  out = std::move(it->second.front());
  it->second.pop_front();
  return true;
}

size_t Script::Pending() const {
  size_t n = 0;
  for (const auto& [name, queue] : fQueues) n += queue.size();
  return n;
}

void Script::Reset() {
  fQueues.clear();
  fLog.clear();
  longs.clear();
  texts.clear();
}

void Script::Apply(const std::string& routine, const Answer& answer, PluginLibraryValueRecord* table, void* record,
                   size_t recordSize) {
  for (const Edit& edit : answer.edits) {
    // A refused edit is logged and skipped; the edits after it are still made.
    auto refuse = [&](const std::string& why) { Log(routine + ": edit refused: " + why); };
    if (edit.kind == Edit::kArg) {
      PluginLibraryValueRecord& entry = table[edit.where];
      long long n = 0;
      if (entry.type == 4 || entry.type == 3) {
        if (!Integer(edit.value, n)) {
          refuse("entry " + std::to_string(edit.where) + " takes an integer");
          continue;
        }
        int32_t v = int32_t(n);
        std::memcpy(&entry.value, &v, sizeof(v));
      } else if (entry.type == 19 || entry.type == 18) {
        entry.text = TXString(edit.value);
      } else if (entry.type == 17) {
        entry.value.bytes[0] = edit.value == "1" || edit.value == "yes";
      } else {
        refuse("entry " + std::to_string(edit.where) + " of type " + std::to_string(entry.type));
      }
      continue;
    }
    size_t width = WidthOf(edit.kind);
    size_t at = size_t(edit.where);
    // The whole field must lie inside: in a 408-byte record int@404 ends at 408 and is taken,
    // int@405 is refused. A size of 0 refuses every field.
    if (!record || at + width > recordSize) {
      refuse("offset " + std::to_string(at) + " outside the record");
      continue;
    }
    uint8_t* base = static_cast<uint8_t*>(record);
    if (edit.kind == Edit::kText) {
      // The text is assigned to a TXString already living in the record, so the offset has to be
      // one where such an object can start; the assignment replaces its old content.
      if (at % 8 != 0) {
        refuse("a text at offset " + std::to_string(at));
        continue;
      }
      *reinterpret_cast<TXString*>(base + at) = TXString(edit.value);
      continue;
    }
    if (edit.kind == Edit::kReal) {
      double v = std::strtod(edit.value.c_str(), nullptr);
      std::memcpy(base + at, &v, sizeof(v));
      continue;
    }
    long long n = 0;
    if (!Integer(edit.value, n)) {
      refuse("offset " + std::to_string(at) + " takes an integer");
      continue;
    }
    if (edit.kind == Edit::kByte) {
      // Keeps the low 8 bits: 300 is written as 44.
      base[at] = uint8_t(n);
    } else if (edit.kind == Edit::kShort) {
      int16_t v = int16_t(n);
      std::memcpy(base + at, &v, sizeof(v));
    } else {
      int32_t v = int32_t(n);
      std::memcpy(base + at, &v, sizeof(v));
    }
  }
}

std::string Describe(const std::string& routine, const PluginLibraryValueRecord* table) {
  // Unused entries after the last used one are left out; one between used entries shows as "-".
  // Types 3, 36 and 17, the first holding 2, print as "NAME 0=2 1=record 2=flag".
  int last = -1;
  for (int i = 0; i < 11; ++i)
    if (table[i].type != 1 && table[i].type != 0) last = i;  // both mark an unused entry
  std::ostringstream out;
  out << routine;
  for (int i = 0; i <= last; ++i) {
    const PluginLibraryValueRecord& e = table[i];
    out << " " << i << "=";
    int32_t v = 0;
    std::memcpy(&v, &e.value, sizeof(v));
    switch (e.type) {
      case 0:
      case 1:
        out << "-";
        break;
      case 3:
        out << v;
        break;
      case 4:
        out << "&" << v;
        break;
      case 17:
        out << "flag";
        break;
      case 18:
        out << "\"" << e.text.GetStdString() << "\"";
        break;
      case 19:
        out << "&\"" << e.text.GetStdString() << "\"";
        break;
      case 25:
      case 26:
        out << (e.value.handle ? "object" : "null");
        break;
      case 36:
        out << "record";
        break;
      default:
        out << "(type " << e.type << ")";
    }
  }
  return out.str();
}

}  // namespace kxcore
