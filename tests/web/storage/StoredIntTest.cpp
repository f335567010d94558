#include "engine/platform/web/StoredInt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

struct Case {
    std::string_view text;
    std::optional<int> value;
};

// Only what the store writes reads back as a value; anything else falls to the default.
TEST(StoredInt, reads_what_the_store_writes_and_nothing_else) {
    const Case cases[] = {
        {"0", 0},
        {"125", 125},
        {"-3", -3},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"2147483648", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"true", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::Web::ParseStoredInt(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
