// Directions as bearings on the rink and the counters of the puck-mallet contact.
#pragma once

#include <cstdint>

// The angle constant every bearing is computed with; its multiples are derived
// from it so that all the angle arithmetic agrees to the last bit.
constexpr double PI = 3.14159265;
constexpr double HALF_PI = PI * 0.5;
constexpr double THREE_HALVES_PI = PI * 1.5;
constexpr double TWO_PI = PI + PI;

// Squared distances: a contact needs advanced centres closer than 32, a deep
// overlap current centres closer than about 30.3.
constexpr double CONTACT_DISTANCE_SQ = 1024;
constexpr double DEEP_OVERLAP_SQ = 921;

// The bearing of the vector (a, b) in 0 <= result < 2PI: 0 points up the
// screen (-y), PI/2 to the right, PI down, 3PI/2 to the left.
double Bearing(double a, double b);

// Consecutive contact tests that found the puck at rest.
extern int32_t g_restCount;
// Rises while the puck overlaps both mallets deeply; above 8 the computer's mallet backs off.
extern int32_t g_jamCount;

// Returns this module's globals to their values at program start.
void ResetCollision();
