#include "accessibleroles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Qt asks for each class of an object, from its own up to QObject: the
// windows match by their common base.
QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == "FixedLayoutWindow"_L1)
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == "BarChart"_L1)
        return new QAccessibleWidget(widget, QAccessible::Chart);
    return nullptr;
}

} // namespace

void installAccessibleRoles()
{
    QAccessible::installFactory(accessibleInterface);
}
