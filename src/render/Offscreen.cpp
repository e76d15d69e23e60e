/*
 * Creates a framebuffer to draw into without a window, reads the bound framebuffer back and writes
 * the pixels to an image file. The usual path is Create, Bind, draw, ReadPixels, SaveImage; the
 * last two work on whatever framebuffer or pixels they are given and need no OffscreenTarget.
 * ReadPixels turns the rows over so that SaveImage can pass them on unchanged. The stb writer is
 * compiled in here with static linkage, so its functions stay private to this translation unit.
 */
#include "render/Offscreen.h"

#include <algorithm>
#include <cctype>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace render {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "offscreen target: size " + std::to_string(width) + "x" + std::to_string(height) + " is not drawable";
        return nullptr;
    }
    // Owned from here on, so the early return below frees the GL names through the destructor.
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->width_ = width;
    t->height_ = height;
    glGenFramebuffers(1, &t->framebuffer_);
    glGenRenderbuffers(1, &t->color_);
    glGenRenderbuffers(1, &t->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves the default framebuffer bound, whatever was bound before; callers must Bind to draw
    // here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen target: framebuffer incomplete (status " + std::to_string(status) + ")";
        return nullptr;
    }
    return t;
}

OffscreenTarget::~OffscreenTarget() {
    // The context that made these names must be current.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

// Changes the binding only: the viewport is separate GL state and keeps its size.
void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    // Negative sizes count as 0, which leaves the vector empty and makes no GL call.
    const std::size_t row = static_cast<std::size_t>(std::max(width, 0)) * 4;
    rgba.resize(row * static_cast<std::size_t>(std::max(height, 0)));
    if (rgba.empty()) return;
    // Rows must be packed without gaps: under an alignment of 8, a 3-pixel row of 12 bytes would
    // take 16 and overrun the vector. The setting stays on the context.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's first row is the bottom one.
    for (int y = 0; y < height / 2; ++y) {
        // With height 5, rows 0 and 4 then 1 and 3 trade places; the middle one stays.
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
}

bool SaveImage(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || !rgba) {
        error = path + ": nothing to save (empty image)";
        return false;
    }
    std::string lower = path;
    // Only the extension test uses the lower-case copy; the file keeps the path as given. The
    // unsigned char matters because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        // The size test comes first, or the subtraction would wrap for a path shorter than the
        // suffix.
        return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    int ok = 0;
    if (endsWith(".jpg") || endsWith(".jpeg")) {
        // 92 is the JPEG quality out of 100; the alpha channel is not stored. The PNG call's last
        // argument is the row length in bytes.
        ok = stbi_write_jpg(path.c_str(), width, height, 4, rgba, 92);
    } else {
        ok = stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4);
    }
    if (!ok) {
        error = path + ": cannot write the image (folder missing or not writable?)";
        return false;
    }
    return true;
}

}  // namespace render
