// The PDF utility library's working parts: start-up per thread, the
// document cache of blobs, page boxes and matrices with the library's
// 16.16 numbers, page drawing and page images, snapping geometry,
// annotations and conversions. The engine underneath is pdfl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostTypes.h"
#include "pdfl/Pdfl.h"

namespace PDFLibrary {

// --- numbers ----------------------------------------------------------------
// The library's 16.16 fixed-point numbers.
using Fixed = int32_t;
// value / 65536 rounded to ten decimals.
double FixedToDoubleRounded(Fixed f);
// value / 65536 in single precision, widened.
double FixedToDouble(Fixed f);
// false outside -32768 < x < 32767.
bool DoubleToFixed(double x, Fixed& out);
// false outside -32767 <= x <= 32766; the value is clamped to the range.
bool IntToFixed(int32_t x, Fixed& out);
double RoundTen(double x);

// A matrix as six fixed numbers, through which every library matrix goes.
struct FixedMatrix {
  Fixed a = 0x10000, b = 0, c = 0, d = 0x10000, h = 0, v = 0;
};
FixedMatrix ToFixedMatrix(const pdfl::Matrix& m);
pdfl::Matrix FromFixedMatrix(const FixedMatrix& m);
// The library's concatenation, the product first x second: the result maps
// a point through second, then through first (so the default matrix comes
// first to place page content, the given draw matrix first to place the
// page). In fixed point; a member of the product outside the fixed range is
// clamped.
FixedMatrix ConcatFixed(const FixedMatrix& first, const FixedMatrix& second);
// The same, failing (false) when a member of the product lies outside the
// fixed range; out then holds the clamped product.
bool ConcatFixed(const FixedMatrix& first, const FixedMatrix& second, FixedMatrix& out);

// --- start-up ---------------------------------------------------------------
bool StartPDFLibrary();
bool ThreadStarted();
bool ModuleStarted();
void SetModuleStarted(bool started);
void ShutdownPDFLibrary();
// The library's termination on the calling thread.
void TerminatePDFLibrary();

// --- the document cache -------------------------------------------------------
uint32_t OpenBlobDocument(const void* bytes, uint32_t size);
pdfl::Document* GetBlobDocument(uint32_t id);
bool ReleaseBlobDocument(uint32_t id);
bool PurgeIdleDocument();
size_t CachedDocumentCount();  // entries of every thread
// The PDF on disk at a path of the host's form (backslashes, a drive).
std::string MakeLibraryPath(const std::string& text);
std::string DiskPath(const std::string& text);

// A document opened from bytes written to a file of the library's in-memory
// file system, at the library path of `name`; the file goes with it.
class TemporaryDocument {
 public:
  TemporaryDocument(const std::string& name, const void* bytes, uint32_t size);
  ~TemporaryDocument();
  TemporaryDocument(const TemporaryDocument&) = delete;
  TemporaryDocument& operator=(const TemporaryDocument&) = delete;
  pdfl::Document* Doc() const { return fDoc.get(); }

 private:
  std::string fPath;
  std::unique_ptr<pdfl::Document> fDoc;
};

// Holds one opened blob for a scope.
class TAdobePDFDocAccess {
 public:
  TAdobePDFDocAccess(const void* bytes, uint32_t size) : fID(OpenBlobDocument(bytes, size)) {}
  virtual ~TAdobePDFDocAccess() { ReleaseBlobDocument(fID); }
  TAdobePDFDocAccess(const TAdobePDFDocAccess&) = delete;
  TAdobePDFDocAccess& operator=(const TAdobePDFDocAccess&) = delete;
  uint32_t ID() const { return fID; }

 private:
  uint32_t fID;
};
class TAdobePDFDocAccessInternal : public TAdobePDFDocAccess {
 public:
  TAdobePDFDocAccessInternal(const void* bytes, uint32_t size)
      : TAdobePDFDocAccess(bytes, size), fDoc(GetBlobDocument(ID())) {}
  pdfl::Document* Doc() const { return fDoc; }

 private:
  pdfl::Document* fDoc;
};

// Blobs the library makes: heap blocks the caller frees with PDF_DestroyBlob.
bool BlobOfBytes(const std::vector<uint8_t>& bytes, void** outBlob, int32_t* outSize);
int32_t GetPageCount(const std::string& path);
bool CreateBlob(const std::string& path, void** blob, int32_t* size, int32_t* page);
bool DestroyBlob(void** blob);

// --- boxes and matrices --------------------------------------------------------
// left, top, right, bottom after the page's default matrix.
bool GetPageBoxInDefaultSpace(const pdfl::Document& doc, int32_t page, int32_t kind, double out[4]);
bool GetPageSizeFromBlob(const void* blob, uint32_t size, int32_t page, int32_t kind, double* l, double* t,
                         double* r, double* b);
bool GetPageMatrixFromBlob(const void* blob, uint32_t size, int32_t page, double* matrix);
// The service's form: 0, or 1 with the identity.
int32_t GetPageMatrix(const pdfl::Document& doc, int32_t page, double out[6]);

// --- drawing -------------------------------------------------------------------
struct RenderRequest {
  int32_t page = 0;
  uint8_t* buffer = nullptr;
  uint64_t size = 0;
  double dest[4] = {0, 0, 0, 0};  // left, top, right, bottom in pixels
  const double* matrix = nullptr;  // six doubles or none
  const double* update = nullptr;  // four doubles or none
  int32_t smoothing = 0;  // handed to the engine
  pdfl::Document::ProgressPoll cancel;  // handed the engine's three progress values
  bool annotationFaces = false;
  bool alpha = false;
};
bool RenderPageToBuffer(const pdfl::Document& doc, const RenderRequest& request);
// Draws a page into a memory device context (an HDC): without a matrix in
// the page's user space, with one in the matrix times the page's default
// matrix; update: top, left, bottom, right in device pixels, or none. The
// option is handed to the engine's drawing setting first. True once the draw
// was made, also when cancelled or when the engine met an error while
// drawing; false for a missing page, an update rectangle out of the fixed
// range or a matrix that does not concatenate with the page's.
bool DrawPageToContext(const pdfl::Document& doc, int32_t page, void* dc, const double* matrix,
                       const int32_t* update, int32_t option, const std::function<bool()>& cancel);
bool DrawDCFromBlob(const void* blob, uint32_t size, int32_t page, void* dc, const double* matrix,
                    const int32_t* update, int32_t option, bool (*cancel)());
bool SetPageImage(KDObjectHandle object);
bool FlushCache();

// --- geometry ---------------------------------------------------------------------
bool SnapGeomFromBlob(const void* blob, uint32_t size, int32_t page, const WorldPt& frame, KDObjectHandle container);
bool AnnotationsFromBlob(const void* blob, uint32_t size, int32_t page, const WorldPt& frame,
                         KDObjectHandle container);
int16_t AnnotationCountOfObject(KDObjectHandle object);
int16_t AnnotationCountOfBlob(const void* blob, uint32_t size, int32_t page);

// The 'pdf_' items of a page object: the blob and the page number.
bool ReadPageObjectData(KDObjectHandle object, const void*& blob, uint32_t& size, int32_t& page);

}  // namespace PDFLibrary
