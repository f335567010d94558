#include "engine/platform/web/StoredInt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace {

using Engine::PrefsChange;

// A commit's record reads back as the changes written, deletions included; a record the store
// could not have written is no commit at all.
TEST(CommitRecord, reads_back_the_changes_written_and_nothing_it_did_not_write) {
    const std::vector<PrefsChange> changes{{"coins", 1250}, {"level", 3}, {"vibro", std::nullopt}};
    const std::string record = Engine::Web::EncodeCommit(changes);
    EXPECT_EQ(record, "coins=1250;level=3;vibro=;");
    std::optional<std::vector<PrefsChange>> back = Engine::Web::ParseCommit(record);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), changes.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ((*back)[i].key, changes[i].key);
        EXPECT_EQ((*back)[i].value, changes[i].value);
    }
    for (std::string_view bad : {"coins=12", "=3;", "coins;", "coins=1.5;", "coins=12;level"}) {
        EXPECT_FALSE(Engine::Web::ParseCommit(bad)) << bad;
    }
    EXPECT_TRUE(Engine::Web::ParseCommit("")->empty());
}

}  // namespace
