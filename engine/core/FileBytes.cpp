/*
 * Reads a whole file into a string or a byte vector through one shared template, taking it from
 * the in-memory bundle when the path is there and from the disk otherwise. On disk it opens first,
 * then checks kind and size on the open descriptor, and only then allocates and reads. Every
 * refusal passes through one helper that stores the reason and returns an empty result.
 */
#include "engine/core/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

#include "engine/core/FileBundle.h"

namespace Engine {

namespace {

// Owns one open descriptor and closes it on every way out of the read, including an exception from
// an allocation. A negative value, from a failed open, is held but not closed. Copying is barred
// because two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

std::string CannotRead(int error) {
    std::string reason = std::generic_category().message(error);
    if (!reason.empty()) {
        // Lower case because the message lands inside parentheses in mid-sentence. The cast to
        // unsigned char matters, since tolower is undefined for negative values other than EOF.
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    return "cannot be read (" + reason + ")";
}

std::string NotRegular(mode_t mode) {
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "not a regular file";
    return std::string("is ") + kind + "; expected a regular file";
}

// The size comes as text so that a caller who knows only a lower limit can pass "over 4194304".
std::string TooLarge(const std::string& size, std::size_t most) {
    return "is " + size + " bytes; expected at most " + std::to_string(most);
}

template <typename Bytes>
std::optional<Bytes> Refuse(std::string* why, std::string reason) {
    if (why) {
        *why = std::move(reason);
    }
    return std::nullopt;
}

// Read straight into the result, sized from the file's own size plus one byte that catches a
// file grown since it was measured; it grows only up to one byte past the bound.
template <typename Bytes>
std::optional<Bytes> ReadWhole(const std::string& path, std::size_t most, std::string* why) {
    // A bundled file obeys the same bound as one on disk, and the result is a copy, so it outlives
    // a later change of bundle.
    if (const std::span<const std::uint8_t>* held = FileBundle::Find(path)) {
        if (held->size() > most) {
            return Refuse<Bytes>(why, TooLarge(std::to_string(held->size()), most));
        }
        return Bytes(held->begin(), held->end());
    }
    // O_NONBLOCK: the open of a FIFO with no writer returns at once, to be refused below.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    // When the open fails, fstat is skipped, so errno still holds the reason for the open.
    if (file.get() < 0 || fstat(file.get(), &info) != 0) {
        return Refuse<Bytes>(why, CannotRead(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Refuse<Bytes>(why, NotRegular(info.st_mode));
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > most) {
        return Refuse<Bytes>(why, TooLarge(std::to_string(size), most));
    }
    // Back to blocking reads, which a regular file ignores anyway but a network file system may
    // not.
    const int flags = fcntl(file.get(), F_GETFL);
    if (flags < 0 || fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return Refuse<Bytes>(why, CannotRead(errno));
    }
    // For a file of 10 bytes the buffer has 11: the first read can fill 10, and the next has room
    // for one more and returns 0, which ends the loop without a resize.
    Bytes bytes(static_cast<std::size_t>(size) + 1, 0);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > most) {
                return Refuse<Bytes>(why, TooLarge("over " + std::to_string(most), most));
            }
            // With a bound of 100 and a file measured at 60, a full buffer of 61 grows to 101, not
            // 122. If those 101 fill too, the file is over the bound and is refused above.
            bytes.resize(std::min(most + 1, 2 * got));
        }
        const ssize_t read =
            ::read(file.get(), reinterpret_cast<char*>(bytes.data()) + got, bytes.size() - got);
        if (read == 0) {
            break;
        }
        // A read interrupted by a signal is no failure: it adds nothing to `got` and the loop
        // tries again.
        if (read < 0 && errno != EINTR) {
            return Refuse<Bytes>(why, CannotRead(errno));
        }
        got += read > 0 ? static_cast<std::size_t>(read) : 0;
    }
    // Cuts off the spare zero bytes, and also fits the result to a file that shrank after it was
    // measured.
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t most,
                                         std::string* why) {
    return ReadWhole<std::string>(path, most, why);
}

std::optional<std::vector<std::uint8_t>> ReadFileData(const std::string& path, std::size_t most,
                                                      std::string* why) {
    return ReadWhole<std::vector<std::uint8_t>>(path, most, why);
}

}  // namespace Engine
