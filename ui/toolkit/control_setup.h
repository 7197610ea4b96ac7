#pragma once
// What every control's widget gets: the control's name as its objectName
// ("Check1(3)" for an indexed one) and its kind as the property
// "controlKind", so that the window can be checked against its layout by
// walking the QObject tree; its place in its parent; and, like the classic
// controls, visibility from the start (shown with its parent).

#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "ui/toolkit/twips.h"

namespace tolvaner::ui::toolkit {

inline constexpr char kControlKindProperty[] = "controlKind";

// "Check1" and 3 give "Check1(3)".
inline QString IndexedName(const QString& group, int index) {
    return group + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

inline void NameControl(QObject* object, const QString& name, const char* kind) {
    object->setObjectName(name);
    object->setProperty(kControlKindProperty, QVariant(QString::fromLatin1(kind)));
}

inline void SetUpControl(QWidget* widget, const QString& name, const char* kind, TwipsRect place) {
    NameControl(widget, name, kind);
    Place(widget, place);
    widget->show();
}

}  // namespace tolvaner::ui::toolkit
