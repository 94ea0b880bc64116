/*
 * An event filter that turns a plain Enter key press into a click on the focused button.
 */
#include "app/qt/push_button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace linkstow {

namespace {

class EnterPressesButton final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, so that one is masked out; Shift+Enter and
        // the like pass on.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr || !button->hasFocus())
            return false;
        button->click();
        return true;
    }
};

} // namespace

// The button is the filter's parent and deletes it.
void pressWithEnter(QWidget& button) { button.installEventFilter(new EnterPressesButton(&button)); }

} // namespace linkstow
