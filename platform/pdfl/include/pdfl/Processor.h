// The PDF processor: Ghostscript's C API, in-process, for the conversions
// that rewrite a whole document: PDF/A, the optimised copy with downsampled
// images, and one page as vector Encapsulated PostScript. Files in, files
// out: the callers keep both in a folder of their own. Ghostscript is not
// re-entrant, so every run holds one lock; an instance lives for one run.
// No exception and no Ghostscript error leaves these functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pdfl/Pdfl.h"

namespace pdfl {

// Whether the processor can run here: the library's revision is one that has
// the options used below, and the ICC profile of the PDF/A output intent is
// there. Cheap; starts no instance.
bool ProcessorAvailable(std::string* why = nullptr);
// The processor's function table, fetched by name and version ("ADBE:PDFProcessor",
// version 1; null for any other): initialise (true when the processor can
// run here), convert an open document to PDF/A into a file of the in-memory
// file system, terminate.
struct ProcessorTable;
const ProcessorTable* GetProcessorTable(const std::string& name, uint32_t version);

// The profile embedded as the PDF/A output intent (sRGB), or empty.
std::string OutputIntentProfile();

// Called once per page the processor has begun: 0-based index, page count.
using PageProgress = std::function<void(int pageIndex, int pageCount)>;

// The document at `input` as PDF/A-`part` (1, 2 or 3), conformance B, with
// its colours in RGB and an sRGB output intent, written to `output`.
bool ConvertToPDFA(const std::string& input, const std::string& output, int part, const PageProgress& progress,
                   std::string* why = nullptr);

// Downsampling of one kind of image: images above `upper` pixels per inch
// become `target` pixels per inch (target <= upper).
enum DownsampleMethod : int { kDefaultMethod = 0, kAverage = 1, kSubsample = 2, kBicubic = 3 };
struct ImageDownsampling {
  bool on = false;
  int upper = 0;
  int target = 0;
  // kDefaultMethod: averaging, subsampling for monochrome images (the only
  // way they can be brought down).
  DownsampleMethod method = kDefaultMethod;
};
enum ImageKind : int { kColourImages = 0, kGreyImages = 1, kMonoImages = 2 };

// A rewritten copy of the document at `input`: objects and streams
// compressed, fonts subset, duplicate images shared, images downsampled as
// `images` (indexed by ImageKind) says.
bool WriteOptimised(const std::string& input, const std::string& output, const ImageDownsampling images[3],
                    std::string* why = nullptr);

// The optimiser's settings as its callers fill them: numbered options
// (1 to 34) and, per image kind (1 colour, 2 grey, 3 monochrome), the
// resolutions and two values. What the processor has a counterpart of is
// applied: option 1 downsamples colour and grey images, option 3
// monochrome ones, each kind at its resolutions with its first value as
// the method (1 averaging, 2 subsampling, 3 bicubic; monochrome images are
// always subsampled). The other options and values are the settings of
// optimiser passes the processor makes on its own (it always compresses
// objects and streams, subsets fonts and shares duplicate images).
struct OptimizerImageSettings {
  int16_t upperResolution = 0;
  int16_t targetResolution = 0;
  int32_t first = 0;
  int32_t second = 0;
};
struct OptimizerSettings {
  int32_t options[35] = {};  // numbered from 1
  OptimizerImageSettings images[4];
};
bool WriteOptimised(const std::string& input, const std::string& output, const OptimizerSettings& settings,
                    std::string* why = nullptr);

class Document;
// The two conversions of an open document into a file of the in-memory file
// system (`memoryOutput`, created or replaced). The processor works on disk
// files: the library stages the document and the result in a folder of its
// own (mode 0700, a unique name in the temporary folder), gone with
// everything in it when the call ends.
bool ConvertToPDFA(const Document& doc, const std::string& memoryOutput, int part, const PageProgress& progress,
                   std::string* why = nullptr);
bool WriteOptimised(const Document& doc, const std::string& memoryOutput, const OptimizerSettings& settings,
                    std::string* why = nullptr);

struct ProcessorTable {
  bool (*initialise)();
  bool (*convertToPDFA)(const Document& doc, const std::string& memoryOutput, int part, const PageProgress& progress);
  void (*terminate)();
};

// One 1-based page of the document at `input` as vector EPS: the page's
// crop box is the page, and `box` (in points, left, bottom, right, top of
// the displayed page, usually 0 0 width height) becomes the EPS's bounding
// box in place of the marks' own.
bool WriteEPS(const std::string& input, const std::string& output, int page, const Rect& box,
              std::string* why = nullptr);

}  // namespace pdfl
