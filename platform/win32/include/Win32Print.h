// Printers: the device mode a printer prints under and the spooler calls
// that hand a printer a raw job (PostScript). The printers are named
// printers the process installs (YDWin32::InstallPrinter); no system print
// service is reached. A job sent to one is kept with the device mode it was
// printed under, where the process can read it back.
#pragma once

#include <string>
#include <vector>

#include "Win32Window.h"

inline constexpr int CCHDEVICENAME = 32;
inline constexpr int CCHFORMNAME = 32;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PAPERLENGTH = 0x00000004;
inline constexpr DWORD DM_PAPERWIDTH = 0x00000008;

// The device mode: paper length and width in tenths of a millimetre.
struct DEVMODEW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  SHORT dmOrientation;
  SHORT dmPaperSize;
  SHORT dmPaperLength;
  SHORT dmPaperWidth;
  SHORT dmScale;
  SHORT dmCopies;
  SHORT dmDefaultSource;
  SHORT dmPrintQuality;
  SHORT dmColor;
  SHORT dmDuplex;
  SHORT dmYResolution;
  SHORT dmTTOption;
  SHORT dmCollate;
  WCHAR dmFormName[CCHFORMNAME];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEW) == 220);

struct PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  DEVMODEW* pDevMode;
  DWORD DesiredAccess;
};

struct DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
};

extern "C" {
// A handle of the installed printer of that name (compared ignoring case);
// FALSE when there is none. The defaults' device mode, when given, is the
// one the printer's jobs are printed under.
YDWIN32_API BOOL OpenPrinterW(LPCWSTR name, HANDLE* printer, const PRINTER_DEFAULTSW* defaults);
// Begins a job (level 1): answers its number, 0 on failure.
YDWIN32_API DWORD StartDocPrinterW(HANDLE printer, DWORD level, const void* info);
YDWIN32_API BOOL StartPagePrinter(HANDLE printer);
YDWIN32_API BOOL WritePrinter(HANDLE printer, const void* bytes, DWORD count, DWORD* written);
YDWIN32_API BOOL EndPagePrinter(HANDLE printer);
// Ends the job: it is kept, complete, with the printer.
YDWIN32_API BOOL EndDocPrinter(HANDLE printer);
YDWIN32_API BOOL ClosePrinter(HANDLE printer);
}

namespace YDWin32 {

// One job a printer received.
struct PrintedJob {
  std::u16string document;
  bool hasDeviceMode = false;
  DEVMODEW deviceMode{};  // a copy, as it was when the job began
  int pages = 0;
  std::string data;
  bool complete = false;  // EndDocPrinter was called
};

// Installs (or empties) a printer of that name.
YDWIN32_API void InstallPrinter(const std::u16string& name);
YDWIN32_API void RemovePrinter(const std::u16string& name);
// The jobs the printer received, oldest first; none for an unknown printer.
YDWIN32_API std::vector<PrintedJob> PrintedJobs(const std::u16string& name);

}  // namespace YDWin32
