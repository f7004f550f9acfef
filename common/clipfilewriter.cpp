// Clip files appear whole or not at all.
#include "common/clipfiles.h"

#include "common/vostrelcommon.h"
#include "platform/folders/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ClipFiles {

namespace {

constexpr int PartNameAttempts = 10;
constexpr int FreeNameAttempts = 100;

// Hidden and without a clip extension, so no list of clips shows a file that is
// still being written.
QString PartFileName()
{
    return u'.' + VostrelCommon::RandomString(12, VostrelCommon::RandomAlphabet) + QStringLiteral(".part");
}

void OpenNewPartFile(QFile& part, const QDir& folder)
{
    for (int attempt = 0; attempt < PartNameAttempts; ++attempt) {
        part.setFileName(folder.filePath(PartFileName()));
        if (part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        if (!QFileInfo::exists(part.fileName()))
            break;
    }
    throw ClipFileError("Cannot create a file in " + folder.path().toStdString());
}

[[noreturn]] void Fail(QFile& part, const std::string& reason)
{
    part.remove();
    throw ClipFileError(reason);
}

}  // namespace

QString WriteClipFile(const QString& folder, const QByteArray& content, const std::function<QString()>& freeName)
{
    // An empty folder would mean the working folder, which is no place for clips.
    if (folder.isEmpty())
        throw ClipFileError("No folder for the clip file");
    const QDir dir(folder);
    QFile part;
    OpenNewPartFile(part, dir);
    if (part.write(content) != content.size() || !part.flush())
        Fail(part, "Cannot write " + part.fileName().toStdString());
    part.close();

    for (int attempt = 0; attempt < FreeNameAttempts; ++attempt) {
        QString path;
        try {
            path = dir.filePath(freeName());
        } catch (...) {
            part.remove();
            throw;
        }
        switch (platform::moveFileWithoutReplacing(part.fileName(), path)) {
        case platform::MoveResult::Moved:
            return path;
        case platform::MoveResult::TargetExists:
            continue;
        case platform::MoveResult::Failed:
            Fail(part, "Cannot name the clip file " + path.toStdString());
        }
    }
    Fail(part, "No free name for a clip file in " + folder.toStdString());
}

}  // namespace ClipFiles
