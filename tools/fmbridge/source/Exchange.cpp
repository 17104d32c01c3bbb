// The exchange pass: the focus request, the request file run line by line
// through the mode machine, and the result file published by a rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "Bridge.h"

namespace fmbridge {

void ItemWriter::Item(const std::string& bytes) {
  if (!out_) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out_);
  std::fputc('\r', out_);
}

std::string TextModeBytes(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '\x1A') break;
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    out.push_back(c);
  }
  return out;
}

bool ReadExchangeLine(const std::string& input, size_t& at, std::string& line) {
  line.clear();
  if (at >= input.size()) return false;
  while (at < input.size()) {
    char c = input[at++];
    if (c == '\r' || c == '\n') break;
    line.push_back(c);
  }
  return true;
}

void TrimLine(std::string& line) {
  static const char* const kBlank = " \t\r\n\v\f";
  size_t first = line.find_first_not_of(kBlank);
  if (first == std::string::npos) {
    line.clear();
    return;
  }
  size_t last = line.find_last_not_of(kBlank);
  line = line.substr(first, last - first + 1);
}

namespace {

// The value after key, searched from `from`: up to the next ";" or the end.
// `from` moves past the value; a missing key gives an empty value and
// leaves `from` where it was.
std::string KeyValue(const std::string& line, const char* key, size_t& from) {
  size_t at = line.find(key, from);
  if (at == std::string::npos) return {};
  size_t start = at + std::strlen(key);
  size_t end = line.find(';', start);
  if (end == std::string::npos) end = line.size();
  from = end;
  return line.substr(start, end - start);
}

int32_t DecimalValue(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return int32_t(v);
}

void Unescape(std::string& line) {
  for (char& c : line) {
    if (c == 6) c = '\r';
    else if (c == 7) c = '\n';
  }
}

}  // namespace

bool ParseImageParameter(const std::string& line, ImageParameter& out) {
  size_t from = 0;
  std::string file = KeyValue(line, "file=", from);
  out.size = DecimalValue(KeyValue(line, "size=", from));
  out.width = DecimalValue(KeyValue(line, "width=", from));
  out.height = DecimalValue(KeyValue(line, "height=", from));
  out.name = KeyValue(line, "name=", from);
  // The file is one the host put into the exchange folder: a value that
  // climbs out of it or names another place is not read and not deleted.
  if (!IsContainedName(file, false)) return false;
  for (char& c : file)
    if (c == '\\') c = '/';
  out.path = InCommFolder(file);
  return !out.path.empty();
}

void RunRequestLines(const std::string& text, ItemWriter& out, StatementRunner run) {
  enum class Mode { Normal, Condition, Skipping };
  ExchangeContext context;
  Mode mode = Mode::Normal;
  size_t counter = 0;
  size_t at = 0;
  std::string line;
  while (ReadExchangeLine(text, at, line)) {
    TrimLine(line);
    Unescape(line);
    switch (mode) {
      case Mode::Normal:
        if (line == "IF") {
          counter = 0;
          mode = Mode::Condition;
        } else if (line == "ENDIF") {
        } else if (line.find("PARAMS;") != std::string::npos) {
          try {
            ImageParameter p;
            if (ParseImageParameter(line, p)) context.imageParameters.push_back(p);
          } catch (const std::bad_alloc&) {
          }
        } else {
          try {
            run(out, line, context);
            context.imageParameters.clear();
          } catch (const FMError&) {
          } catch (const std::bad_alloc&) {
          }
        }
        break;
      case Mode::Condition:
        if (line == "THEN" || line == "ENDIF") {
          out.Item("1");
          ++counter;
          mode = Mode::Normal;
        } else if (context.values.empty() || counter >= context.values.size() || context.values[counter] != line) {
          // A condition beyond the row's last value has nothing to equal.
          out.Item("0");
          ++counter;
          mode = Mode::Skipping;
        } else {
          ++counter;
        }
        break;
      case Mode::Skipping:
        if (line == "ENDIF") mode = Mode::Normal;
        break;
    }
  }
}

void ExecuteStatement(ItemWriter& out, const std::string& line, ExchangeContext& context) {
  FMX_ExternCallStruct* record = CallRecord();
  OwnEnv env(Fm(FM_ExprEnv_Constructor1));
  if (record && record->cEnvironment) record->cEnvironment(env);
  OwnText statement(Fm(FM_Text_Constructor1));
  Fm(FM_Text_Assign, statement.get(), line.c_str(), kFMEncoding_UTF8);
  OwnText fileName(Fm(FM_Text_Constructor1));
  OwnDataVect parameters(Fm(FM_DataVect_Constructor1));
  OwnRowVect rows(Fm(FM_RowVect_Constructor1));
  context.error = -1;
  for (const ImageParameter& p : context.imageParameters) {
    int fd = open(p.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    FILE* file = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!file) {
      if (fd >= 0) close(fd);
      continue;
    }
    try {
      AddImageParameter(file, p.size, p.width, p.height, p.name, parameters);
    } catch (...) {
      std::fclose(file);
      unlink(p.path.c_str());
      throw;
    }
    std::fclose(file);
    unlink(p.path.c_str());
  }
  try {
    context.error = Fm(FM_ExprEnv_ExecuteFileSQL, static_cast<const FMExprEnv*>(env.get()),
                       static_cast<const FMText*>(statement.get()), static_cast<const FMText*>(fileName.get()),
                       static_cast<const FMDataVect*>(parameters.get()), rows.get());
  } catch (const FMError&) {
    context.error = -1;
  }
  out.Item(std::to_string(context.error));
  if (context.error != 0) return;
  uint32_t rowCount = Fm(FM_RowVect_Size, static_cast<const FMRowVect*>(rows.get()));
  out.Item(std::to_string(rowCount));
  context.rowCount = rowCount;
  uint32_t n = 0;
  for (uint32_t r = 0; r < rowCount; ++r) {
    const FMDataVect* row = Fm(FM_RowVect_At, static_cast<const FMRowVect*>(rows.get()), r);
    uint32_t columns = Fm(FM_DataVect_Size, row);
    out.Item(std::to_string(columns));
    context.values.clear();
    for (uint32_t c = 0; c < columns; ++c) {
      const FMData* value = Fm(FM_DataVect_At, row, c);
      std::string item;
      if (Fm(FM_Data_GetNativeType, value) == kFMNative_Container) {
        ++n;
        WriteContainerImages(value, context.values.empty() ? std::string() : context.values.front(), n);
      } else {
        item = TextToUtf8(Fm(FM_Data_GetAsText, value));
        for (char& ch : item) {
          if (ch == '\r') ch = 6;
          else if (ch == '\n') ch = 7;
        }
      }
      context.values.push_back(item);
      out.Item(item);
    }
  }
}

namespace {

// Longest request file read. The file comes from outside the process, and
// its lines, however long, are each held whole: a file of any size read
// whole, or one endless line, exhausts memory (input handled unsafely). A
// bigger file is no request of the host's: it is handled as an unusable one
// (deleted unread), never read in part.
constexpr size_t kMaxRequestBytes = size_t(64) << 20;

bool ReadWhole(FILE* f, std::string& out) {
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (out.size() + n > kMaxRequestBytes) return false;
    out.append(buffer, n);
  }
  return !std::ferror(f);
}

}  // namespace

void RunExchangePass() {
  if (CommFolder().empty()) return;
  const std::string& focus = FocusNotifyFilePath();
  int ffd = open(focus.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (ffd >= 0) {
    ActivateHostWindow();
    close(ffd);
  }
  unlink(focus.c_str());

  const std::string& inPath = CommInFilePath();
  int ifd = open(inPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  FILE* in = ifd >= 0 ? fdopen(ifd, "rb") : nullptr;
  if (!in) {
    if (ifd >= 0) close(ifd);
    unlink(inPath.c_str());
    return;
  }
  std::string raw;
  bool read = ReadWhole(in, raw);
  if (!read || raw.size() < 3 || raw.compare(0, 3, "\xEF\xBB\xBF") != 0) {
    std::fclose(in);
    unlink(inPath.c_str());
    return;
  }
  std::string tmpPath = CommOutFilePath() + "_TMP";
  int ofd = open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  FILE* out = ofd >= 0 ? fdopen(ofd, "wb") : nullptr;
  if (!out && ofd >= 0) close(ofd);
  if (out) std::fwrite("\xEF\xBB\xBF", 1, 3, out);
  ItemWriter writer(out);
  try {
    RunRequestLines(TextModeBytes(raw.substr(3)), writer, &ExecuteStatement);
  } catch (const std::bad_alloc&) {
  }
  if (out) {
    std::fputc('\r', out);
    std::fclose(out);
    // Published under the result name only when none is there: link fails on
    // an existing name, so an unread result is never replaced.
    if (link(tmpPath.c_str(), CommOutFilePath().c_str()) == 0) unlink(tmpPath.c_str());
  }
  std::fclose(in);
  unlink(inPath.c_str());
}

}  // namespace fmbridge
