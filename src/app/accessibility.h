#pragma once
// What the windows need beyond the style's own look to be used with a
// keyboard and a screen reader: window roles, a focus mark on buttons that
// the default button's frame does not hide, and Return on any button.
#include <QObject>
#include <QProxyStyle>

namespace tht::app {

// Our windows are plain widgets, which the accessibility layer would call
// "filler": it calls them windows. Installed once, whatever calls it.
void installWindowRoles();

// Draws a dotted focus rectangle inside a button that has the keyboard focus,
// as the classic look does: the style's own mark looks like the default
// button's frame, which both transfer buttons carry.
class FocusMarkStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Return and Enter press the button that has the focus: Qt does so only for
// default buttons and the buttons of dialogs.
class ReturnPresses final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tht::app
