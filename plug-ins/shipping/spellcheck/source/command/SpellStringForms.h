// The engine's operations in the forms the menu command calls: SDK strings in
// and out, converted through wide buffers the form owns. Each answers what the
// operation it calls answers, and -1 when a buffer cannot be had.
#pragma once

#include "SpellEngine.h"
#include "TXString.h"
#include "TXStringArray.h"

short SpellAddWordStr(short context, short lexicon, const TXString& word, int tag, const TXString& replacement);
short SpellLookupWordStr(short context, short lexicon, const TXString& word, TXString& replacement, short capacity);
short SpellCheckWordStr(short context, const TXString& text, short capacity);
short SpellSuggestStr(short context, const TXString& word, short breadth, TXStringArray& out, int capacity,
                      short* scores, short maxCount);
short SpellOpenTextStr(short context, const TXString& text, int length, int capacity, short copy);
short SpellGetTextStr(short context, short stream, TXString& out, int capacity);
short SpellGetCurrentWordStr(short context, short stream, TXString& out, short capacity);
short SpellReplaceWordStr(short context, short stream, const TXString& text);
