// Windows reads every source: a mapped file there is held open against
// being replaced or deleted by its own run, and nothing is mapped.

#include "platform/mapped_source.h"

namespace tolvaner::platform {

MappedSource& MappedSource::operator=(MappedSource&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool MappedSource::Map(int, std::size_t, const Opened&) { return false; }

FsStatus MappedSource::StillAsRead() const { return FsStatus::Ok(); }

void MappedSource::Release() {
    data_ = nullptr;
    size_ = 0;
}

}  // namespace tolvaner::platform
