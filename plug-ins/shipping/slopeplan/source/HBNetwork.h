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

// Traversal call-back: every grade object is appended to the handle list
// env (a handles_in_zeichnung_array).
void grade_collect_grades(KDObjectHandle h, CallBackBlock* cb, void* env);
// The grades of a traversal with the given options, in its order.
void grade_collect_all(int16_t options, handles_in_zeichnung_array& out);

// The grades of a traversal read for the checks: each record, whether it
// could be read, and whether its segment (world points) crosses or
// overlaps another grade's.
struct grade_checks {
  handles_in_zeichnung_array grades;
  std::vector<hoehenpunkte> records;
  std::vector<bool> readable, crossing;
};
void grade_read_for_checks(int16_t options, grade_checks& out);

// The grades of the document that break the global limits of `limits`
// (slope range, height range, crossings) become the selection.
void grade_select_critical(CallBackBlock* cb, const hoehenpunkte& limits);
