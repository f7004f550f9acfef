// Names and titles of clip files, and the source values they carry.
#include "common/clipfiles.h"

#include "common/clipfiletext.h"
#include "platform/folders/folders.h"
#include "platform/processes/processes.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace ClipFiles {

using ClipFileText::LeftWhole;
using ClipFileText::LineBreaksAsBlanks;
using ClipFileText::TrimBlanksAndControls;

// A dangling symbolic link reports that it does not exist, yet its name is still taken. Checking
// isSymLink keeps a new clip from being written over such a link.
bool NameTaken(const QString& path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

namespace {

QString FileNameOf(const QString& path)
{
    return path.section(u'/', -1);
}

}  // namespace

QString FileNameFromText(const QString& text, int max)
{
    // Characters in this set are dropped, as are codes below 32, rather than replaced.
    static const QString excluded = QStringLiteral("\"*/:<>?\\|");
    // A text over 1000 characters is cut to its first 999 before cleaning, since the name is far
    // shorter.
    const QString s = LineBreaksAsBlanks(
        TrimBlanksAndControls(text.size() > 1000 ? LeftWhole(text, 999) : text));
    QString result;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.unicode() < 32 || excluded.contains(c))
            continue;
        if (c.isSurrogate()) {
            // A character beyond the BMP is two code units; a lone half is no
            // character at all and cannot stand in a file name.
            if (!c.isHighSurrogate() || i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate())
                continue;
            // A surrogate pair that would pass max is left out whole rather than split.
            if (result.size() + 2 > max)
                break;
            result.append(c);
            result.append(s.at(++i));
        } else {
            result.append(c);
            // A blank that follows a blank is taken back, so runs of blanks shrink to one.
            if (c == u' ' && result.endsWith(QLatin1String("  ")))
                result.chop(1);
        }
        // On reaching max, outer blanks are trimmed, and the loop goes on if that freed room. For
        // example, with max 5, "abcd " becomes "abcd" and one more character may still fit.
        if (result.size() >= max) {
            result = TrimBlanksAndControls(result);
            if (result.size() >= max)
                break;
        }
    }
    return result;
}

QString TitleFromText(const QString& text, int max)
{
    QString s = TrimBlanksAndControls(text);
    if (s.size() > 9999)
        s = LeftWhole(s, 9999);
    s = LineBreaksAsBlanks(s);
    // The replacement repeats because one pass turns four blanks into two.
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    // Control characters are stripped before the cut, so the title can use all max characters. An
    // empty result becomes NoTitle.
    s = TrimBlanksAndControls(LeftWhole(StripControlChars(s), max));
    return s.isEmpty() ? NoTitle : s;
}

QString StripControlChars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Keeps codes 32 to 126 and codes above 160. This removes control codes below 32, DEL and
        // everything from 127 to 160, the no-break space included.
        if (code > 31 && (code < 127 || code > 160))
            result.append(c);
    }
    return result;
}

QString TextClipBaseName(const QString& text)
{
    QString base = TrimBlanksAndControls(FileNameFromText(text, FileNameLength));
    // A name that starts with a dot is hidden here, and the history would lose
    // sight of its clip.
    while (base.startsWith(u'.'))
        base = TrimBlanksAndControls(base.mid(1));
    return base.isEmpty() ? NoFileName : base;
}

QString FirstFreeTextClipName(const QString& folder, const QString& base, const QString& extension)
{
    const QDir dir(folder);
    QString stem = base;
    QString name;
    // A base that already ends in the extension, in any case, keeps it. Otherwise a trailing dot
    // is dropped, so the name does not get two dots before the extension.
    if (base.endsWith(extension, Qt::CaseInsensitive)) {
        name = base;
        stem.chop(extension.size());
    } else {
        if (stem.endsWith(u'.'))
            stem.chop(1);
        name = stem + extension;
    }
    // For example, if "note.txt" is taken, this tries "note, Copy 1.txt", then "note, Copy 2.txt",
    // and so on until a name is free.
    for (int copy = 1; NameTaken(dir.filePath(name)); ++copy)
        name = stem + QStringLiteral(", Copy ") + QString::number(copy) + extension;
    return name;
}

QString CreatorProgramName(const QString& creator)
{
    if (creator == UnknownCreator)
        return creator;
    // Only the part after the last "/" is passed on. The result is upper-cased with blanks as
    // underscores, which makes it a single word, and an empty result becomes UnknownCreator.
    QString name = platform::programFileName(FileNameOf(creator)).toUpper();
    name.replace(u' ', u'_');
    return name.isEmpty() ? UnknownCreator : name;
}

QString SingleLineValue(const QString& value)
{
    QString result = value;
    for (QChar& c : result) {
        // Line breaks are control characters, so turning each control into a blank keeps the value
        // on one header line.
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return result;
}

QString GuidHexName()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

QString ImageClipName(const QString& program, int width, int height, const QString& guidHex)
{
    return program + u' ' + QString::number(width) + u'x' + QString::number(height) + u' ' + guidHex
           + ImageExtension;
}

QString ImageClipCaption(const QString& fileName)
{
    const QString name = FileNameOf(fileName);
    // Drops the last 37 characters. After the blank and the 32 digits that ImageClipName appends,
    // this leaves four characters for the extension.
    return name.left(qMax<qsizetype>(0, name.size() - 37));
}

QString ImageClipProgram(const QString& fileName)
{
    // The program is the caption's first blank-separated word.
    return ImageClipCaption(fileName).section(u' ', 0, 0);
}

std::optional<FileClipNameParts> SplitFileClipName(const QString& fileName)
{
    QString name = FileNameOf(fileName);
    if (name.endsWith(FileListExtension, Qt::CaseInsensitive))
        name.chop(FileListExtension.size());
    // The name must split on "-" into three or four parts, so a summary that holds "-" gives
    // nothing. For example, "x-3-1024" gives the count "3" and the size 1024.
    const QStringList parts = name.split(u'-');
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    FileClipNameParts result;
    result.summary = parts[0];
    result.fileCount = parts[1];
    bool whole = false;
    const qint64 size = parts[2].toLongLong(&whole);
    // A size that is not a whole number leaves totalSize as it was.
    if (whole)
        result.totalSize = size;
    if (parts.size() == 4)
        result.randomPart = parts[3];
    return result;
}

QString UnlistedClipsMessage(const QString& folder, const QStringList& extensions)
{
    const int unlisted = platform::unreachableFileNames(folder, extensions);
    // No unreachable names gives an empty message.
    if (unlisted == 0)
        return {};
    const QString where = QDir::toNativeSeparators(folder);
    if (unlisted == 1) {
        return QStringLiteral("1 clip file in \"%1\" cannot be listed: its name is not valid UTF-8.\r\n\r\n"
                              "Rename it to see it here.")
            .arg(where);
    }
    return QStringLiteral("%1 clip files in \"%2\" cannot be listed: their names are not valid "
                          "UTF-8.\r\n\r\nRename them to see them here.")
        .arg(QString::number(unlisted), where);
}

}  // namespace ClipFiles
