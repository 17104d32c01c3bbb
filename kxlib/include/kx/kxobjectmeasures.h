// Measures of host objects: length and perimeter in millimetres, area in
// document area units, the host's volume, and whether an object can have an
// area. Exact formulas for lines, arcs, circles, quarter circles and boxes,
// the host's answers for the rest, and the vertices when the host answers
// zero. -9876 stands for every object without such a quantity.
#pragma once

#include "YDTypes.h"

struct CallBackBlock;

double kx_object_length(CallBackBlock* cb, KDObjectHandle object);
double kx_object_perimeter(CallBackBlock* cb, KDObjectHandle object);
double kx_object_area(CallBackBlock* cb, KDObjectHandle object);
double kx_object_volume(CallBackBlock* cb, KDObjectHandle object);
bool kx_object_can_have_area(KDObjectHandle object);
double kx_slab_thickness_value(CallBackBlock* cb, KDObjectHandle object);
double kx_members_area_sum(CallBackBlock* cb, KDObjectHandle container);
