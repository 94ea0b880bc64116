// A plain Qt 6 window with the same controls as LinkStow's, built the same way and doing nothing,
// to compare start time and memory against.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char* argv[])
{
    // Qt needs the application object before the first widget. Declared first, it also outlives
    // the window.
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal "));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Select"));
    for (const char* item : { "Automatic", "Text before URL", "Text after URL" })
        menu->addAction(QString::fromLatin1(item))->setCheckable(true);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Skip HTML"))->setCheckable(true);

    // The widgets made with new have a Qt parent that deletes them, so nothing here frees them.
    auto* client = new QWidget(&window);
    window.setCentralWidget(client);
    // Sizes below are for a font 13 pixels high. At 26 the scale is 2, and a 73 by 25 button
    // becomes 146 by 50.
    const double scale = window.fontMetrics().height() / 13.0;
    const auto place = [scale](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(qRound(left * scale), qRound(top * scale), qRound(width * scale), qRound(height * scale));
    };
    place(new QGroupBox(QStringLiteral(" Filename "), client), 8, 72, 409, 89);
    place(new QGroupBox(QStringLiteral(" URL "), client), 8, 0, 409, 65);
    // The edits are children of client, not of the group boxes around them, so their positions
    // count from client. Made after the boxes, they lie above them.
    place(new QPlainTextEdit(client), 16, 16, 393, 41);
    place(new QPlainTextEdit(client), 16, 88, 393, 65);
    place(new QPushButton(QStringLiteral("Find URL"), client), 8, 216, 73, 25);
    auto* folder = new QGroupBox(QStringLiteral(" Current Folder"), client);
    place(folder, 8, 168, 409, 33);
    // This label's parent is the folder box, so 12, 14 counts from the box's corner.
    place(new QLabel(folder), 12, 14, 3, 13);
    place(new QPushButton(QStringLiteral("Exit"), client), 344, 216, 73, 25);
    place(new QPushButton(QStringLiteral(" Save In"), client), 232, 216, 73, 25);
    place(new QPushButton(QStringLiteral("Quick Save"), client), 120, 216, 73, 25);
    client->setFixedSize(qRound(427 * scale), qRound(254 * scale));
    // The client's height leaves out the menu bar, so the bar's own height is added to the
    // window's.
    window.setFixedSize(client->size().width(), client->size().height() + window.menuBar()->sizeHint().height());
    window.move(229, 109);
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
