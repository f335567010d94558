// Purchases on the SQLite store, the process killed (SIGKILL) before each write SQLite makes to
// its files in turn, inside a commit as well as between them: whatever the store holds after,
// its coins and its owned items add up to the balance it started with.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <list>
#include <memory>

#include "engine/platform/Prefs.h"
#include "engine/platform/SqlitePrefs.h"
#include "game/rules/Shop.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/game/rules/ShopFixture.h"

using namespace Gulpo;

namespace {

// SQLite's own file layer, registered as kName while it lives, that kills the process before
// the `writesLeft`-th write to any of the store's files (the store, its log).
class KillingVolume {
public:
    static constexpr const char* kName = "killing-volume";

    explicit KillingVolume(int writesLeft) {
        current = this;
        this->writesLeft = writesLeft;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = kName;
        vfs.xOpen = &Open;
        sqlite3_vfs_register(&vfs, 0);
    }
    ~KillingVolume() { sqlite3_vfs_unregister(&vfs); }
    KillingVolume(const KillingVolume&) = delete;
    KillingVolume& operator=(const KillingVolume&) = delete;

private:
    struct Methods {
        const sqlite3_io_methods* real;
        sqlite3_io_methods counting;
    };

    // The file is the real layer's own; only its table of methods is swapped for one whose
    // write counts down first.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        const int code = current->real->xOpen(current->real, name, file, flags, outFlags);
        if (file->pMethods) {
            file->pMethods = &current->Counting(file->pMethods);
        }
        return code;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (--current->writesLeft == 0) {
            std::raise(SIGKILL);
        }
        return current->Real(file->pMethods).xWrite(file, data, amount, offset);
    }

    const sqlite3_io_methods& Counting(const sqlite3_io_methods* methods) {
        for (const Methods& known : tables) {
            if (known.real == methods) {
                return known.counting;
            }
        }
        Methods& added = tables.emplace_back(Methods{methods, *methods});
        added.counting.xWrite = &Write;
        return added.counting;
    }
    const sqlite3_io_methods& Real(const sqlite3_io_methods* counting) const {
        for (const Methods& known : tables) {
            if (&known.counting == counting) {
                return *known.real;
            }
        }
        std::abort();
    }

    static inline KillingVolume* current = nullptr;
    int writesLeft = 0;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    // A list, so that a table handed to a file never moves.
    std::list<Methods> tables;
};

constexpr int kStartingCoins = 200;

struct PurchaseKillTest : RulesTests::LooksFixture {
    // Every look and theme bought in shop order, the store's writes counted from its opening,
    // killed before the `writesLeft`-th. The child's wait status.
    int BuyEverythingKilledAt(const TempDir& data, int writesLeft) {
        pid_t child = fork();
        if (child == 0) {
            try {
                KillingVolume volume(writesLeft);
                Engine::Prefs::UseBackend(
                    Engine::SqlitePrefs::Open(data.path(), {}, KillingVolume::kName));
                for (const CharacterLook& look : Looks().looks) {
                    Shop::Buy(look);
                }
                for (const RoomTheme& theme : Looks().themes) {
                    Shop::Buy(theme);
                }
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return status;
    }

    // The coins held and the coins the owned items cost, as the store has them.
    static std::pair<int, int> Stored(const TempDir& data) {
        auto store = Engine::SqlitePrefs::Open(data.path());
        int spent = 0;
        for (const CharacterLook& look : Looks().looks) {
            spent += store->Get(Shop::OwnedKey(look)) == 1 ? look.price : 0;
        }
        for (const RoomTheme& theme : Looks().themes) {
            spent += store->Get(Shop::OwnedKey(theme)) == 1 ? theme.price : 0;
        }
        return {store->Get("coins").value_or(0), spent};
    }
};

}  // namespace

TEST_F(PurchaseKillTest, a_kill_at_any_write_leaves_the_coins_and_the_items_bought_together) {
    int partways = 0;
    for (int writesLeft = 1;; ++writesLeft) {
        ASSERT_LT(writesLeft, 500) << "the purchases never ended";
        SCOPED_TRACE(writesLeft);
        TempDir data;
        Engine::SqlitePrefs::Open(data.path())->Set("coins", kStartingCoins);
        const int status = BuyEverythingKilledAt(data, writesLeft);
        const auto [coins, spent] = Stored(data);
        EXPECT_EQ(coins + spent, kStartingCoins) << "coins " << coins << ", items " << spent;
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(spent, kStartingCoins) << "every item bought once the run is not killed";
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        partways += spent > 0 && spent < kStartingCoins;
    }
    EXPECT_GT(partways, 0) << "some kills fell between the first purchase and the last";
}
