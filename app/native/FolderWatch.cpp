#include "app/native/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Gulpo::Host {

namespace {

// What an editor's save looks like: written in place, or written beside and moved over; and
// the folder itself going away.
constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                  IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

FolderWatch::~FolderWatch() {
    Close();
}

bool FolderWatch::Start(const std::filesystem::path& folder, std::string* error) {
    Close();
    folder_ = folder;
    lost_ = false;
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0) {
        *error = std::strerror(errno);
        return false;
    }
    if (!WatchTree(folder_, error)) {
        Close();
        return false;
    }
    return true;
}

void FolderWatch::Close() {
    if (inotify_ >= 0) {
        close(inotify_);
    }
    inotify_ = -1;
    rootWatch_ = -1;
    watched_.clear();
}

// `top` and every folder under it; the first watch made is the root's when `top` is the
// watched folder.
bool FolderWatch::WatchTree(const std::filesystem::path& top, std::string* error) {
    if (!AddWatch(top, error)) {
        return false;
    }
    std::error_code failure;
    for (std::filesystem::recursive_directory_iterator it(top, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->is_directory(failure) && !AddWatch(it->path(), error)) {
            return false;
        }
    }
    if (failure) {
        *error = "cannot watch " + top.string() + ": " + failure.message();
        return false;
    }
    return true;
}

bool FolderWatch::AddWatch(const std::filesystem::path& folder, std::string* error) {
    const int watch = inotify_add_watch(inotify_, folder.c_str(), kEvents | IN_ONLYDIR);
    if (watch < 0) {
        *error = "cannot watch " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (rootWatch_ < 0) {
        rootWatch_ = watch;
    }
    watched_[watch] = folder;
    return true;
}

FolderNews FolderWatch::Look(double now) {
    FolderNews news;
    if (!lost_) {
        ReadEvents(news);
        if (news.lost) {
            LoseFolder(now);
        }
    }
    if (lost_) {
        LookForFolder(now, news);
    }
    return news;
}

void FolderWatch::ReadEvents(FolderNews& news) {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t size; !news.lost && (size = read(inotify_, buffer, sizeof buffer)) > 0;) {
        for (const char* at = buffer; !news.lost && at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            Take(event->wd, event->mask, event->len ? event->name : "", news);
            at += sizeof(inotify_event) + event->len;
        }
    }
}

void FolderWatch::Take(int watch, std::uint32_t mask, const char* name, FolderNews& news) {
    const bool root = watch == rootWatch_;
    if (mask & IN_IGNORED) {
        // The kernel dropped the watch: its folder is gone.
        watched_.erase(watch);
        news.lost = root;
        return;
    }
    news.changed = true;
    if (root && (mask & (IN_DELETE_SELF | IN_MOVE_SELF))) {
        news.lost = true;
        return;
    }
    const auto parent = watched_.find(watch);
    if ((mask & IN_ISDIR) && (mask & (IN_CREATE | IN_MOVED_TO)) && parent != watched_.end()) {
        // A folder that went again before it was watched was a change all the same.
        std::string ignored;
        WatchTree(parent->second / name, &ignored);
    }
}

// Its watches went with it, or follow it to where it was moved: they are let go, and the
// folder is looked for again at its path from this very moment.
void FolderWatch::LoseFolder(double now) {
    Close();
    lost_ = true;
    nextLook_ = now;
}

void FolderWatch::LookForFolder(double now, FolderNews& news) {
    if (now < nextLook_) {
        return;
    }
    nextLook_ = now + kLookAgainSeconds;
    std::error_code failure;
    if (!std::filesystem::is_directory(folder_, failure)) {
        return;
    }
    std::string ignored;
    if (!Start(folder_, &ignored)) {
        lost_ = true;
        return;
    }
    news.returned = true;
    news.changed = true;
}

}  // namespace Gulpo::Host
