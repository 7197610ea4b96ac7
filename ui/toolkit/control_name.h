#pragma once
// Every control's widget carries the control's name as its objectName
// ("Check1(3)" for an indexed one) and its kind as the property
// "controlKind", so that the window can be checked against its layout by
// walking the QObject tree.

#include <QObject>
#include <QString>
#include <QVariant>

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

}  // namespace tolvaner::ui::toolkit
