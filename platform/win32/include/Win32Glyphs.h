// Glyph outlines and font metrics through a memory device context, the way
// the system's font rasteriser answers them, over FreeType (the outlines and
// metrics) and fontconfig (the face for a name, weight and slant). A memory
// device context maps one device unit to one tenth of a millimetre; a font's
// height is taken as the em (negative lfHeight) or the cell height (positive).
// Outlines in the native form are written in the system's buffer layout:
// polygon headers of type 24, line records (kind 1) and quadratic B-spline
// records (kind 2), points as 16.16 fixed-point numbers in device units, y up.
// Cubic outlines (CFF faces) are handed out as quadratic records.
#pragma once

#include <cstdint>

#include "Win32Fonts.h"
#include "Win32Window.h"

struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;
using BYTE = uint8_t;
using LANGID = uint16_t;

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};

// 16.16 fixed point: the fraction first, then the signed integer part.
struct FIXED {
  WORD fract;
  SHORT value;
};
struct POINTFX {
  FIXED x;
  FIXED y;
};
struct MAT2 {
  FIXED eM11, eM12, eM21, eM22;
};
struct GLYPHMETRICS {
  UINT gmBlackBoxX;
  UINT gmBlackBoxY;
  POINT gmptGlyphOrigin;
  SHORT gmCellIncX;
  SHORT gmCellIncY;
};
struct TTPOLYGONHEADER {
  DWORD cb;  // bytes of the polygon, header included
  DWORD dwType;
  POINTFX pfxStart;
};
struct TTPOLYCURVE {
  WORD wType;
  WORD cpfx;
  POINTFX apfx[1];
};
static_assert(sizeof(POINTFX) == 8 && sizeof(TTPOLYGONHEADER) == 16 && sizeof(TTPOLYCURVE) == 12);

struct RASTERIZER_STATUS {
  SHORT nSize;
  SHORT wFlags;
  SHORT nLanguageID;
};

inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr UINT GGO_METRICS = 0;
inline constexpr UINT GGO_NATIVE = 2;
inline constexpr DWORD TT_POLYGON_TYPE = 24;
inline constexpr WORD TT_PRIM_LINE = 1;
inline constexpr WORD TT_PRIM_QSPLINE = 2;
inline constexpr WORD TT_PRIM_CSPLINE = 3;
inline constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;
inline constexpr SHORT TT_AVAILABLE = 1;
inline constexpr SHORT TT_ENABLED = 2;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr DWORD GGI_MARK_NONEXISTING_GLYPHS = 1;

// A memory context (the screen's when dc is null); deleted with DeleteDC.
YDWIN32_API HDC CreateCompatibleDC(HDC dc);
YDWIN32_API BOOL DeleteDC(HDC dc);
// Answers the previous mapping mode, 0 for an unknown context or mode.
YDWIN32_API int SetMapMode(HDC dc, int mode);
YDWIN32_API BOOL GetViewportExtEx(HDC dc, SIZE* size);
YDWIN32_API BOOL GetWindowExtEx(HDC dc, SIZE* size);
// Device points to logical points of the context's mapping mode, in place.
YDWIN32_API BOOL DPtoLP(HDC dc, POINT* points, int count);

// The face name is read up to its 32 units (a name without a terminator
// is cut there). Null for a null record.
YDWIN32_API HFONT CreateFontIndirectW(const LOGFONTW* font);
// Selects a font into a context; answers the font selected before (null
// the first time), or null when the context or font is unknown.
YDWIN32_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a font; false while a context still has it selected.
YDWIN32_API BOOL DeleteObject(HGDIOBJ object);
YDWIN32_API BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);

// GGO_NATIVE: with no buffer (or size 0) the bytes needed, else the bytes
// written; 0 for a glyph without outline (a blank). GGO_METRICS fills the
// metrics only and answers 1. GDI_ERROR for a context without a font, a font
// the system has no face for, a missing matrix, another format or a buffer
// that is too small.
YDWIN32_API DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                                   void* buffer, const MAT2* matrix);
// The glyph index of each of count units in the selected font's face; with
// GGI_MARK_NONEXISTING_GLYPHS a unit the face has no glyph for answers
// 0xFFFF (else 0). Answers count, GDI_ERROR for a context without a face.
YDWIN32_API DWORD GetGlyphIndicesW(HDC dc, const WCHAR* text, int count, WORD* indices, DWORD flags);
// Both flags when a scalable face is installed.
YDWIN32_API BOOL GetRasterizerCaps(RASTERIZER_STATUS* status, UINT size);

namespace ydwin32 {
// Faces opened for a font are kept for the next font of the same name, weight
// and slant (on by default); off, every font opens and matches its face anew.
YDWIN32_API void SetGlyphFaceCache(bool on);
YDWIN32_API size_t LiveFonts();
YDWIN32_API size_t LiveMemoryContexts();
}  // namespace ydwin32
