// Drawing without a window surface: a framebuffer of its own, read back
// for tests and screenshots.
#pragma once

#include "render/Gl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class OffscreenTarget {
public:
    /// Null with `error` set when the size is not positive or the GL lacks it.
    [[nodiscard]] static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string& error);
    ~OffscreenTarget();

    /// Draws go here until another framebuffer is bound.
    void Bind() const;
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    OffscreenTarget() = default;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

/// RGBA pixels of the bound framebuffer, top row first (as image files store them).
void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba);

/// Writes RGBA pixels (top row first) as JPEG when `path` ends in .jpg or
/// .jpeg (any case), else as PNG. False with `error` set when it cannot.
bool SaveImage(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string& error);

}  // namespace render
