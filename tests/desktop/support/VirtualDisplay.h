// A private X server (Xvfb) for window tests and benchmarks: started on a
// display number it picks itself, waited for until its socket is there,
// set as DISPLAY, and stopped when this object goes.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

namespace testing_support {

class VirtualDisplay {
public:
    /// Null with `error` set when Xvfb is missing or does not come up in time.
    [[nodiscard]] static std::unique_ptr<VirtualDisplay> Start(std::string& error);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":N", as set in DISPLAY.
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    VirtualDisplay() = default;
    pid_t pid_ = -1;
    std::string name_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace testing_support
