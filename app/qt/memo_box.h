#pragma once

#include <QPlainTextEdit>
#include <string>

namespace linkstow {

// A multi-line text box whose text is its lines joined by CR LF (or by the character that began a
// line of a text it was given, such as U+2029). Bytes that are not UTF-8 show as U+FFFD.
class MemoBox final : public QPlainTextEdit
{
    Q_OBJECT

public:
    MemoBox(const std::string& text, QWidget* parent);

    // The box shows the text, read-only or not, as not edited.
    void showText(const std::string& text, bool readOnly);
    std::string shownText() const;
    // Whether its text changed since showText, by the person or otherwise.
    bool edited() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void markKeptNewLines(const QString& lines);
};

} // namespace linkstow
