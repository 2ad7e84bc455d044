// Sine, cosine and arctangent for the physics, in plain double arithmetic.
// The runtime libraries of the two builds disagree in the last bits near
// multiples of pi (one reduces the argument with a short pi), and a match must
// play out the same to the last bit whichever build runs it.
#pragma once

// Accurate to about one unit in the last place for |x| < 2^20; larger or
// non-finite arguments are handed to the runtime library.
double GameSin(double x);
double GameCos(double x);
// Accurate to a few units in the last place for every argument; keeps the sign of zero.
double GameAtan(double x);
