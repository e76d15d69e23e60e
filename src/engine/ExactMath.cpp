#include "engine/ExactMath.h"

#include <cmath>

namespace engine::exact {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// pi/2 in two parts: k * kHalfPiHigh is exact for the quadrant counts a game meets.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kSixthPi = 0.52359877559829887308;
constexpr double kSqrt3 = 1.73205080756887729353;
constexpr double kTanTwelfthPi = 0.26794919243112270647;

/// sin(r) for |r| <= pi/4: the Taylor series to r^19, past a double's precision there.
double SinKernel(double r) {
    const double r2 = r * r;
    double term = r, sum = r;
    for (int n = 1; n <= 9; ++n) {
        term *= -r2 / ((2.0 * n) * (2.0 * n + 1.0));
        sum += term;
    }
    return sum;
}

/// cos(r) for |r| <= pi/4: the Taylor series to r^20.
double CosKernel(double r) {
    const double r2 = r * r;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 10; ++n) {
        term *= -r2 / ((2.0 * n - 1.0) * (2.0 * n));
        sum += term;
    }
    return sum;
}

/// sin (quadrantShift 0) or cos (1) through the reduction to [-pi/4, pi/4].
double SinOrCos(double x, int quadrantShift) {
    if (!std::isfinite(x)) return std::nan("");
    const double k = std::floor(x / kHalfPi + 0.5);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const long long quadrant = (static_cast<long long>(std::fmod(k, 4.0)) + 4 + quadrantShift) % 4;
    switch (quadrant) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

/// atan(z) for |z| <= tan(pi/12): the alternating series to z^31.
double AtanKernel(double z) {
    const double z2 = z * z;
    double power = z, sum = z;
    for (int n = 1; n <= 15; ++n) {
        power *= -z2;
        sum += power / (2.0 * n + 1.0);
    }
    return sum;
}

}  // namespace

double Sin(double radians) { return SinOrCos(radians, 0); }
double Cos(double radians) { return SinOrCos(radians, 1); }

double Atan(double x) {
    if (std::isnan(x)) return x;
    const bool negative = x < 0;
    double z = std::fabs(x);
    double offset = 0;
    bool inverted = false;
    if (z > 1.0) {  // atan z = pi/2 - atan(1/z)
        z = 1.0 / z;
        inverted = true;
    }
    if (z > kTanTwelfthPi) {  // atan z = pi/6 + atan((z sqrt3 - 1) / (z + sqrt3))
        z = (z * kSqrt3 - 1.0) / (z + kSqrt3);
        offset = kSixthPi;
    }
    double angle = offset + AtanKernel(z);
    if (inverted) angle = kHalfPi - angle;
    return negative ? -angle : angle;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::nan("");
    if (x == 0.0) {
        if (y == 0.0) return 0.0;
        return y > 0 ? kHalfPi : -kHalfPi;
    }
    const double angle = Atan(y / x);
    if (x > 0) return angle;
    return y >= 0 ? angle + kPi : angle - kPi;
}

double Asin(double x) {
    const double c = x < -1.0 ? -1.0 : (x > 1.0 ? 1.0 : x);
    return Atan2(c, std::sqrt((1.0 - c) * (1.0 + c)));
}

}  // namespace engine::exact
