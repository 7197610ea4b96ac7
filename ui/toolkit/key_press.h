#pragma once
// KeyPress events: the character code of a typed key, as the handlers of the
// window expect it (13 for Enter, 27 for Escape, 8 for Backspace, else the
// character's code). Keys that type no character raise no KeyPress.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>
#include <utility>

namespace tolvaner::ui::toolkit {

// 0 when the key types no character.
int CharacterCodeOf(const QKeyEvent& event);

// Watches the key presses of one widget and hands each character code to
// `handler`. The key goes on to the widget unchanged.
class KeyPressWatcher : public QObject {
public:
    explicit KeyPressWatcher(std::function<void(int)> handler) : handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> handler_;
};

// Hands every key press of the widgets it watches to `take`, with the widget
// and its Qt::Key; a key that `take` answers true for goes no further.
class KeyTaker : public QObject {
public:
    KeyTaker(QObject* parent, std::function<bool(QObject* watched, int key)> take)
        : QObject(parent), take_(std::move(take)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QObject*, int)> take_;
};

}  // namespace tolvaner::ui::toolkit
