// Ghostscript behind one lock: an instance per run, its standard output and
// error caught (none of it reaches the host's), SAFER always on, arguments
// in UTF-8. The page lines it prints while it works ("Processing pages 1
// through N.", "Page K") are the progress of a conversion.
#include "pdfl/Processor.h"

#include <stdlib.h>

#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "pdfl/Pdfl.h"

namespace pdfl {

namespace {

// The oldest revision with the file-permission options used below.
constexpr long kOldestRevision = 9500;

// Ghostscript keeps global state: one run at a time in this module.
std::mutex& ProcessorMutex() {
  static std::mutex m;
  return m;
}

long Revision() {
  gsapi_revision_t r{};
  if (gsapi_revision(&r, sizeof r) != 0) return 0;
  return r.revision;
}

// What one run printed on its error stream, and the page lines of its
// standard output turned into progress calls.
struct Run {
  std::string err, line;
  const PageProgress* progress = nullptr;
  int first = 1, count = 0, begun = 0;
  static constexpr size_t kCap = 1 << 20;  // kept of the error stream

  void Line(const std::string& text) {
    int a = 0, b = 0;
    if (std::sscanf(text.c_str(), "Processing pages %d through %d.", &a, &b) == 2 && b >= a) {
      first = a;
      count = b - a + 1;
      return;
    }
    int page = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "Page %d%c", &page, &rest) != 1 || count <= 0 || page < first ||
        page >= first + count)
      return;
    ++begun;
    if (progress && *progress) (*progress)(page - first, count);
  }
  void Out(const char* s, int n) {
    for (int i = 0; i < n; ++i) {
      if (s[i] == '\n') {
        Line(line);
        line.clear();
      } else if (line.size() < 256) {
        line += s[i];
      }
    }
  }
};

int StdIn(void*, char*, int) { return 0; }  // nothing to read: end of file
int StdOut(void* handle, const char* s, int n) {
  try {
    static_cast<Run*>(handle)->Out(s, n);
  } catch (const std::exception&) {
  }
  return n;
}
int StdErr(void* handle, const char* s, int n) {
  auto* run = static_cast<Run*>(handle);
  try {
    if (run->err.size() < Run::kCap) run->err.append(s, size_t(n));
  } catch (const std::exception&) {
  }
  return n;
}

// The output file as Ghostscript reads it: "%" starts a page-number format.
std::string OutputFileArgument(const std::string& path) {
  std::string s = "-sOutputFile=";
  for (char c : path) {
    if (c == '%') s += '%';
    s += c;
  }
  return s;
}

// Runs Ghostscript with the arguments (without the program name) and answers
// whether it ended without error, began at least one page (it ends without
// error when the document has none of the pages asked for) and wrote a
// non-empty output file.
bool RunProcessor(const std::vector<std::string>& arguments, const std::string& output, const PageProgress* progress,
                  std::string* why) {
  std::lock_guard<std::mutex> lock(ProcessorMutex());
  Run run;
  run.progress = progress;
  void* instance = nullptr;
  if (gsapi_new_instance(&instance, &run) < 0 || !instance) {
    if (why) *why = "Ghostscript cannot start an instance";
    return false;
  }
  std::vector<std::string> args;
  args.reserve(arguments.size() + 6);
  args.push_back("gs");
  // Never without SAFER: the documents are outside input.
  for (const char* a : {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT"}) args.push_back(a);
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int code = gsapi_set_stdio_with_handle(instance, StdIn, StdOut, StdErr, &run);
  if (code >= 0) code = gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
  if (code >= 0) code = gsapi_init_with_args(instance, int(argv.size() - 1), argv.data());
  const int exitCode = gsapi_exit(instance);
  if (code == 0 || code == gs_error_Quit) code = exitCode;
  gsapi_delete_instance(instance);
  if (!run.line.empty()) run.Line(run.line);
  std::error_code ec;
  const auto written = std::filesystem::file_size(output, ec);
  const bool ok = code >= 0 && run.begun > 0 && !ec && written > 0;
  if (!ok && why) {
    *why = "Ghostscript answered " + std::to_string(code) + " after " + std::to_string(run.begun) + " pages";
    if (!run.err.empty()) *why += ": " + run.err.substr(0, 2000);
  }
  return ok;
}

// A PostScript string literal of any bytes.
std::string PostScriptString(const std::string& text) {
  std::string s = "(";
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      s += '\\';
      s += char(c);
    } else if (c < 0x20 || c > 0x7e) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      s += octal;
    } else {
      s += char(c);
    }
  }
  return s + ")";
}

}  // namespace

std::string OutputIntentProfile() {
  std::vector<std::string> candidates = {"/usr/share/color/icc/ghostscript/srgb.icc"};
  const long r = Revision();
  if (r > 0) {
    char folder[96];
    std::snprintf(folder, sizeof folder, "/usr/share/ghostscript/%ld.%02ld.%ld/iccprofiles/srgb.icc", r / 1000,
                  (r / 10) % 100, r % 10);
    candidates.push_back(folder);
  }
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) return c;
  }
  return {};
}

bool ProcessorAvailable(std::string* why) {
  const long r = Revision();
  if (r < kOldestRevision) {
    if (why) *why = r ? "Ghostscript " + std::to_string(r) + " is too old" : "no Ghostscript";
    return false;
  }
  if (OutputIntentProfile().empty()) {
    if (why) *why = "no sRGB profile for the PDF/A output intent";
    return false;
  }
  return true;
}

bool ConvertToPDFA(const std::string& input, const std::string& output, int part, const PageProgress& progress,
                   std::string* why) {
  try {
    if (part < 1 || part > 3) {
      if (why) *why = "no PDF/A part " + std::to_string(part);
      return false;
    }
    const std::string profile = OutputIntentProfile();
    if (profile.empty()) {
      if (why) *why = "no sRGB profile for the PDF/A output intent";
      return false;
    }
    // The output intent: the profile as a stream, the intent dictionary,
    // and the catalogue's list of intents.
    const std::string intent =
        "[/_objdef {icc_PDFA} /type /stream /OBJ pdfmark "
        "[{icc_PDFA} << /N 3 >> /PUT pdfmark "
        "[{icc_PDFA} " + PostScriptString(profile) + " (r) file /PUT pdfmark "
        "[/_objdef {OutputIntent_PDFA} /type /dict /OBJ pdfmark "
        "[{OutputIntent_PDFA} << /Type /OutputIntent /S /GTS_PDFA1 /DestOutputProfile {icc_PDFA} "
        "/OutputConditionIdentifier (sRGB) /Info (sRGB IEC61966-2.1) >> /PUT pdfmark "
        "[{Catalog} << /OutputIntents [{OutputIntent_PDFA}] >> /PUT pdfmark";
    return RunProcessor({"-sDEVICE=pdfwrite", "-dPDFA=" + std::to_string(part),
                         // What PDF/A does not allow is left out, and the file stays PDF/A.
                         "-dPDFACompatibilityPolicy=1", "-sColorConversionStrategy=RGB",
                         "-sProcessColorModel=DeviceRGB", "--permit-file-read=" + profile, OutputFileArgument(output),
                         "-c", intent, "-f", input},
                        output, &progress, why);
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
}

bool WriteOptimised(const std::string& input, const std::string& output, const ImageDownsampling images[3],
                    std::string* why) {
  try {
    std::vector<std::string> args = {"-sDEVICE=pdfwrite", "-dDetectDuplicateImages=true", "-dCompressFonts=true",
                                     "-dSubsetFonts=true"};
    const char* kinds[3] = {"Color", "Gray", "Mono"};
    for (int k = 0; k < 3; ++k) {
      const ImageDownsampling& d = images[k];
      const std::string kind = kinds[k];
      const bool on = d.on && d.target > 0 && d.upper >= d.target;
      args.push_back("-dDownsample" + kind + "Images=" + (on ? "true" : "false"));
      if (!on) continue;
      // Images above threshold x resolution are brought down to the resolution.
      char threshold[32];
      std::snprintf(threshold, sizeof threshold, "%.6f", double(d.upper) / double(d.target));
      args.push_back("-d" + kind + "ImageResolution=" + std::to_string(d.target));
      args.push_back("-d" + kind + "ImageDownsampleThreshold=" + threshold);
      // Monochrome images can only be subsampled.
      const char* method = "/Average";
      if (k == kMonoImages || d.method == kSubsample)
        method = "/Subsample";
      else if (d.method == kBicubic)
        method = "/Bicubic";
      args.push_back("-d" + kind + "ImageDownsampleType=" + method);
    }
    args.push_back(OutputFileArgument(output));
    args.push_back("-f");
    args.push_back(input);
    return RunProcessor(args, output, nullptr, why);
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
}

bool WriteOptimised(const std::string& input, const std::string& output, const OptimizerSettings& settings,
                    std::string* why) {
  ImageDownsampling images[3];
  for (int kind = 1; kind <= 3; ++kind) {
    const OptimizerImageSettings& i = settings.images[kind];
    const int32_t method = i.first;
    images[kind - 1] = ImageDownsampling{settings.options[kind == 3 ? 3 : 1] != 0, i.upperResolution,
                                         i.targetResolution,
                                         method >= kAverage && method <= kBicubic ? DownsampleMethod(method)
                                                                                  : kDefaultMethod};
  }
  return WriteOptimised(input, output, images, why);
}

namespace {

// Puts the box into the EPS's bounding-box comments (inside its header).
bool SetBoundingBox(const std::string& path, const Rect& box) {
  std::string eps;
  {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    eps.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t headerEnd = eps.find("%%EndComments");
  if (eps.rfind("%!PS-Adobe-", 0) != 0 || headerEnd == std::string::npos) return false;
  char whole[128], exact[160];
  std::snprintf(whole, sizeof whole, "%%%%BoundingBox: %.0f %.0f %.0f %.0f", std::floor(box.left),
                std::floor(box.bottom), std::ceil(box.right), std::ceil(box.top));
  std::snprintf(exact, sizeof exact, "%%%%HiResBoundingBox: %.2f %.2f %.2f %.2f", box.left, box.bottom, box.right,
                box.top);
  bool replaced = false;
  auto replace = [&](const std::string& key, const std::string& line) {
    const size_t at = eps.find("\n" + key);
    if (at == std::string::npos || at > headerEnd) return;
    const size_t end = eps.find('\n', at + 1);
    eps.replace(at + 1, end - at - 1, line);
    replaced = true;
  };
  // The exact box first: "%%BoundingBox:" is no prefix of it.
  replace("%%HiResBoundingBox:", exact);
  replace("%%BoundingBox:", whole);
  if (!replaced) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(eps.data(), std::streamsize(eps.size()));
  return bool(out);
}

}  // namespace

bool WriteEPS(const std::string& input, const std::string& output, int page, const Rect& box, std::string* why) {
  try {
    if (page < 1) {
      if (why) *why = "no page " + std::to_string(page);
      return false;
    }
    const std::string number = std::to_string(page);
    if (!RunProcessor({"-sDEVICE=eps2write", "-dUseCropBox", "-dFirstPage=" + number, "-dLastPage=" + number,
                       OutputFileArgument(output), "-f", input},
                      output, nullptr, why))
      return false;
    if (!SetBoundingBox(output, box)) {
      if (why) *why = "the EPS has no bounding box to set";
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return false;
  }
}

namespace {

// A private folder for one run of the processor, removed with its files.
class StagingFolder {
 public:
  StagingFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ydpdf-XXXXXX";
    if (mkdtemp(pattern.data())) fPath = pattern;  // mkdtemp makes it 0700
  }
  ~StagingFolder() {
    std::error_code ec;
    if (!fPath.empty()) std::filesystem::remove_all(fPath, ec);
  }
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;
  bool Made() const { return !fPath.empty(); }
  std::string File(const char* name) const { return fPath + "/" + name; }

 private:
  std::string fPath;
};

// The document into the staging folder, the run, and its result into the
// in-memory file system.
template <class RunFn>
bool StagedRun(const Document& doc, const std::string& memoryOutput, std::string* why, RunFn run) {
  StagingFolder folder;
  if (!folder.Made()) {
    if (why) *why = "no staging folder";
    return false;
  }
  const std::string input = folder.File("Source.pdf"), output = folder.File("Result.pdf");
  if (!doc.SaveFile(input) || !run(input, output)) return false;
  std::ifstream in(output, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !bytes.empty() && WriteMemoryFile(memoryOutput, bytes.data(), bytes.size());
}

}  // namespace

bool ConvertToPDFA(const Document& doc, const std::string& memoryOutput, int part, const PageProgress& progress,
                   std::string* why) {
  return StagedRun(doc, memoryOutput, why, [&](const std::string& input, const std::string& output) {
    return ConvertToPDFA(input, output, part, progress, why);
  });
}

bool WriteOptimised(const Document& doc, const std::string& memoryOutput, const OptimizerSettings& settings,
                    std::string* why) {
  return StagedRun(doc, memoryOutput, why, [&](const std::string& input, const std::string& output) {
    return WriteOptimised(input, output, settings, why);
  });
}

const ProcessorTable* GetProcessorTable(const std::string& name, uint32_t version) {
  static const ProcessorTable kTable{
      [] { return ProcessorAvailable(); },
      [](const Document& doc, const std::string& output, int part, const PageProgress& progress) {
        return ConvertToPDFA(doc, output, part, progress);
      },
      [] {}};
  return name == "ADBE:PDFProcessor" && version == 1 ? &kTable : nullptr;
}

}  // namespace pdfl
