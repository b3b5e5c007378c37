#pragma once
// A whole file mapped read-only into memory. An unreadable or missing file maps
// as empty. Moves, never copies; the bytes stay valid while the object lives.
#include <string>
#include <string_view>

namespace kelvo::platform::text {

class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {data_, size_}; }
    bool empty() const { return size_ == 0; }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace kelvo::platform::text
