// Switching a KX plug-in object's parameters off in the object-info palette,
// so a record the object cannot read is not changed through them.
#pragma once

#include "HostTypes.h"

// For a plug-in object: the fields 1 to n of its first attached record whose
// format is a plug-in object format with at least one field are switched
// off; nothing for any other object.
void kx_disable_all_parameters(KDObjectHandle pio);

// The same switch either way: fields off (hidden from editing) or on again.
void kx_hide_record_fields(KDObjectHandle pio);
void kx_show_record_fields(KDObjectHandle pio);
