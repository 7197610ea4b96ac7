// Mapping a source file, and the guard on its pages. A file that another
// program cuts short while it is mapped leaves pages past its new end that
// the kernel answers with SIGBUS at the next touch, which would end the
// program (the window and its run included). The handler below, installed
// at the first mapping and handing every other bus error to the handler
// that was there before it, puts zero pages over the rest of the mapping
// that was touched and marks it broken; the walk then goes on over zeros,
// and StillAsRead, asked before anything is written, says that the file
// changed while it was read.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

#include "platform/mapped_source.h"

namespace tolvaner::platform {

namespace {

// The mappings guarded at once: one for each line buffer that holds a
// mapped file (the run's, a layer listing's).
constexpr int kGuardSlots = 16;

// A slot's end: 0 while it is free, kClaimed while it is being filled or emptied.
constexpr std::uintptr_t kClaimed = 1;

struct GuardSlot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> broken{false};
};

GuardSlot guardSlots[kGuardSlots];
struct sigaction busErrorBefore {};
std::uintptr_t pageSize = 4096;

// What the handler before ours would have done with a bus error.
void AsBefore(int signal, siginfo_t* info, void* context) {
    if ((busErrorBefore.sa_flags & SA_SIGINFO) != 0 && busErrorBefore.sa_sigaction != nullptr) {
        busErrorBefore.sa_sigaction(signal, info, context);
        return;
    }
    if (busErrorBefore.sa_handler == SIG_DFL || busErrorBefore.sa_handler == SIG_IGN) {
        // The faulting access comes again on return and ends the program as
        // a bus error does (one cannot be ignored).
        ::signal(signal, SIG_DFL);
        return;
    }
    busErrorBefore.sa_handler(signal);
}

extern "C" void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (GuardSlot& slot : guardSlots) {
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        if (end <= kClaimed || at < begin || at >= end) continue;
        const std::uintptr_t page = at & ~(pageSize - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED) break;
        slot.broken.store(true, std::memory_order_release);
        return;  // the access is made again, on zeros
    }
    AsBefore(signal, info, context);
}

void InstallGuard() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        if (const long size = ::sysconf(_SC_PAGESIZE); size > 0) {
            pageSize = static_cast<std::uintptr_t>(size);
        }
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &busErrorBefore);
    });
}

int TakeGuardSlot(const char* data, std::size_t size) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + ((size + pageSize - 1) & ~(pageSize - 1));
    for (int i = 0; i < kGuardSlots; ++i) {
        GuardSlot& slot = guardSlots[i];
        std::uintptr_t free = 0;
        // Claimed with an end of 1 (kClaimed), which the handler passes by,
        // so that it never sees a slot whose begin and end do not belong together.
        if (!slot.end.compare_exchange_strong(free, kClaimed, std::memory_order_acq_rel)) continue;
        slot.broken.store(false, std::memory_order_relaxed);
        slot.begin.store(begin, std::memory_order_release);
        slot.end.store(end, std::memory_order_release);
        return i;
    }
    return -1;
}

bool SameTime(const timespec& time, long long seconds, long long nanoseconds) {
    return time.tv_sec == seconds && time.tv_nsec == nanoseconds;
}

}  // namespace

MappedSource& MappedSource::operator=(MappedSource&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        fd_ = std::exchange(other.fd_, -1);
        guard_ = std::exchange(other.guard_, -1);
        opened_ = other.opened_;
    }
    return *this;
}

bool MappedSource::Map(int fd, std::size_t size, const Opened& opened) {
    Release();
    InstallGuard();
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return false;
    const int guard = TakeGuardSlot(static_cast<const char*>(data), size);
    if (guard < 0) {  // more mappings than slots: this file is read instead
        ::munmap(data, size);
        return false;
    }
    // Read once from start to end: the kernel maps the pages it holds in
    // larger runs and reads ahead of the walk.
    ::madvise(data, size, MADV_SEQUENTIAL);
    data_ = static_cast<const char*>(data);
    size_ = size;
    fd_ = fd;
    guard_ = guard;
    opened_ = opened;
    return true;
}

FsStatus MappedSource::StillAsRead() const {
    if (!mapped()) return FsStatus::Ok();
    if (guardSlots[guard_].broken.load(std::memory_order_acquire)) return {FsError::Changed};
    struct stat now {};
    if (::fstat(fd_, &now) != 0) return {FsError::Io, errno};
    if (now.st_size != opened_.size ||
        !SameTime(now.st_mtim, opened_.modifiedSeconds, opened_.modifiedNanoseconds) ||
        !SameTime(now.st_ctim, opened_.changedSeconds, opened_.changedNanoseconds)) {
        return {FsError::Changed};
    }
    return FsStatus::Ok();
}

void MappedSource::Release() {
    if (data_ == nullptr) return;
    GuardSlot& slot = guardSlots[guard_];
    // Unguarded before the pages go, so that a fault on the address range
    // reused by another mapping is not taken for this one's.
    slot.end.store(kClaimed, std::memory_order_release);
    ::munmap(const_cast<char*>(data_), size_);
    slot.begin.store(0, std::memory_order_relaxed);
    slot.end.store(0, std::memory_order_release);
    ::close(fd_);
    data_ = nullptr;
    size_ = 0;
    fd_ = -1;
    guard_ = -1;
}

}  // namespace tolvaner::platform
