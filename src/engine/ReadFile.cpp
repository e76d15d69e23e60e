#include "engine/ReadFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {

bool ReadFile(const std::string& path, std::string& bytes) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::size_t size = 0;
    bytes.clear();
    do {
        bytes.resize(std::max<std::size_t>(bytes.size() * 2, 64 * 1024));
        size += std::fread(bytes.data() + size, 1, bytes.size() - size, file.get());
    } while (size == bytes.size());
    bytes.resize(size);
    return !std::ferror(file.get());
}

}  // namespace engine
