// Printing a document: PostScript pages to the spooler or to a file stream.
#include "pdfl/Print.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

#include "Impl.h"
#include "pdfl/Processor.h"
#include "Win32Print.h"

namespace pdfl {

std::unique_ptr<FileStream> FileStream::Open(const std::string& path) {
  if (path.empty()) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return nullptr;
  return std::unique_ptr<FileStream>(new (std::nothrow) FileStream(f));
}

// Writes an empty file straight away, so a path that cannot be written fails here and not only at
// Close.
std::unique_ptr<FileStream> FileStream::OpenMemory(const std::string& path) {
  if (path.empty() || !WriteMemoryFile(path, nullptr, 0)) return nullptr;
  std::unique_ptr<FileStream> stream(new (std::nothrow) FileStream(nullptr));
  if (stream) {
    stream->fInMemory = true;
    stream->fMemoryPath = path;
  }
  return stream;
}

// Closes a file that Close has not. An in-memory stream dropped without Close loses its bytes,
// since only Close hands them to WriteMemoryFile.
FileStream::~FileStream() {
  if (fFile) std::fclose(fFile);
}

// A failure sticks: once fFailed is set, later writes and Close answer false. Null bytes pass only
// with a count of zero. After Close an in-memory stream has no path and no fFile, so it falls
// through to the refusal below.
bool FileStream::Write(const void* bytes, size_t count) {
  if (fInMemory && !fMemoryPath.empty() && (bytes || !count)) {
    try {
      fBytes.append(static_cast<const char*>(bytes), count);
    } catch (const std::bad_alloc&) {
      fFailed = true;
    }
    return !fFailed;
  }
  if (!fFile || (count && !bytes)) return false;
  if (count && std::fwrite(bytes, 1, count, fFile) != count) fFailed = true;
  return !fFailed;
}

// Buffered bytes may reach the disk only in fclose, so its result counts as well as the earlier
// writes. Clearing fFile or fMemoryPath makes a second Close answer false, and keeps the
// destructor from closing the file twice.
bool FileStream::Close() {
  if (fInMemory) {
    if (fMemoryPath.empty()) return false;
    const bool written = !fFailed && WriteMemoryFile(fMemoryPath, fBytes.data(), fBytes.size());
    fMemoryPath.clear();
    fBytes.clear();
    return written;
  }
  if (!fFile) return false;
  const bool closed = std::fclose(fFile) == 0;
  fFile = nullptr;
  return closed && !fFailed;
}

namespace {

// Where the pages go: the stream, or an open printer's job.
class Output {
 public:
  virtual ~Output() = default;
  virtual bool BeginPage() { return true; }
  virtual bool Write(const std::vector<uint8_t>& bytes) = 0;
  virtual bool EndPage() { return true; }
};

class StreamOutput : public Output {
 public:
  explicit StreamOutput(FileStream& stream) : fStream(stream) {}
  bool Write(const std::vector<uint8_t>& bytes) override { return fStream.Write(bytes.data(), bytes.size()); }

 private:
  FileStream& fStream;
};

class PrinterOutput : public Output {
 public:
  ~PrinterOutput() override {
    // A job not ended (a failure or a stop) is dropped with the handle.
    if (fPrinter) ClosePrinter(fPrinter);
  }
  bool Begin(const PrintUserParams& params) {
    PRINTER_DEFAULTSW defaults{nullptr, static_cast<DEVMODEW*>(params.deviceMode), 0};
    if (!params.printerName || !OpenPrinterW(params.printerName, &fPrinter, &defaults)) {
      // Keeps the destructor from closing a handle that was not opened.
      fPrinter = nullptr;
      return false;
    }
    // DOC_INFO_1W takes writable strings, hence the local copies, which must outlive the
    // StartDocPrinterW call.
    std::u16string name = params.documentName ? params.documentName : u"";
    // RAW has the spooler pass the bytes on as they are, so the printer itself must understand
    // PostScript.
    std::u16string raw = u"RAW";
    DOC_INFO_1W info{name.data(), nullptr, raw.data()};
    return StartDocPrinterW(fPrinter, 1, &info) != 0;
  }
  bool BeginPage() override { return StartPagePrinter(fPrinter); }
  bool Write(const std::vector<uint8_t>& bytes) override {
    DWORD written = 0;
    // A short write counts as a failure even when the call succeeds.
    return WritePrinter(fPrinter, bytes.data(), DWORD(bytes.size()), &written) && written == bytes.size();
  }
  bool EndPage() override { return EndPagePrinter(fPrinter); }
  bool End() { return EndDocPrinter(fPrinter); }

 private:
  HANDLE fPrinter = nullptr;
};

std::vector<uint8_t> JobHeader(const PrintParams& p, int pages) {
  char head[256];
  // "%%%%" prints as "%%". The five numbers take at most 11 characters each, so the header fits
  // the buffer.
  std::snprintf(head, sizeof head,
                "%%!PS-Adobe-3.0\n%%%%DocumentMedia: Default %d %d 0 () ()\n%%%%Pages: %d\n%%%%EndComments\n"
                "<< /PageSize [%d %d] >> setpagedevice\n",
                p.paperWidth, p.paperHeight, pages, p.paperWidth, p.paperHeight);
  return std::vector<uint8_t>(head, head + std::strlen(head));
}

// The job header travels with the first page and the trailer with the last, so both fall inside a
// page of the printer's job. Three pages give three writes: header and page 1, page 2, page 3 and
// trailer.
bool PrintPages(const Document& doc, const PrintUserParams& params, Output& out) {
  const PrintParams& p = *params.printParams;
  const int pages = doc.PageCount();
  std::vector<uint8_t> bytes = JobHeader(p, pages);
  for (int page = 1; page <= pages; ++page) {
    // A nonzero answer stops the job before the next page is drawn; pages already written stay
    // written.
    if (params.callback && params.callback(params.clientData)) return false;
    std::vector<uint8_t> body;
    int w = 0, h = 0;
    if (!PageRasterPostScript(doc, page, p.rasterDpi, page, body, w, h)) return false;
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (page == pages) {
      const char tail[] = "%%Trailer\n%%EOF\n";
      bytes.insert(bytes.end(), tail, tail + std::strlen(tail));
    }
    if (!out.BeginPage() || !out.Write(bytes) || !out.EndPage()) return false;
    bytes.clear();
  }
  return true;
}

// The range's first page as vector EPS through the processor, which reads
// and writes files: a folder of its own (mode 0700) holds them for the run.
bool PrintEPS(const Document& doc, const PrintParams& p) {
  // pageRange counts from 0 and document pages from 1: a first entry of 4 means page 5, and no
  // range means page 1.
  const int page = p.pageRange ? p.pageRange[0] + 1 : 1;
  Rect crop;
  Matrix m;
  if (page < 1 || page > doc.PageCount() || !doc.PageBox(page, kCropBox, crop) || !doc.DefaultMatrix(page, m))
    return false;
  double x0, y0, x1, y1;
  Apply(m, crop.left, crop.bottom, x0, y0);
  Apply(m, crop.right, crop.top, x1, y1);
  // The matrix may turn or flip the page, so the mapped corners are sorted again: (0, 792) and
  // (612, 0) give the box 0, 0, 612, 792.
  const Rect box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  const char* tmp = std::getenv("TMPDIR");
  std::string stem = std::string(tmp && *tmp ? tmp : "/tmp") + "/ydpdfl-XXXXXX";
  // mkdtemp replaces the X's in stem itself, so the file paths can only be built after it.
  if (!mkdtemp(stem.data())) return false;
  const std::string input = stem + "/in.pdf", output = stem + "/out.eps";
  bool printed = false;
  if (doc.SaveFile(input) && WriteEPS(input, output, page, box)) {
    std::ifstream in(output, std::ios::binary);
    const std::string eps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An output that cannot be opened reads as empty and counts as a failure.
    printed = !eps.empty() && p.stream->Write(eps.data(), eps.size());
  }
  std::error_code ec;
  // Runs whether or not the conversion worked; with ec, a failed removal neither throws nor
  // changes the result.
  std::filesystem::remove_all(stem, ec);
  return printed;
}

}  // namespace

bool Print(const Document& doc, const PrintUserParams& params) {
  // The sizes must match before other fields are read, so a caller built with structures of
  // another size is refused.
  if (params.size != sizeof(PrintUserParams) || !params.printParams ||
      params.printParams->size != sizeof(PrintParams))
    return false;
  const PrintParams& p = *params.printParams;
  if (p.paperWidth <= 0 || p.paperHeight <= 0) return false;
  try {
    // EPS exists only for streams and does not consult the callback. The stream stays open:
    // closing it, and checking that result, is left to the caller.
    if (p.emitToFile) {
      if (!p.stream) return false;
      if (p.emitEPS) return PrintEPS(doc, p);
      StreamOutput out(*p.stream);
      return PrintPages(doc, params, out);
    }
    PrinterOutput out;
    // The job is ended only after every page went through; otherwise the destructor closes the
    // printer with the job unfinished.
    return out.Begin(params) && PrintPages(doc, params, out) && out.End();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace pdfl
