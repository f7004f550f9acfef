#include "history-browser/externalcopies.h"

#include "common/clipfiles.h"
#include "platform/codepage/codepage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringDecoder>
#include <QUuid>

namespace ExternalCopies {

namespace {

const QByteArray Utf8Mark = "\xEF\xBB\xBF";
const QByteArray Utf16LeMark = "\xFF\xFE";
const QByteArray Utf16BeMark = "\xFE\xFF";

QString LowerSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

QString DecodeUtf16(const QByteArray& bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

}  // namespace

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString CopyName(const QString& clipPath)
{
    return NewGuidText() + LowerSuffix(clipPath);
}

QString ScriptInputName()
{
    return QStringLiteral("VostrelSelTextTemp") + ClipFiles::GuidHexName() + QStringLiteral(".txt");
}

QString ReadBackPath(const QString& changedPath)
{
    const QString extension = LowerSuffix(changedPath) == ClipFiles::RichTextExtension ? ClipFiles::RichTextExtension
                                                                                      : ClipFiles::PlainTextExtension;
    return changedPath + ClipFiles::GuidHexName() + extension;
}

QByteArray PlainCopyContent(const QString& text)
{
    return Utf8Mark + text.toUtf8();
}

QByteArray ScriptInputContent(const QString& text)
{
    return text.toUtf8();
}

QString DecodeReadBackText(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.mid(Utf8Mark.size()));
    if (bytes.startsWith(Utf16LeMark))
        return DecodeUtf16(bytes.mid(Utf16LeMark.size()), QStringDecoder::Utf16LE);
    if (bytes.startsWith(Utf16BeMark))
        return DecodeUtf16(bytes.mid(Utf16BeMark.size()), QStringDecoder::Utf16BE);
    return platform::decodeAnsi(bytes);
}

CopyBackResult CopyPictureBack(const QString& copyPath, const QString& clipPath)
{
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly))
        return {CopyBackOutcome::Failed, copy.errorString()};
    const QByteArray bytes = copy.readAll();
    copy.close();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (reader.read().isNull())
        return {CopyBackOutcome::NotAPicture, {}};
    if (!QFileInfo(clipPath).isFile())
        return {CopyBackOutcome::ClipGone, {}};
    try {
        ClipFiles::ReplaceClipFile(clipPath, bytes);
    } catch (const ClipFiles::ClipFileError& error) {
        if (!QFileInfo(clipPath).isFile())
            return {CopyBackOutcome::ClipGone, {}};
        return {CopyBackOutcome::Failed, QString::fromStdString(error.what())};
    }
    return {CopyBackOutcome::Replaced, {}};
}

std::optional<QList<DesktopEntries::LaunchCommand>> ProgramStarts(const QString& program, const QString& file)
{
    const QFileInfo programFile(program);
    if (!programFile.isFile())
        return std::nullopt;
    if (program.endsWith(DesktopEntries::FileExtension, Qt::CaseInsensitive)) {
        const std::optional<DesktopEntry> entry = DesktopEntry::read(program);
        if (!entry)
            return std::nullopt;
        QList<DesktopEntries::LaunchCommand> starts = DesktopEntries::LaunchCommands(*entry, program, {file});
        if (starts.isEmpty())
            return std::nullopt;
        return starts;
    }
    if (!programFile.isExecutable())
        return std::nullopt;
    return QList<DesktopEntries::LaunchCommand>{{programFile.absoluteFilePath(), {file}}};
}

}  // namespace ExternalCopies
