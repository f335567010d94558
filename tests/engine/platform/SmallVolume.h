/*
 * Wraps SQLite's default file layer in one that charges growth against a byte budget. SQLite opens
 * a file through Open, which lays a File record before the real layer's own and installs kMethods,
 * so later calls on it arrive here. Write and ShmMap compare the folder's present size, taken
 * afresh by Used, with the capacity and may refuse; the other calls pass straight to the real
 * file. The object must outlive every connection opened through it, as each File points back to
 * it.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include <sqlite3.h>

// A volume of `capacity` bytes under SQLite, registered as the file layer kName while it
// lives: the files of `folder` may grow together up to it, and a write past it is refused as a
// full disk refuses it (SQLITE_FULL for the store and its log, SQLITE_IOERR_SHMSIZE for the
// log's index). What the test can set where a small file system of its own would need root.
class SmallVolume {
public:
    static constexpr const char* kName = "small-volume";

    SmallVolume(std::filesystem::path folder, std::uintmax_t capacity)
        : folder(std::move(folder)), capacity(capacity) {
        real = sqlite3_vfs_find(nullptr);
        // Copying the default layer keeps its calls for deleting, finding and naming files; only
        // the name, the record size, the app data and the open call differ.
        vfs = *real;
        vfs.zName = kName;
        // SQLite allocates this many bytes for each open file: our File first, the real layer's
        // record right behind it, where Open points f.real.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = &Open;
        // Zero keeps the default layer the default, so only connections that name this one are
        // limited.
        sqlite3_vfs_register(&vfs, 0);
    }
    ~SmallVolume() { sqlite3_vfs_unregister(&vfs); }
    // SQLite's list holds the address of vfs, and pAppData that of this object, so a copy would
    // still lead to the first.
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    // What the folder's files take now.
    std::uintmax_t Used() const {
        std::uintmax_t used = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file(error)) {
                used += entry.file_size(error);
            }
        }
        return used;
    }

    const std::filesystem::path folder;
    std::uintmax_t capacity;

private:
    // base must stay the first member: SQLite sees only a sqlite3_file pointer, and Of casts it
    // back to the whole record.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        SmallVolume* volume;
    };

    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).real; }

    // An overwrite inside the file costs nothing; only bytes past its present end count. With
    // capacity 100, 90 in use and a file of 40, a write ending at 50 fits (90 + 10) and one ending
    // at 51 does not.
    bool Fits(sqlite3_file* file, sqlite3_int64 end) const {
        sqlite3_int64 size = 0;
        Real(file)->pMethods->xFileSize(Real(file), &size);
        return end <= size || Used() + static_cast<std::uintmax_t>(end - size) <= capacity;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        File& f = Of(file);
        f.volume = static_cast<SmallVolume*>(vfs->pAppData);
        f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
        // SQLite calls xClose after a failed open too if pMethods is set, so it is set only when
        // the real layer set its own.
        f.base.pMethods = nullptr;
        const int code = f.volume->real->xOpen(f.volume->real, name, f.real, flags, outFlags);
        if (f.real->pMethods) {
            f.base.pMethods = &kMethods;
        }
        return code;
    }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        if (!Of(file).volume->Fits(file, offset + amount)) {
            return SQLITE_FULL;
        }
        return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
    }
    static int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
        SmallVolume& volume = *Of(file).volume;
        // The index of the one store the folder holds.
        const std::filesystem::path shm = volume.folder / "prefs.db-shm";
        std::error_code error;
        const std::uintmax_t now = std::filesystem::file_size(shm, error);
        // Regions count from 0: region 1 of 32768 bytes ends at 65536, so with one region already
        // there the growth is 32768. A file not made yet counts as 0.
        const std::uintmax_t end = static_cast<std::uintmax_t>(region + 1) * size;
        const std::uintmax_t had = error ? 0 : now;
        if (extend && end > had && volume.Used() + (end - had) > volume.capacity) {
            return SQLITE_IOERR_SHMSIZE;
        }
        return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* d, int n, sqlite3_int64 o) {
        return Real(f)->pMethods->xRead(Real(f), d, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int remove) {
        return Real(f)->pMethods->xShmUnmap(Real(f), remove);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,
        &Close,
        &Read,
        &Write,
        &Truncate,
        &Sync,
        &FileSize,
        &Lock,
        &Unlock,
        &CheckReservedLock,
        &FileControl,
        &SectorSize,
        &DeviceCharacteristics,
        &ShmMap,
        &ShmLock,
        &ShmBarrier,
        &ShmUnmap,
        &Fetch,
        &Unfetch,
    };

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};
