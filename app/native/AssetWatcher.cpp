#include "app/native/AssetWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"

namespace Gulpo::Host {

namespace {

using Tessel::Events;

// What an editor's save looks like: written in place, or written beside and moved over.
constexpr std::uint32_t kChanges =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

// The banner hangs from the top edge of the portrait canvas, over everything.
constexpr Engine::Vector2 kBannerSize{-60.0f, 420.0f};
constexpr Engine::Vector2 kBannerPosition{0.0f, -30.0f};
constexpr int kBannerFontSize = 34;
const Engine::Color kBannerColor{0.55f, 0.05f, 0.05f, 0.9f};

}  // namespace

void AssetWatcher::Awake() {
    subscriptions.Add(Events::BeforeGenerationReset,
                      {this, &AssetWatcher::OnBeforeGenerationReset});
}

void AssetWatcher::OnDestroy() {
    subscriptions.Clear();
    if (inotify_ >= 0) {
        close(inotify_);
    }
}

bool AssetWatcher::Watch(const std::filesystem::path& folder) {
    folder_ = folder;
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) {
        std::fprintf(stderr, "gulpo: --watch: %s\n", std::strerror(errno));
        return false;
    }
    std::error_code error;
    bool watched = inotify_add_watch(inotify_, folder.c_str(), kChanges) >= 0;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end;
         watched && !error && it != end; it.increment(error)) {
        if (it->is_directory(error)) {
            watched = inotify_add_watch(inotify_, it->path().c_str(), kChanges) >= 0;
        }
    }
    if (!watched || error) {
        std::fprintf(stderr, "gulpo: --watch: cannot watch %s: %s\n", folder.c_str(),
                     error ? error.message().c_str() : std::strerror(errno));
        return false;
    }
    return true;
}

void AssetWatcher::Update() {
    DrainEvents();
}

// Only whether something changed matters; the events themselves are dropped.
void AssetWatcher::DrainEvents() {
    if (inotify_ < 0) {
        return;
    }
    alignas(inotify_event) char buffer[4096];
    while (read(inotify_, buffer, sizeof buffer) > 0) {
        changed_ = true;
    }
}

// The first step of a level reset, before any component sets the level up (they do on the
// steps after it), so the reset sets the next level up from the new assets.
void AssetWatcher::OnBeforeGenerationReset() {
    DrainEvents();
    if (changed_) {
        changed_ = false;
        Reload();
    }
}

void AssetWatcher::Reload() {
    try {
        Engine::Resources::ReloadFolder(folder_);
    } catch (const Engine::AssetError& error) {
        const std::string message = std::string("gulpo: ") + error.what();
        std::fprintf(stderr, "%s\n", message.c_str());
        Show(message);
        return;
    }
    std::printf("gulpo: reloaded %s\n", folder_.c_str());
    Show({});
}

void AssetWatcher::Show(const std::string& message) {
    message_ = message;
    if (message.empty()) {
        if (banner_) {
            banner_->SetActive(false);
        }
        return;
    }
    if (Engine::Text* text = Banner()) {
        text->SetText(message);
        banner_->SetActive(true);
    }
}

// Made the first time a message is shown: a plate with the text on the world's root canvas.
Engine::Text* AssetWatcher::Banner() {
    if (text_) {
        return text_;
    }
    auto* canvas = Engine::FindObjectOfType<Engine::Canvas>(Engine::World::Current());
    if (!canvas) {
        return nullptr;
    }
    banner_ = Engine::GameObject::CreateWith<Engine::RectTransform>("AssetWatcherBanner");
    banner_->SetLayer(canvas->gameObject()->layer());
    auto* rect = static_cast<Engine::RectTransform*>(banner_->transform());
    rect->SetParent(canvas->transform(), false);
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta(kBannerSize);
    rect->SetAnchoredPosition(kBannerPosition);
    auto* plate = banner_->AddComponent<Engine::Image>();
    plate->SetColor(kBannerColor);
    plate->SetRaycastTarget(false);

    Engine::GameObject* label = Engine::GameObject::CreateWith<Engine::RectTransform>("Message");
    label->SetLayer(banner_->layer());
    auto* labelRect = static_cast<Engine::RectTransform*>(label->transform());
    labelRect->SetParent(rect, false);
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->SetSizeDelta({-40.0f, -40.0f});
    text_ = label->AddComponent<Engine::Text>();
    text_->SetFontSize(kBannerFontSize);
    text_->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text_->SetHorizontalOverflow(Engine::HorizontalWrapMode::Wrap);
    text_->SetSupportRichText(false);
    text_->SetColor(Engine::Color::white());
    text_->SetRaycastTarget(false);
    return text_;
}

}  // namespace Gulpo::Host
