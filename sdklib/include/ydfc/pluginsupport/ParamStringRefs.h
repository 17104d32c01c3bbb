// A parameter default that is a string of the plug-in: the reference form of
// a default text (a unit 1, then "@", then "list,index"), which the parameter
// provider resolves from the plug-in's indexed strings.
#pragma once

#include "TXString.h"

#define YD_PARAM_STRING_REF(list, index) TXString(u"\x01@" #list "," #index)
// The usual pair of defaults of a parameter: the same index of a list of
// imperial defaults and of a list of metric ones.
#define YD_PARAM_STRING_REFS(imperial, metric, index) \
  YD_PARAM_STRING_REF(imperial, index), YD_PARAM_STRING_REF(metric, index)
