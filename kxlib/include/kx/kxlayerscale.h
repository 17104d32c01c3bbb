// The scale of the container an object lives in (a layer, a symbol
// definition or a viewport), and the scale threshold beyond which KX
// objects leave detail out: a host preference, predicates on it and the tip
// dialog that names the object kind it concerns. The owning container
// itself is found by kx_find_owning_container (kxheightref.h).
#pragma once

#include "ModuleLink.h"

// The drawing scale of a layer or viewport; 1 for anything else, for a null
// object and for a scale that is not above 0. A sheet layer takes the scale
// of its first viewport.
double kx_drawing_scale(CallBackBlock* cb, KDObjectHandle object);
double kx_object_layer_scale(CallBackBlock* cb, KDObjectHandle object);
// The scale of the layer that owns the object, found through its parents
// past groups, viewports and their annotations: that layer's own scale when
// above 0, else 1; 1 for a null object and for one on no layer (a symbol
// definition's members).
double kx_owning_layer_scale(CallBackBlock* cb, KDObjectHandle object);
double kx_layer_scale_of(CallBackBlock* cb, KDObjectHandle object);
// A layer's own scale when above 0, else 1; 1 for a null handle and for
// anything that is not a layer.
double kx_layer_scale(CallBackBlock* cb, KDObjectHandle layer);
double kx_object_scale_for_view(CallBackBlock* cb, KDObjectHandle object);
double kx_active_layer_scale(CallBackBlock* cb);
// The layer's value of host request 1000; 0 for a null object or no layer.
double kx_layer_request_value(KDObjectHandle layer);
bool kx_is_in_current_container(CallBackBlock* cb, KDObjectHandle object);
bool kx_current_container_is_group_kind2();

// The threshold scale (preference 540); -9876 when it cannot be read.
int16_t kx_scale_threshold();
bool kx_scale_exceeds_threshold(double scale);
bool kx_object_scale_exceeds_threshold(CallBackBlock* cb, KDObjectHandle object);
// The threshold one step up (direction below 1) or down; 1 without one.
int16_t kx_threshold_neighbour(int32_t direction);
// The threshold as a dialog label: "beyond scale 1:<t>" with a threshold
// above 0, else the text without one (nothing for a null dialog or a
// control below 1).
class kx_lm_dlg;
void kx_show_scale_threshold_label(kx_lm_dlg* dialog, int32_t control);
// The tip naming the plural of KX object kind `kind` (string file 14562).
void kx_show_scale_threshold_tip(int32_t kind, int32_t tipNumber);
