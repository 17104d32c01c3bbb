// A modal dialog asking for one line of text.
#pragma once

#include "TXString.h"

struct CallBackBlock;

// Shows title, prompt and the text; on OK the text holds what the user
// typed and the answer is true; false (the text unchanged) when cancelled.
// The help identifier names the dialog (its help and its remembered place).
bool kx_text_entry_dialog(CallBackBlock* doc, const TXString& title, const TXString& prompt, TXString& text,
                          const TXString& helpId);
