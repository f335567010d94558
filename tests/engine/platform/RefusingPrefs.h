#pragma once

#include "engine/platform/Prefs.h"

// Refuses every write while `refusing`, as a full disk or a browser's denied storage does, and
// every read while `unreadable`, as a store another program holds locked does.
class RefusingPrefs final : public Engine::PrefsBackend {
public:
    bool refusing = true;
    bool unreadable = false;
    Engine::MemoryPrefs stored;
    int writes = 0;
    int reads = 0;

    std::optional<int> Get(std::string_view key) override {
        ++reads;
        if (unreadable) {
            throw Engine::PrefsError("database is locked");
        }
        return stored.Get(key);
    }
    void Set(std::string_view key, int value) override {
        Check();
        stored.Set(key, value);
    }
    void Delete(std::string_view key) override {
        Check();
        stored.Delete(key);
    }

private:
    void Check() {
        ++writes;
        if (refusing) {
            throw Engine::PrefsError("database or disk is full");
        }
    }
};
