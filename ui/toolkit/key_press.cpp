/*
 * Turns Qt key events into character codes or key values and offers them to callbacks from two
 * event filters. The watcher lets the key pass on after its callback; the taker can stop it there.
 */
#include "ui/toolkit/key_press.h"

namespace tolvaner::ui::toolkit {

int CharacterCodeOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0;  // moves the focus; types nothing
        default:
            break;
    }
    // A lone Shift has empty text and gives 0. toUcs4 joins surrogate pairs, so U+20BB7 gives the
    // single code 134071.
    const QList<uint> codes = event.text().toUcs4();
    return codes.isEmpty() ? 0 : static_cast<int>(codes.front());
}

bool KeyPressWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int code = CharacterCodeOf(*static_cast<QKeyEvent*>(event));
        if (code != 0 && handler_) handler_(code);
    }
    return QObject::eventFilter(watched, event);
}

bool KeyTaker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        take_(watched, static_cast<QKeyEvent*>(event)->key())) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tolvaner::ui::toolkit
