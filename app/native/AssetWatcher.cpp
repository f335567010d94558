#include "app/native/AssetWatcher.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "framework/core/Events.h"

namespace Gulpo::Host {

namespace {

using Tessel::Events;

double Now() {
    return Engine::Time::unscaledTime();
}

}  // namespace

void AssetWatcher::Awake() {
    subscriptions.Add(Events::BeforeGenerationReset,
                      {this, &AssetWatcher::OnBeforeGenerationReset});
}

void AssetWatcher::OnDestroy() {
    subscriptions.Clear();
}

bool AssetWatcher::Watch(const std::filesystem::path& folder) {
    std::string error;
    if (!watch_.Start(folder, &error)) {
        std::fprintf(stderr, "gulpo: --watch: %s\n", error.c_str());
        return false;
    }
    return true;
}

void AssetWatcher::Update() {
    Look();
    if (unchecked_ && !watch_.lost() && Now() - lastChange_ >= kSettleSeconds) {
        Check();
    }
    overlay_.Advance(Engine::Time::unscaledDeltaTime());
}

void AssetWatcher::Look() {
    const double now = Now();
    const FolderNews news = watch_.Look(now);
    const char* folder = watch_.folder().c_str();
    if (news.lost) {
        std::printf("gulpo: lost the watched folder %s; waiting for it to come back\n", folder);
    }
    if (news.returned) {
        std::printf("gulpo: the watched folder %s is back; watching it again\n", folder);
    }
    if (news.changed) {
        changed_ = unchecked_ = true;
        lastChange_ = now;
    }
}

// The first step of a level reset, before any component sets the level up (they do on the
// steps after it), so the reset sets the next level up from the new assets. A lost folder
// keeps the assets as they are until it is back.
void AssetWatcher::OnBeforeGenerationReset() {
    Look();
    if (changed_ && !watch_.lost()) {
        Reload();
    }
}

// Only whether the folder loads now: its values wait for the next level.
void AssetWatcher::Check() {
    unchecked_ = false;
    try {
        Engine::Resources::CheckFolder(watch_.folder());
    } catch (const Engine::AssetError& error) {
        Report(error.what());
        return;
    }
    if (!message_.empty()) {
        std::printf("gulpo: %s loads again; the next level plays it\n", watch_.folder().c_str());
    }
    Report(nullptr);
}

void AssetWatcher::Reload() {
    changed_ = unchecked_ = false;
    try {
        Engine::Resources::ReloadFolder(watch_.folder());
    } catch (const Engine::AssetError& error) {
        Report(error.what());
        return;
    }
    std::printf("gulpo: reloaded %s\n", watch_.folder().c_str());
    Report(nullptr);
    overlay_.ShowToast();
}

// Standard error gets each new message once, as the loader words it; the screen has room for
// the path inside the folder only.
void AssetWatcher::Report(const char* error) {
    if (!error) {
        message_.clear();
        overlay_.HideProblem();
        return;
    }
    std::string shown = OnScreen(error);
    if (shown == message_) {
        return;
    }
    std::fprintf(stderr, "gulpo: %s\n", error);
    message_ = std::move(shown);
    overlay_.ShowProblem(message_);
}

std::string AssetWatcher::OnScreen(const std::string& message) const {
    const std::string inside = (watch_.folder() / "").generic_string();
    return message.starts_with(inside) ? message.substr(inside.size()) : message;
}

}  // namespace Gulpo::Host
