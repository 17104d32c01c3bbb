// pdfhelper: the PDF utility library. Seventeen routines other modules and
// the host call by name ("PDFUtilities") and the service IPDFServices.
#include <cstring>
#include <mutex>
#include <new>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IPDFServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PdfConvert.h"
#include "PdfLibrary.h"
#include "PdfPrint.h"
#include "PdfSnap.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

using namespace YDFC::ExtensionSupport;

namespace PDFLibraryRoutines {

// The register, create and delete actions of plugin_module_main all use this one constant, so the
// id the host is given is the id later matched.
inline constexpr YDIID kPDFFunctionsClass = YDIID::FromString("{E5ADA523-D6DE-4C0E-AF00-665E5C2CD3BA}");

// The definition table: names, descriptions and declared parameters as the
// host shows them (their texts kept as they are).
const SFunctionDef kFunctions[] = {
    {"PDF_VerifyLibrary", "PDF", "Verifies the library is avaiable and loaded.", 1900, 1, 0, {{"RETURN", 16}, {nullptr, 0}}},
    {"PDF_GetPageCount", "PDF", "Returns the page count of the selected document file.", 1900, 1, 0,
     {{"inFilePath", 36}, {"RETURN", 1}, {nullptr, 0}}},
    {"PDF_CreateBlob", "PDF", "Creates a memory blob representation of a specified document and page.", 1900, 1, 0,
     {{"inFilePath", 36}, {"ioBlobPtr", 36}, {"ioBlobSize", 36}, {"ioCurPage", 36}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_DestroyBlob", "PDF", "After Creating and Copping Blob Data call this method to release Blob memory", 1900, 1,
     0, {{"ioBlobPtr", 36}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_GetPageSizeFromBlob", "PDF", "Takes Blob Data and returns corresponding page rect", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inPageBoxID", 3}, {"inCurPage", 36}, {"outBoxLeft", 36},
      {"outBoxTop", 36}, {"outBoxRight", 36}, {" outBoxBottom", 36}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_DrawDCFromBlob", "PDF", "Draws PDF DocID into passed DC", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inCurPage", 3}, {"inDC", 36}, {"inDrawMatrix", 36},
      {"inInvalRect", 36}, {"inCancelCB", 36}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_FlushCache", "PDF", "Flushes all Document Cache.", 1900, 1, 0, {{"RETURN", 16}, {nullptr, 0}}},
    {"PDF_GetPageMatrixFromBlob", "PDF", "Get PDF Default Matrix.", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inCurPage", 3}, {"inMatrix", 36}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_PrintBlob", "PDF", "Prints a page from the PDF Blob", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inSettings", 36}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_SnapGeomFromBlob", "PDF", "Collects vector graphic into ioSnapGeom from the PDF Blob", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inCurPage", 3}, {"bounds", 9}, {"ioSnapGeom", 25}, {"RETURN", 16},
      {nullptr, 0}}},
    {"PDF_SetPageImage", "PDF", "Creates image of the passed PDF page object and attaches it into it's child ", 1900,
     1, 0, {{"inBlobPtr", 25}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_SetProgressBar", "PDF", "Sets the progress bar from the PDF Import Menu Command", 1900, 1, 0,
     {{"progressPtr", 36}, {"status", 16}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_GetNumOfAnnotations", "PDF", "Returns the number of the PDF annotations per PDF page", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inCurPage", 3}, {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_AnnotationsFromBlob", "PDF", "Draws annotations from the PDF Blob", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inCurPage", 3}, {"bounds", 9}, {"ioSnapGeom", 25}, {"RETURN", 16},
      {nullptr, 0}}},
    {"PDF_CreatePDFABlobFromBlob", "PDF", "Takes Blob Data and creates a PDFA blob", 1900, 1, 0,
     {{"inBlobPtr", 36}, {"inBlobSize", 3}, {"inPDFAFormat", 3}, {"ioBlobPtr", 36}, {"ioBlobSize", 36},
      {"RETURN", 16}, {nullptr, 0}}},
    {"PDF_ThreadInitialize", "PDF", "The library needs to be Initialized per thread", 1900, 1, 0,
     {{"RETURN", 16}, {nullptr, 0}}},
    {"PDF_ThreadDeInitialize", "PDF", "When the thread completes clean up library usage", 1900, 1, 0,
     {{"RETURN", 16}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};
// The closing row of nulls is not counted. The name search in Dispatch runs up to this number and
// passes each name to strcmp, so the count has to stop before the row whose name is null.
constexpr int kFunctionCount = 17;

// The progress object and status the import command hands over.
IYDUnknown* gProgress = nullptr;
bool gProgressStatus = false;

// Writes the type and the value together, since a reader of the record picks the member by its
// type. Type 16 goes with the boolean member; the routines that answer a number fill the record
// themselves, with type 3 for longValue and type 1 for shortValue.
void SetResult(YDPluginLibraryArgTable& t, int16_t type, bool value) {
  auto* r = t.GetResult().GetRecord();
  r->type = type;
  r->value.boolean = value;
}

// Gives a reference into the argument's own record without looking at its type. Each case of
// Dispatch therefore decides which member is read, and the caller must have filled that same
// member.
PluginLibraryValue& V(YDPluginLibraryArgTable& t, int i) { return t.GetArgument(i).GetRecord()->value; }

// The seventeen routines as one object whose lifetime frames the library's: building it starts the
// library unless the module is already marked as started, and destroying it shuts the library
// down. A start that fails leaves the mark false, so PDF_VerifyLibrary answers false and the next
// set built tries again.
class CPDFYSRoutines : public YDPluginLibraryRoutine {
 public:
  CPDFYSRoutines() {
    // The set starts the library once for the module.
    if (!PDFLibrary::ModuleStarted()) PDFLibrary::SetModuleStarted(PDFLibrary::StartPDFLibrary());
  }
  // ShutdownPDFLibrary ends the PDF processor if it was initialised, then terminates the library
  // and last clears the folder names handed over at the start.
  ~CPDFYSRoutines() override {
    if (PDFLibrary::ModuleStarted()) PDFLibrary::ShutdownPDFLibrary();
  }
  void Execute(int32_t index, YDPluginLibraryArgTable& table) override { Dispatch(index, table); }

  void Dispatch(int32_t index, YDPluginLibraryArgTable& t) {
    // A call without an argument table has nowhere to read or answer.
    if (!t.GetData()) return;
    // Index 17 would be the row of nulls, so it is refused like any larger or negative index. The
    // result record is then left as it came.
    if (index < 0 || index >= kFunctionCount) return;
    const char* name = kFunctions[index].name;
    int routine = -1;
    // The row's name, not the index itself, selects the case: the search keeps the last row that
    // bears the name. As the names all differ, index 4 finds PDF_GetPageSizeFromBlob at row 4 and
    // runs case 4. The case numbers are thus row positions, and a row inserted or moved in
    // kFunctions needs the cases below renumbered with it.
    for (int i = 0; i < kFunctionCount; ++i)
      if (std::strcmp(name, kFunctions[i].name) == 0) routine = i;
    using namespace PDFLibrary;
    switch (routine) {
      case 0:
        SetResult(t, 16, ModuleStarted());
        break;
      // The document is opened from disk for this count alone and does not enter the cache. A file
      // that cannot be opened answers -1.
      case 1: {
        auto* r = t.GetResult().GetRecord();
        r->type = 3;
        r->value.longValue = GetPageCount(Utf8(t.GetArgument(0).GetRecord()->text));
        break;
      }
      // The last argument is read and written. For page 5 of a 12-page file the blob normally
      // holds that page alone and the number becomes 1. If pages may not be assembled, or the page
      // cannot be copied out, the blob is the whole file and the number stays 5, so the caller
      // must go on with the number it gets back.
      case 2:
        SetResult(t, 16,
                  CreateBlob(Utf8(t.GetArgument(0).GetRecord()->text), static_cast<void**>(V(t, 1).pointer),
                             static_cast<int32_t*>(V(t, 2).pointer), static_cast<int32_t*>(V(t, 3).pointer)));
        break;
      // Takes the address of the caller's pointer, frees the block and sets the pointer to null. A
      // second call with the same address therefore answers false instead of freeing twice.
      case 3:
        SetResult(t, 16, DestroyBlob(static_cast<void**>(V(t, 0).pointer)));
        break;
      case 4:
        SetResult(t, 16,
                  GetPageSizeFromBlob(V(t, 0).pointer, uint32_t(V(t, 1).longValue), V(t, 2).longValue,
                                      V(t, 3).longValue, static_cast<double*>(V(t, 4).pointer),
                                      static_cast<double*>(V(t, 5).pointer), static_cast<double*>(V(t, 6).pointer),
                                      static_cast<double*>(V(t, 7).pointer)));
        break;
      case 5:
        SetResult(t, 16,
                  DrawDCFromBlob(V(t, 0).pointer, uint32_t(V(t, 1).longValue), V(t, 2).longValue, V(t, 3).pointer,
                                 static_cast<const double*>(V(t, 4).pointer),
                                 static_cast<const int32_t*>(V(t, 5).pointer), V(t, 6).longValue,
                                 reinterpret_cast<bool (*)()>(V(t, 7).pointer)));
        break;
      case 6:
        SetResult(t, 16, FlushCache());
        break;
      // The six numbers pass through 16.16 fixed point, so they are the page's matrix only to that
      // precision. If the page has no default matrix they are all 0 and the answer is still true.
      case 7:
        SetResult(t, 16,
                  GetPageMatrixFromBlob(V(t, 0).pointer, uint32_t(V(t, 1).longValue), V(t, 2).longValue,
                                        static_cast<double*>(V(t, 3).pointer)));
        break;
      case 8: {
        auto* job = static_cast<PDFPrintData*>(V(t, 0).pointer);
        if (job) PrintBlob(job);
        SetResult(t, 16, job != nullptr);
        break;
      }
      case 9:
        SetResult(t, 16,
                  SnapGeomFromBlob(V(t, 0).pointer, uint32_t(V(t, 1).longValue), V(t, 2).longValue, V(t, 3).point,
                                   V(t, 4).handle));
        break;
      // True only when the image object was made and put into the given object, whose record
      // format has to be __PDF.
      case 10:
        SetResult(t, 16, SetPageImage(V(t, 0).handle));
        break;
      case 11: {
        auto* progress = static_cast<IYDUnknown*>(V(t, 0).pointer);
        // The new object gains its reference before the old one loses its own. If the same object
        // is handed over again, the other order could destroy it between the two calls. A null
        // pointer just drops the object held so far.
        if (progress) progress->AddRef();
        if (gProgress) gProgress->Release();
        gProgress = progress;
        gProgressStatus = V(t, 1).boolean;
        SetResult(t, 16, true);
        break;
      }
      case 12: {
        // The type of the first argument picks the source: 25 is an object handle that needs no
        // further argument, 36 a blob pointer followed by its size and page. With another type the
        // result record is left untouched.
        const int16_t type = t.GetArgument(0).GetType();
        if (type != 25 && type != 36) break;
        const int16_t count = type == 25 ? AnnotationCountOfObject(V(t, 0).handle)
                                         : AnnotationCountOfBlob(V(t, 0).pointer, uint32_t(V(t, 1).longValue),
                                                                 V(t, 2).longValue);
        auto* r = t.GetResult().GetRecord();
        r->type = 1;
        r->value.shortValue = count;
        break;
      }
      case 13:
        SetResult(t, 16,
                  AnnotationsFromBlob(V(t, 0).pointer, uint32_t(V(t, 1).longValue), V(t, 2).longValue,
                                      V(t, 3).point, V(t, 4).handle));
        break;
      // Once the arguments are accepted, the output pointer and size are cleared, so a failed
      // conversion leaves null and 0. A block that is returned comes from malloc and is given back
      // through PDF_DestroyBlob.
      case 14:
        SetResult(t, 16,
                  CreatePDFABlobFromBlob(V(t, 0).pointer, V(t, 1).longValue, V(t, 2).longValue,
                                         static_cast<void**>(V(t, 3).pointer),
                                         static_cast<int32_t*>(V(t, 4).pointer)));
        break;
      // The started mark belongs to a thread, and OpenBlobDocument refuses blobs on a thread
      // without it. A worker thread must call this before its first routine that takes a blob,
      // even when the module itself has started.
      case 15:
        SetResult(t, 16, StartPDFLibrary());
        break;
      case 16:
        SetResult(t, 16, true);
        break;
      default:
        break;
    }
  }

 private:
  static std::string Utf8(const TXString& text) { return text.GetStdString(); }
};

// Ties the definition table to the code: the base class receives kFunctions, and RegisterRoutines
// supplies the object that executes them.
class CExtPDFYSFuncs : public YDExtensionYSFunctions {
 public:
  explicit CExtPDFYSFuncs(CallBackBlock* block) : YDExtensionYSFunctions(block, kFunctions), fName("PDFUtilities") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override {
    return new YDYSFunctions_EventSink(owner);
  }
  void RegisterRoutines() override {
    // Building the set here is what starts the library, so a cached sink of another class means
    // neither routines nor a start from this place.
    if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
      sink->AddRoutines(new CPDFYSRoutines, false);
  }

 private:
  TXString fName;
};

}  // namespace PDFLibraryRoutines

namespace PDFLibrary {

// The same library as a service, where documents are named by id instead of being passed as blobs
// each time. InitLibrary has to succeed on a thread before OpenDocument can work there, and an id
// is found only on the thread that opened it. The methods answer 0 for success and 1 for failure.
class CAdobePDFServices : public YCOMImmediateImpl<IPDFServices> {
 public:
  int32_t InitLibrary() override {
    // This lock orders the calls made through one object. Starts that come from the routines or
    // from another service object are ordered by the mutex inside StartPDFLibrary.
    std::lock_guard<std::mutex> lock(fMutex);
    return StartPDFLibrary() ? 0 : 1;
  }
  int32_t TermLibrary() override {
    FlushCache();
    TerminatePDFLibrary();
    return 0;
  }
  int32_t OpenDocument(const void* blob, int64_t size, uint32_t& outID) override {
    // The check comes before the cast to 32 bits, which would otherwise cut a larger size to a
    // wrong one. outID is not written in this case, while a document that fails to open sets it to
    // 0.
    if (size <= 0 || size > INT32_MAX) return 1;
    // Equal bytes opened again on the same thread give the same id and raise its use count, so
    // every successful open needs its own CloseDocument.
    outID = OpenBlobDocument(blob, uint32_t(size));
    return outID ? 0 : 1;
  }
  // Lowers the use count; at 0 the document and its in-memory file go, and pointers obtained from
  // GetBlobDocument for this id are no longer valid. An unknown id, or one of another thread,
  // answers 1.
  int32_t CloseDocument(uint32_t id) override { return ReleaseBlobDocument(id) ? 0 : 1; }
  int32_t PurgeIdleDocuments() override {
    PurgeIdleDocument();
    return 0;
  }
  int32_t GetPageBox(uint32_t id, int32_t page, int32_t kind, double outBox[4]) override {
    pdfl::Document* doc = GetBlobDocument(id);
    if (!doc || !outBox || page < 1 || page > doc->PageCount()) return 1;
    // The box is written as left, top, right, bottom with top not below bottom, since y grows
    // upwards. Whether the page has the box asked for does not change the answer: without it the
    // numbers come from a default rectangle.
    GetPageBoxInDefaultSpace(*doc, page, kind, outBox);
    return 0;
  }
  int32_t RenderPageToMemory(ICancelCallback* cancel, uint32_t id, int32_t page, void* buffer, uint64_t size,
                             const int32_t dest[4], PDFMatrix matrix, const int32_t* update, int32_t smoothing,
                             bool annotationFaces) override {
    pdfl::Document* doc = GetBlobDocument(id);
    if (!doc || !buffer || !size || !dest) return 1;
    // Rectangles come as top, left, bottom, right.
    const int64_t width = int64_t(dest[3]) - dest[1], height = int64_t(dest[2]) - dest[0];
    // Empty and reversed rectangles stop here, which also makes the height at least 1 before it is
    // used as a divisor.
    if (dest[0] >= dest[2] || dest[1] >= dest[3]) return 1;
    if (update && (update[0] >= update[2] || update[1] >= update[3])) return 1;
    // Four bytes per pixel and no padding: a destination of top 0, left 0, bottom 100, right 200
    // needs 80000 bytes, as 80000 / 100 = 800 = 4 * 200. Dividing the size avoids a product of
    // height and width that could overflow. The division drops a remainder, so 80050 passes here,
    // but RenderPageToBuffer compares the exact size and refuses it.
    if (size / uint64_t(height) != uint64_t(4 * width)) return 1;
    pdfl::Matrix m{matrix.a, matrix.b, matrix.c, matrix.d, matrix.h, matrix.v}, page0;
    if (!doc->DefaultMatrix(page, page0)) return 1;
    // The page's default matrix is applied first and the caller's second, so the caller's matrix
    // works on default page space.
    const pdfl::Matrix all = pdfl::Concat(page0, m);
    const double combined[6] = {all.a, all.b, all.c, all.d, all.h, all.v};
    // Declared outside the branch that fills it because the request keeps only a pointer; like
    // combined, it must live until RenderPageToBuffer returns.
    double updateRect[4];
    RenderRequest q;
    q.page = page;
    q.buffer = static_cast<uint8_t*>(buffer);
    q.size = size;
    // The request wants left, top, right, bottom. Top 10, left 20, bottom 110, right 220 becomes
    // 20, 10, 220, 110, and the width of 200 is then the third less the first.
    q.dest[0] = dest[1];
    q.dest[1] = dest[0];
    q.dest[2] = dest[3];
    q.dest[3] = dest[2];
    q.matrix = combined;
    // With an update rectangle only the pixels inside it change and the rest of the buffer keeps
    // its contents; without one the whole buffer is drawn.
    if (update) {
      updateRect[0] = update[1], updateRect[1] = update[0], updateRect[2] = update[3], updateRect[3] = update[2];
      q.update = updateRect;
    }
    q.smoothing = smoothing;
    if (cancel) q.cancel = [cancel](int32_t a, int32_t b, int32_t c) { return cancel->ShouldCancel(a, b, c); };
    q.annotationFaces = annotationFaces;
    // Makes RenderPageToBuffer count 4 bytes per pixel, in step with the size test above. With 3
    // bytes it would refuse the buffer.
    q.alpha = true;
    return RenderPageToBuffer(*doc, q) ? 0 : 1;
  }
  int32_t DrawPageToDC(uint32_t id, int32_t page, void* dc, PDFMatrix matrix, const int32_t* update,
                       int32_t option) override {
    pdfl::Document* doc = GetBlobDocument(id);
    if (!doc) return 1;
    double given[6];
    matrix.CopyTo(given);
    // The update rectangle goes on as top, left, bottom, right because DrawPageToContext reorders
    // it itself, and it checks the page range too. The empty last argument means that the drawing
    // cannot be cancelled.
    return DrawPageToContext(*doc, page, dc, given, update, option, {}) ? 0 : 1;
  }
  int32_t GetPageMatrix(uint32_t id, int32_t page, double outMatrix[6]) override {
    pdfl::Document* doc = GetBlobDocument(id);
    if (!outMatrix) return 1;
    // An unknown id still fills the output with the identity, as the function below does for a
    // page out of range, so the caller has a defined matrix along with the 1.
    if (!doc) {
      const double identity[6] = {1, 0, 0, 1, 0, 0};
      std::memcpy(outMatrix, identity, sizeof identity);
      return 1;
    }
    return PDFLibrary::GetPageMatrix(*doc, page, outMatrix);
  }
  int32_t OptimizeDocument(const void* blob, int64_t size, bool downsample, int32_t value, bool flag1, bool flag2,
                           bool flag3, int16_t upperResolution, int16_t targetResolution, void** outBlob,
                           int32_t* outSize) override {
    // The namespace must be spelled out: inside the class the bare name finds this method, whose
    // parameters are the same, and the call would recurse without end. The same holds for
    // ConvertPageToEPS below.
    return PDFLibrary::OptimizeDocument(blob, size, downsample, value, flag1, flag2, flag3, upperResolution,
                                        targetResolution, outBlob, outSize);
  }
  int32_t ConvertPageToEPS(const void* blob, int64_t size, int32_t page, void** outBlob, int32_t* outSize) override {
    return PDFLibrary::ConvertPageToEPS(blob, size, page, outBlob, outSize);
  }

 private:
  std::mutex fMutex;
};

}  // namespace PDFLibrary

YD_ENTRY_POINT int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "pdfhelper"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  using PDFLibraryRoutines::CExtPDFYSFuncs;
  using PDFLibraryRoutines::kPDFFunctionsClass;
  ModuleInit(block);
  switch (action) {
    case kYDActionRegister:
      RegisterExtension(kPDFFunctionsClass, IID_ExtensionKindScriptFunctions, moduleInfo, true);
      RegisterProvider(IID_IPDFServices, moduleInfo, true);
      return 0;
    case kYDActionCreate:
      // A failed allocation gives null instead of an exception and so ends in kYDEntryFailed.
      // Creating the functions object does not start the library; that waits for RegisterRoutines.
      if (SameClassID(iid, kPDFFunctionsClass))
        inOut = new (std::nothrow) CExtPDFYSFuncs(block);
      else if (SameClassID(iid, IID_IPDFServices))
        inOut = new (std::nothrow) PDFLibrary::CAdobePDFServices;
      return inOut ? 0 : kYDEntryFailed;
    case kYDActionDelete:
      if (SameClassID(iid, kPDFFunctionsClass)) {
        // The cast confirms that the object is of the class its id names. A null pointer or an
        // object of another class is reported as a failure and not deleted.
        auto* object = dynamic_cast<CExtPDFYSFuncs*>(inOut);
        if (!object) return kYDEntryFailed;
        delete object;
      } else if (SameClassID(iid, IID_IPDFServices)) {
        auto* object = dynamic_cast<PDFLibrary::CAdobePDFServices*>(inOut);
        if (!object) return kYDEntryFailed;
        delete object;
      }
      return 0;
    case kYDActionShutDown:
      // Gives back the reference taken by PDF_SetProgressBar. Setting the pointer to null
      // afterwards keeps a repeated shutdown from releasing it twice.
      if (PDFLibraryRoutines::gProgress) PDFLibraryRoutines::gProgress->Release();
      PDFLibraryRoutines::gProgress = nullptr;
      PDFLibrary::ReleaseSnapProgress();
      return 0;
    default:
      return 0;
  }
}
