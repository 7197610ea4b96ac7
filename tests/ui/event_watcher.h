#pragma once
// A watcher of the events Qt sends to widgets, for tests that must look at a
// widget while the code under test holds the thread.

#include <QEvent>
#include <QObject>
#include <functional>
#include <utility>

namespace tolvaner::ui::testing {

// Calls `seen` with every event of the widgets it is installed on, as they
// come: inside a run, which holds the thread, these are the only moments the
// test can look at the window.
class EventWatcher : public QObject {
public:
    explicit EventWatcher(std::function<void(QObject*, QEvent::Type)> seen)
        : seen_(std::move(seen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        seen_(watched, event->type());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QObject*, QEvent::Type)> seen_;
};

}  // namespace tolvaner::ui::testing
