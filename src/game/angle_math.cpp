#include "game/angle_math.h"

#include <cmath>
#include <cstdint>

namespace {

// pi/2 in three parts; the first two have 33 significant bits, so k times
// either is exact for the quadrant counts used here.
constexpr double HALF_PI_1 = 1.5707963267341256;
constexpr double HALF_PI_2 = 6.077100506303966e-11;
constexpr double HALF_PI_3 = 2.0222662487959506e-21;
constexpr double TWO_OVER_PI = 0.6366197723675814;
constexpr double REDUCIBLE = 1048576;  // 2^20

constexpr double HALF_PI_D = 1.5707963267948966;
constexpr double HALF_PI_D_LOW = 6.123233995736766e-17;
constexpr double SIXTH_PI = 0.5235987755982989;
constexpr double SIXTH_PI_LOW = -5.360408832255455e-17;
constexpr double SQRT_3 = 1.7320508075688772;
constexpr double TAN_TWELFTH_PI = 0.2679491924311228;
constexpr double TINY = 7.450580596923828e-09;  // 2^-27: below it x^3/3 and x^3/6 are lost in x

// Taylor series on |r| <= pi/4; the first term left out is below 1e-19 there.
double SinNear(double r) {
    const double z = r * r;
    double p = 1.0 / 355687428096000.0;  // 1/17!
    p = p * z - 1.0 / 1307674368000.0;
    p = p * z + 1.0 / 6227020800.0;
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * z * p;
}

double CosNear(double r) {
    const double z = r * r;
    double p = -1.0 / 6402373705728000.0;  // -1/18!
    p = p * z + 1.0 / 20922789888000.0;
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    // 1 - z/2 with its rounding error carried into the small terms.
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * z * p);
}

// x = k pi/2 + r with |r| <= about pi/4; returns k modulo 4.
int32_t Reduce(double x, double& r) {
    const double scaled = x * TWO_OVER_PI;
    const int32_t k = static_cast<int32_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    r = ((x - k * HALF_PI_1) - k * HALF_PI_2) - k * HALF_PI_3;
    return k & 3;
}

// Series for |x| <= tan(pi/12), where x^31 no longer counts.
double AtanNear(double x) {
    const double z = x * x;
    double p = -1.0 / 31;
    for (int32_t n = 29; n >= 3; n -= 2) p = p * z + ((n / 2) % 2 ? -1.0 : 1.0) / n;
    return x + x * z * p;
}

}  // namespace

double GameSin(double x) {
    if (!(std::fabs(x) < REDUCIBLE)) return std::sin(x);
    if (std::fabs(x) < TINY) return x;
    double r;
    switch (Reduce(x, r)) {
    case 0:
        return SinNear(r);
    case 1:
        return CosNear(r);
    case 2:
        return -SinNear(r);
    default:
        return -CosNear(r);
    }
}

double GameCos(double x) {
    if (!(std::fabs(x) < REDUCIBLE)) return std::cos(x);
    double r;
    switch (Reduce(x, r)) {
    case 0:
        return CosNear(r);
    case 1:
        return -SinNear(r);
    case 2:
        return -CosNear(r);
    default:
        return SinNear(r);
    }
}

double GameAtan(double x) {
    if (x != x) return x;
    double a = std::fabs(x);
    if (a < TINY) return x;
    // atan a = pi/2 - atan(1/a), and atan a = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3)).
    const bool inverted = a > 1;
    if (inverted) a = 1 / a;
    const bool shifted = a > TAN_TWELFTH_PI;
    if (shifted) a = (a * SQRT_3 - 1) / (a + SQRT_3);
    double t = AtanNear(a);
    if (shifted) t = SIXTH_PI + (SIXTH_PI_LOW + t);
    if (inverted) t = HALF_PI_D + (HALF_PI_D_LOW - t);
    return x < 0 ? -t : t;
}
