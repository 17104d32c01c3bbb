// The KX diagnostic output. Developer lines handed to it are dropped: nothing
// reaches a file, a console or a window. A sink can be set (tests do) to see
// the lines; none is set unless someone sets one.
#pragma once

#include "TXString.h"

struct CallBackBlock;

void kx_debug_output(const TXString& text);
// The trace of the units object and other KX code; the same output.
void kx_debug_trace(const TXString& text);

// Receives every line of the diagnostic output while it is set; null (the
// default) drops them. The context is handed back unchanged.
using kx_debug_sink = void (*)(const TXString& text, void* context);
void kx_set_debug_sink(kx_debug_sink sink, void* context);

// The folder that the KX library's developer files go to:
// "c:\kx_scripts_temp".
void kx_debug_folder(TXString& out);
// The debug folder followed by a backslash and the file name.
void kx_debug_file(const TXString& fileName, TXString& out);

// The KX trace that the library's German diagnostic lines go to; the same
// output as kx_debug_trace, so nothing is written unless a sink is set. Its
// callers' kx_trace takes a format text and values; the diagnostic output's
// own trace, kx_debug_trace, takes one finished text, and that form holds.
inline void kx_trace(const TXString& text) { kx_debug_trace(text); }
