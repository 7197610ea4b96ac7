#pragma once
// Ownership of one Qt widget by a control adapter. The adapter's signal
// connections use Receiver() as their context, so they are dropped before the
// widget goes: no handler runs while a window is being torn down.
//
// Invariant: the widget is deleted with its owner, unless Qt deleted it first
// (with its parent); QPointer makes that second case safe. Declare a parent's
// adapter before the adapters of its children, so that children go first.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace tolvaner::ui::toolkit {

template <class W>
class OwnedWidget {
public:
    explicit OwnedWidget(W* widget) : widget_(widget), receiver_(std::make_unique<QObject>()) {}
    ~OwnedWidget() {
        receiver_.reset();
        delete widget_.data();
    }
    OwnedWidget(const OwnedWidget&) = delete;
    OwnedWidget& operator=(const OwnedWidget&) = delete;

    W* get() const { return widget_.data(); }
    W* operator->() const { return widget_.data(); }
    QObject* Receiver() const { return receiver_.get(); }

private:
    QPointer<W> widget_;
    std::unique_ptr<QObject> receiver_;
};

}  // namespace tolvaner::ui::toolkit
