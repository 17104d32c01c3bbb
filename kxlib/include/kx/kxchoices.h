// The choices of a pop-up parameter of a plug-in object: stored keys and
// display texts as the defining plug-in's parameters provider lists them,
// found by the plug-in object kind's universal name or by its extension
// class. Choice numbers count from 1; every failure is a result (false, the
// default number, an empty text).
#pragma once

#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

struct kx_choice_pair {
  TXString key;
  TXString text;
};

bool kx_load_choices_by_name(const TXString& universalName, int32_t parameter, TXStringArray& keys, TXStringArray& texts);
bool kx_load_choices_by_class(const YDIID& classID, int32_t parameter, TXStringArray& keys, TXStringArray& texts);
bool kx_load_choice_by_name(const TXString& universalName, int32_t parameter, int32_t number, kx_choice_pair& out);
bool kx_load_choice_by_class(const YDIID& classID, int32_t parameter, int32_t number, kx_choice_pair& out);
bool kx_choice_key_by_name(const TXString& universalName, int32_t parameter, int32_t number, TXString& out);
bool kx_choice_text_by_name(const TXString& universalName, int32_t parameter, int32_t number, TXString& out);
bool kx_choice_key_by_class(YDIID classID, int32_t parameter, int32_t number, TXString& out);
bool kx_choice_text_by_class(YDIID classID, int32_t parameter, int32_t number, TXString& out);
// The 1-based number of the first key equal to the key (exact), else the
// default (also for an empty key or when nothing can be loaded).
int16_t kx_choice_number_by_name(const TXString& universalName, int32_t parameter, const TXString& key,
                                 int32_t defaultNumber);
int16_t kx_choice_number_by_class(const YDIID& classID, int32_t parameter, const TXString& key, int32_t defaultNumber);
