// Labels of the symbol instances that KX keeps in the profile groups of its
// plug-in objects, plug-in objects made by matrix and the current names of
// old plug-in object kinds.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

// The instance's label: text item 0 of its 'KXip' tagged data.
void kx_set_profile_symbol_label(KDObjectHandle instance, const TXString& label);
void kx_get_profile_symbol_label(KDObjectHandle instance, TXString& label);
// The name of the instance's definition and its label.
void kx_get_profile_symbol_info(KDObjectHandle instance, TXString& symbol, TXString& label);
// A plug-in object of the kind by the matrix; gSDK kept across the call.
KDObjectHandle kx_create_object_by_matrix(CallBackBlock* cb, const TXString& universalName,
                                          const TransformMatrix& matrix);
// An old plug-in object name replaced by its current one; others unchanged.
void kx_update_legacy_pio_name(TXString& name);
// The same on a length-prefixed string of at most 255 bytes.
void kx_update_legacy_pio_name_pascal(unsigned char* pascal);
