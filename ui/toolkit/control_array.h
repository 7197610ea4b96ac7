#pragma once
// An indexed group of like controls (Check1(0) to Check1(8)), reached as
// group(i). Elements live on the heap, since their handlers point at them.

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace tolvaner::ui::toolkit {

template <class Control>
class ControlArray {
public:
    ControlArray() = default;
    ControlArray(ControlArray&&) noexcept = default;  // the elements stay where they are
    ControlArray& operator=(ControlArray&&) = delete;

    // Appends the element of the next index.
    template <class... Args>
    Control& Add(Args&&... args) {
        elements_.push_back(std::make_unique<Control>(std::forward<Args>(args)...));
        return *elements_.back();
    }

    Control& operator()(int index) {
        assert(index >= 0 && index < Count());
        return *elements_[static_cast<std::size_t>(index)];
    }
    const Control& operator()(int index) const {
        assert(index >= 0 && index < Count());
        return *elements_[static_cast<std::size_t>(index)];
    }
    int Count() const { return static_cast<int>(elements_.size()); }

    ~ControlArray() {
        // Last index first, like the members of a class.
        while (!elements_.empty()) elements_.pop_back();
    }

private:
    std::vector<std::unique_ptr<Control>> elements_;
};

}  // namespace tolvaner::ui::toolkit
