// Mirroring host objects about a vertical line x = mx and/or a horizontal
// line y = my, object kind by object kind, so that lines, polygons, arcs,
// texts, loci, 3D polygons and groups end up as true mirror images. The
// undefined marker -9876 for mx or my leaves that line out.
#pragma once

#include "HostTypes.h"
#include "YDTypes.h"

class kxerror;
struct CallBackBlock;

// Returns |y - my| when my is defined, else 0.
double kx_mirror_point2d(WorldPt& p, const double& mx, const double& my);
double kx_mirror_point_x(WorldPt& p, const double& mx);
void kx_mirror_point3d(WorldPt3& p, const double& mx, const double& my, const double& mz);
void kx_mirror_object(kxerror& e, CallBackBlock* cb, KDObjectHandle object, double mx, double my);
void kx_mirror_object_x(kxerror& e, CallBackBlock* cb, KDObjectHandle object, double mx);

// The host's 2D mirror about the vertical and then the horizontal line.
void kx_mirror_2d(kxerror& e, CallBackBlock* cb, KDObjectHandle object, double x, double y);
// Through the entity matrix: each defined axis negated about its line.
void kx_mirror_3d(kxerror& e, CallBackBlock* cb, KDObjectHandle object, double x, double y);
// Degrees, in place; -9876 stays.
void kx_mirror_angle_vertical(double& angle);
void kx_mirror_angle_horizontal(double& angle);
