/*
 * Gives the windows what a keyboard and a screen reader need. A factory tells the accessibility
 * layer that TMForm and HelpWindow are windows. A proxy style draws a dotted rectangle on a
 * focused push button. An event filter turns Return or Enter on an enabled button into a click.
 * installWindowRoles sets up the factory once per process, and the style and the filter are put on
 * each button by the window that makes it.
 */
#include "app/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "app/help_window.h"
#include "app/main_form.h"

namespace tht::app {
namespace {

// The check is on the exact class name, so a subclass of either window is not matched. Any other
// object gets null, and the accessibility layer then uses its other factories.
QAccessibleInterface* windowRole(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    if (className != QLatin1String(TMForm::staticMetaObject.className()) &&
        className != QLatin1String(HelpWindow::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

void installWindowRoles() {
    // A function-local static is initialised once, so repeated calls from every window's
    // constructor install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(windowRole);
        return true;
    }();
    (void)installed;
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    // The base look is drawn first, so the dots lie on top of it.
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus)) return;
    painter->save();
    QPen dots(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine);
    painter->setPen(dots);
    painter->setBrush(Qt::NoBrush);
    // A stroked rectangle is one pixel wider and taller than its QRect. The extra pixel taken off
    // the right and bottom edges puts the dots 4 px inside every edge.
    painter->drawRect(option->rect.adjusted(4, 4, -5, -5));
    painter->restore();
}

bool ReturnPresses::eventFilter(QObject* watched, QEvent* event) {
    // Every case that returns false lets the key go on to the button's normal handling. Only a
    // click consumes it, and a disabled button is never clicked.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || (key != Qt::Key_Return && key != Qt::Key_Enter) || !button->isEnabled()) return false;
    button->click();
    return true;
}

}  // namespace tht::app
