// The KX diagnostic output. Developer lines handed to it are dropped: nothing
// reaches a file, a console or a window.
#pragma once

#include "TXString.h"

struct CallBackBlock;

void kx_debug_output(const TXString& text);

// The folder that the KX library's developer files go to. It is the host's
// saved setting "KXDiagnostics"/"DebugFolder" in the KX path form; without
// that setting it is "c:\kx_scripts_temp", the folder those files always used.
void kx_debug_folder(TXString& out);
// The debug folder followed by a backslash and the file name.
void kx_debug_file(const TXString& fileName, TXString& out);
