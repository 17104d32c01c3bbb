// The PDF utility library's service {51EF81DF-9B30-4362-B0F3-132887F5DF1B}
// and the print job the host and the library share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "HostTypes.h"
#include "IYDSingletonUnknown.h"
#include "TXString.h"

namespace PDFLibrary {

// A matrix of six doubles (a, b, c, d, h, v), handed over by value.
struct PDFMatrix {
  double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;
  PDFMatrix() = default;
  PDFMatrix(double a_, double b_, double c_, double d_, double h_, double v_)
      : a(a_), b(b_), c(c_), d(d_), h(h_), v(v_) {}
  PDFMatrix(const double (&m)[6]) : a(m[0]), b(m[1]), c(m[2]), d(m[3]), h(m[4]), v(m[5]) {}
  void CopyTo(double out[6]) const {
    out[0] = a, out[1] = b, out[2] = c, out[3] = d, out[4] = h, out[5] = v;
  }
};

// Asks a render to stop: answers true to stop.
class ICancelCallback {
 public:
  virtual ~ICancelCallback() = default;
  virtual bool ShouldCancel(int32_t a, int32_t b, int32_t c) = 0;
};

class YD_EXPORT_TYPE IPDFServices : public IYDSingletonUnknown {
 public:
  virtual int32_t InitLibrary() = 0;                                                              // 3
  virtual int32_t TermLibrary() = 0;                                                              // 4
  virtual int32_t OpenDocument(const void* blob, int64_t size, uint32_t& outID) = 0;              // 5
  virtual int32_t CloseDocument(uint32_t id) = 0;                                                  // 6
  virtual int32_t PurgeIdleDocuments() = 0;                                                        // 7
  virtual int32_t GetPageBox(uint32_t id, int32_t page, int32_t kind, double outBox[4]) = 0;       // 8
  // rects: top, left, bottom, right; buffer: 4 bytes per pixel, RGBA.
  virtual int32_t RenderPageToMemory(ICancelCallback* cancel, uint32_t id, int32_t page, void* buffer, uint64_t size,
                                     const int32_t destRect[4], PDFMatrix matrix, const int32_t* updateRect,
                                     int32_t smoothing, bool annotationFaces) = 0;                // 9
  virtual int32_t DrawPageToDC(uint32_t id, int32_t page, void* dc, PDFMatrix matrix, const int32_t* updateRect,
                               int32_t option) = 0;                                              // 10
  virtual int32_t GetPageMatrix(uint32_t id, int32_t page, double outMatrix[6]) = 0;               // 11
  virtual int32_t OptimizeDocument(const void* blob, int64_t size, bool downsample, int32_t value, bool flag1,
                                   bool flag2, bool flag3, int16_t upperResolution, int16_t targetResolution,
                                   void** outBlob, int32_t* outSize) = 0;                        // 12
  virtual int32_t ConvertPageToEPS(const void* blob, int64_t size, int32_t page, void** outBlob,
                                   int32_t* outSize) = 0;                                        // 13
};

}  // namespace PDFLibrary

// A lock whose critical section lives on the heap; without one (a failed
// allocation) every operation does nothing.
class TMutex {
 public:
  TMutex() : fSection(new (std::nothrow) std::recursive_mutex) {}
  TMutex(const TMutex&) = delete;
  TMutex& operator=(const TMutex&) = delete;
  virtual ~TMutex() { delete fSection; }
  void Lock() {
    if (fSection) fSection->lock();
  }
  bool TryLock() { return fSection && fSection->try_lock(); }
  void Unlock() {
    if (fSection) fSection->unlock();
  }

 private:
  std::recursive_mutex* fSection;
};

struct PDFPrintSettings {
  int32_t value1 = 0;
  int32_t value2 = 0;
  TXString printerName;
  TXString string2;
  TXString string3;
  TXString documentName;
  uint8_t printToFile = 0;
  uint8_t flag2 = 0;
  TXString outputPath;
  int32_t value3 = 0;
  int32_t value4 = 0;
  uint8_t flags[3] = {};
  // Movable memory holding the printer's device mode (DEVMODEW).
  void* deviceMode = nullptr;
  int16_t value5 = 0;
};
static_assert(sizeof(PDFPrintSettings) == 328);

// The print job: filled by the host, printed by the library on a thread of
// its own; every access takes the job's lock.
class PDFPrintData : public TMutex {
 public:
  PDFPrintData() = default;
  ~PDFPrintData() override { std::free(fData); }
  void AddRef() {
    Lock();
    ++fRefCount;
    Unlock();
  }
  void Release() {
    Lock();
    const uint8_t was = fRefCount;
    if (fRefCount) --fRefCount;
    Unlock();
    if (was == 1) delete this;
  }
  void RequestCancel() { Set(fCancel, 1); }
  void SetDone() { Set(fDone, 1); }
  bool IsCancelRequested() { return Get(fCancel) != 0; }
  bool IsDone() { return Get(fDone) != 0; }
  uint8_t GetProgressCount() { return Get(fProgress); }
  void StepProgress() {
    Lock();
    ++fProgress;
    Unlock();
  }
  bool SetData(const void* bytes, uint32_t size) {
    Lock();
    bool ok = false;
    if (!fTaken) {
      std::free(fData);
      fData = nullptr;
      fDataSize = 0;
      if (bytes && size) {
        fData = std::malloc(size);
        if (fData) {
          std::memcpy(fData, bytes, size);
          fDataSize = size;
          ok = true;
        }
      }
    }
    Unlock();
    return ok;
  }
  // The data and its size, marked taken; null when already taken.
  void* TakeData(uint32_t* size = nullptr) {
    Lock();
    void* out = nullptr;
    if (!fTaken) {
      fTaken = 1;
      out = fData;
      if (size) *size = fDataSize;
    }
    Unlock();
    return out;
  }
  bool ReturnData() {
    Lock();
    const bool was = fTaken == 1;
    if (was) fTaken = 0;
    Unlock();
    return was;
  }
  void GetSettings(PDFPrintSettings& out) {
    Lock();
    out = fSettings;
    Unlock();
  }
  void SetSettings(const PDFPrintSettings& in) {
    Lock();
    fSettings = in;
    Unlock();
  }

 private:
  uint8_t Get(uint8_t& field) {
    Lock();
    const uint8_t v = field;
    Unlock();
    return v;
  }
  void Set(uint8_t& field, uint8_t v) {
    Lock();
    field = v;
    Unlock();
  }
  uint8_t fCancel = 0;
  uint8_t fDone = 0;
  uint8_t fProgress = 0;
  void* fData = nullptr;
  uint32_t fDataSize = 0;
  uint8_t fTaken = 0;
  uint8_t fRefCount = 0;
  PDFPrintSettings fSettings;
};
static_assert(sizeof(PDFPrintData) == 368);
