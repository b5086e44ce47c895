// Inputs the fuzz targets (fuzz/) found crashing or misbehaving, cut down to
// the smallest text that showed it.
#include <gtest/gtest.h>

#include <string>

#include "app/journal.h"

namespace vt {
namespace {

TEST(FuzzRegressions, JournalStepCountsThatOverflowAreRefused) {
    Journal j;
    std::string err;
    // The sum of the two counts overflowed a long.
    EXPECT_FALSE(j.parse("1 -\n9223372036854775807 -\n", err));
    EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
    // Too large for a long at all: once read as the largest long.
    EXPECT_FALSE(j.parse("99999999999999999999 -\n", err));
    EXPECT_EQ(err, "line 1: bad step count '99999999999999999999'");
    ASSERT_TRUE(j.parse("1000000 -\n1000000 right\n", err)) << err;
    EXPECT_EQ(j.total_steps(), 2000000);
}

}  // namespace
}  // namespace vt
