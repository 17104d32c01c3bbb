// Labels of the symbol instances that KX keeps in the profile groups of its
// plug-in objects, plug-in objects made by matrix and the current names of
// old plug-in object kinds.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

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

// Makes sure the plug-in object's profile group holds an instance of the
// symbol: walks the group's instances up to the first of that symbol
// (deleting the others on the way with the flag); without one, places an
// instance labelled with the name into the group, or makes it the group.
// Errors 7, 28 and 29 of the KX error strings.
void symbol_in_profile_group_kopieren(kxerror& error, KDObjectHandle pio, const TXString& symbol, bool deleteOthers);
// The symbol instance labelled so: in the profile group, then in every
// object after the group in its list, members searched depth first.
KDObjectHandle kx_find_labelled_symbol(KDObjectHandle pio, const TXString& label);
// An instance of the named symbol at the location, turned by the rotation
// (degrees); the 3D form lifts it to the height (plus the current
// container's variable 157 in document units when it is defined).
KDObjectHandle kx_place_symbol_instance(CallBackBlock* cb, const TXString& symbol, const WorldPt& location,
                                        double rotation, bool flag);
KDObjectHandle kx_place_symbol_instance_3d(CallBackBlock* cb, const TXString& symbol, const WorldPt3& position,
                                           double rotation, bool flag);
