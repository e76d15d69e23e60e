// A real, small file system for tests of full disks: a tmpfs of a few
// hundred KiB mounted on a fresh folder (needs root; a test skips with the
// reason otherwise). Fill() takes every free byte with a filler file, Free()
// gives them back; ReadOnly() and Writable() remount it so; unmounted when
// the test ends.
#pragma once

#include "platform/support/TempDir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace testing_support {

class SmallDisk {
public:
    explicit SmallDisk(int kibibytes) {
        if (dir_.Path().empty()) {
            problem_ = "no temporary folder";
            return;
        }
        const std::string options = "size=" + std::to_string(kibibytes) + "k";
        if (mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            problem_ = "cannot mount a small tmpfs (" + std::string(std::strerror(errno)) +
                       "); full-disk tests need root";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) umount2(dir_.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] explicit operator bool() const { return mounted_; }
    [[nodiscard]] const std::string& problem() const { return problem_; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

    /// Writes a filler file until the disk refuses another byte.
    void Fill() {
        const int fd = open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0) return;
        char block[4096];
        std::memset(block, 'f', sizeof block);
        for (std::size_t size = sizeof block; size > 0;) {
            if (write(fd, block, size) < 0) size /= 2;
        }
        close(fd);
    }
    void Free() { unlink((dir_ / "filler").c_str()); }

    /// A read-only disk from now on, for root too (every file on it must be closed).
    [[nodiscard]] bool ReadOnly() { return Remount(MS_RDONLY); }
    [[nodiscard]] bool Writable() { return Remount(0); }

private:
    bool Remount(unsigned long flags) {
        return mount(nullptr, dir_.Path().c_str(), nullptr, MS_REMOUNT | flags, nullptr) == 0;
    }

    TempDir dir_;
    bool mounted_ = false;
    std::string problem_;
};

}  // namespace testing_support
