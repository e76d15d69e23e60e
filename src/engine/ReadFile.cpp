/*
 * The web build copies a compiled-in file and other builds read from disk; either way a path not
 * found returns false with bytes untouched.
 */
#include "engine/ReadFile.h"

#ifdef __EMSCRIPTEN__
#include "engine/EmbeddedFiles.h"
#else
#include <algorithm>
#include <cstdio>
#include <memory>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

const EmbeddedFile* FindEmbeddedFile(std::string_view path) {
    for (const EmbeddedFile& file : EmbeddedFiles()) {
        if (file.path == path) return &file;
    }
    return nullptr;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    const EmbeddedFile* file = FindEmbeddedFile(path);
    if (!file) return false;
    bytes.assign(file->bytes);
    return true;
}

#else

bool ReadFile(const std::string& path, std::string& bytes) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::size_t size = 0;
    bytes.clear();
    // A full buffer may mean more data: a 100 KiB file fills 64 KiB, then ends the loop 28 KiB
    // short of 128.
    do {
        bytes.resize(std::max<std::size_t>(bytes.size() * 2, 64 * 1024));
        size += std::fread(bytes.data() + size, 1, bytes.size() - size, file.get());
    } while (size == bytes.size());
    bytes.resize(size);
    // A short read can also be an error; bytes then keeps the part read.
    return !std::ferror(file.get());
}

#endif

}  // namespace engine
