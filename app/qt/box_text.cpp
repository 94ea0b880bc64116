/*
 * Carries text between a plain text box, which holds one block per line, and UTF-8 strings whose
 * lines are parted by CR LF.
 */
#include "box_text.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace linkstow {

std::string boxText(const QPlainTextEdit& box)
{
    // The block texts, unlike toPlainText(), keep non-breaking spaces as they are.
    std::string text;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        // The break goes before each block but the first, so no CR LF follows the last line.
        if (block != box.document()->begin())
            text += "\r\n";
        text += block.text().toStdString();
    }
    return text;
}

void setBoxText(QPlainTextEdit& box, const std::string& text)
{
    QString lines = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setPlainText(lines);
}

} // namespace linkstow
