#include "game/angle_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The game's pi is short of the true one by about 3.59e-9, which is what the
// sine of it and the cosine of its half come to; a runtime library that
// reduces the argument with a short pi of its own gets these wrong.
// The references are the exact values for the doubles, rounded once.
TEST(AngleMath, NearMultiplesOfTheGamesPi) {
    EXPECT_DOUBLE_EQ(GameSin(3.14159265), 3.5897930298416118e-09);
    EXPECT_DOUBLE_EQ(GameSin(3.14159265 + 3.14159265), -7.1795860596832236e-09);
    EXPECT_DOUBLE_EQ(GameCos(3.14159265 * 0.5), 1.7948965149208059e-09);
    EXPECT_DOUBLE_EQ(GameCos(-3.14159265 * 0.5), 1.7948965149208059e-09);
    EXPECT_DOUBLE_EQ(GameCos(3.14159265 * 1.5), -5.3846893227178126e-09);
    EXPECT_EQ(GameCos(3.14159265), -1);
    EXPECT_EQ(GameSin(3.14159265 * 0.5), 1);
}

TEST(AngleMath, ZerosKeepTheirSign) {
    EXPECT_EQ(GameSin(0.0), 0);
    EXPECT_FALSE(std::signbit(GameSin(0.0)));
    EXPECT_TRUE(std::signbit(GameSin(-0.0)));
    EXPECT_TRUE(std::signbit(GameAtan(-0.0)));
    EXPECT_FALSE(std::signbit(GameAtan(0.0)));
    EXPECT_EQ(GameCos(0.0), 1);
}

// Against the runtime library away from its weak spots; absolute, since the
// library's own error near multiples of pi is relative to a tiny result.
TEST(AngleMath, AgreesWithTheLibraryAcrossTheRangeUsed) {
    for (int32_t i = -40000; i <= 40000; ++i) {
        const double x = i * 0.00031415926;
        ASSERT_NEAR(GameSin(x), std::sin(x), 2.5e-16) << x;
        ASSERT_NEAR(GameCos(x), std::cos(x), 2.5e-16) << x;
    }
    for (int32_t i = -30000; i <= 30000; ++i) {
        const double x = i * 0.001 * std::fabs(i * 0.001);
        ASSERT_NEAR(GameAtan(x), std::atan(x), 4.5e-16) << x;
    }
}

TEST(AngleMath, AtanAtItsLandmarks) {
    EXPECT_DOUBLE_EQ(GameAtan(1), 0.78539816339744831);
    EXPECT_DOUBLE_EQ(GameAtan(-1), -0.78539816339744831);
    EXPECT_DOUBLE_EQ(GameAtan(std::sqrt(3.0)), 1.0471975511965976);
    EXPECT_DOUBLE_EQ(GameAtan(2 - std::sqrt(3.0)), 0.26179938779914941);
    EXPECT_DOUBLE_EQ(GameAtan(1e300), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(GameAtan(-INFINITY), -1.5707963267948966);
    EXPECT_DOUBLE_EQ(GameAtan(1e-10), 1e-10);
    EXPECT_TRUE(std::isnan(GameAtan(NAN)));
}

TEST(AngleMath, LargeArgumentsFallBackToTheLibrary) {
    EXPECT_NEAR(GameSin(3e6), std::sin(3e6), 1e-12);
    EXPECT_NEAR(GameCos(-3e6), std::cos(-3e6), 1e-12);
    EXPECT_TRUE(std::isnan(GameSin(NAN)));
}

}  // namespace
