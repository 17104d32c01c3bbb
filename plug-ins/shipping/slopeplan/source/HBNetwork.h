// The checks of the grade network: grades that cross or overlap one another
// and grades that break the global slope and height limits.
#pragma once

#include <vector>

#include "HBRecord.h"

struct grade_segment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // world points
};

// For each grade: whether its segment overlaps another's on one line, or
// crosses it at a point that is no common end point. Zero-length grades
// cross nothing.
std::vector<bool> grade_crossing_grades(const std::vector<grade_segment>& grades);

// Whether grade o is critical under the global limits of g (bits 1, 2, 4
// and 8 of its global flags); crosses is o's crossing result. Without bit 8
// no grade is critical.
bool grade_is_critical(const hoehenpunkte& g, const hoehenpunkte& o, bool crosses);

// The grades of the document that break the global limits of `limits`
// (slope range, height range, crossings) become the selection.
void grade_select_critical(CallBackBlock* cb, const hoehenpunkte& limits);
