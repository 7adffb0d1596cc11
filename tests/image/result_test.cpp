/*
 * Tests Result, which holds either a value or a reason string. Truthiness and ok() tell which one
 * it holds, and error() is empty on success. value() can be moved out of an rvalue Result.
 * Result<void> pairs with Ok() and Fail(), and Fail() with no text marks a failure the user has
 * already answered.
 */
#include "image/result.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zr;

namespace {
Result<int> Half(int n) {
    // Fail converts into a failed Result<int>, while returning n / 2 wraps the value.
    if (n % 2) return Fail(std::to_string(n) + " is odd");
    return n / 2;
}
} // namespace

TEST(Result, CarriesAValueOrItsReason) {
    const auto good = Half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 4);
    EXPECT_EQ(good.error(), "");

    const auto bad = Half(7);
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.error(), "7 is odd");
}

TEST(Result, AStringValueIsNeverTakenForAReason) {
    const Result<std::string> value = std::string("line 3: not a digit");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, "line 3: not a digit");
    EXPECT_EQ(value.error(), "");
}

TEST(Result, MoveOnlyValuesAndVoid) {
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
    std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 5);

    EXPECT_TRUE(Ok());
    const Result<void> refused = Fail("the port is in use");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), "the port is in use");
    // A refusal the user already answered: failed, nothing to say.
    const Result<void> answered = Fail();
    EXPECT_FALSE(answered.ok());
    EXPECT_TRUE(answered.error().empty());
}
