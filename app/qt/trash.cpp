/*
 * Hands a file to the desktop's trash through QFile and fills reason only when that fails.
 */
#include "app/qt/trash.h"

#include <QFile>

namespace linkstow {

bool moveToTrash(const std::string& path, std::string& reason)
{
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (file.moveToTrash())
        return true;
    reason = file.errorString().toStdString();
    return false;
}

} // namespace linkstow
