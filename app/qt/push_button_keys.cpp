#include "app/qt/push_button_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace linkstow {

namespace {

class EnterPressesFocusedButton final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // A dialog's buttons take Enter themselves, as its default button.
        if (button == nullptr || !button->hasFocus() || button->autoDefault() || button->isDefault())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void pressFocusedButtonsWithEnter()
{
    QCoreApplication::instance()->installEventFilter(new EnterPressesFocusedButton(QCoreApplication::instance()));
}

} // namespace linkstow
