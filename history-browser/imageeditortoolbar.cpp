/*
 * Turns program paths into button hints and back into display names and tooltips, chooses how a
 * drop is taken, writes the editors section of the settings file and makes the grey icons of
 * disabled buttons. A dropped path is checked by KeepsAsItIs, classified by ImageEditorProgram::of
 * and turned into "name|path" by ImageEditorHintOf. StoredImageEditorHint keeps a stored hint as
 * it is and sends a bare path down that same route. SaveImageEditorsSection runs
 * WriteImageEditorsSection inside one IniFile update. GreyImageEditorIcon maps each pixel through
 * ImageEditorGrey.
 */
#include "history-browser/imageeditortoolbar.h"

#include "common/imageeditors.h"
#include "platform/ini/inifile.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// The executable named "i_view32" is shown under the name IrfanView.
const QString IrfanViewProgram = QStringLiteral("i_view32");
const QString IrfanViewName = QStringLiteral("IrfanView");
const QString Application = QStringLiteral("Application");

bool HasLetter(QStringView text)
{
    for (const QChar character : text) {
        if (character.isLetter())
            return true;
    }
    return false;
}

// The settings file keeps a value on one line, trimmed: a program path it would
// change cannot be kept.
bool KeepsAsItIs(const QString& path)
{
    // An empty path, a path ending in whitespace and a path holding any control character (line
    // breaks included) are refused.
    if (path.isEmpty() || path.back().isSpace())
        return false;
    for (const QChar character : path) {
        if (character.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// A name stands before the first "|" on one line, without the quotes the settings
// file would take off.
QString CleanName(const QString& name)
{
    // "|", quotes and control characters each become a space; simplified() then trims and
    // collapses runs. For example, ` "My|Editor" ` becomes "My Editor".
    QString clean;
    for (const QChar character : name)
        clean.append(character == u'|' || character == u'"' || character.category() == QChar::Other_Control
                         ? QChar(u' ')
                         : character);
    return clean.simplified();
}

}  // namespace

QString ImageEditorDisplayName(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The test dot > 0 keeps a name that only starts with a dot whole. The ending after the last
    // dot counts as an extension only if it holds a letter: "gimp-2.10" stays as it is, while
    // "i_view32.exe" gives "i_view32" and then "IrfanView".
    const QString base = dot > 0 && HasLetter(QStringView(name).mid(dot + 1)) ? name.left(dot) : name;
    return base == IrfanViewProgram ? IrfanViewName : base;
}

ImageEditorProgram ImageEditorProgram::of(const QString& path, const QString& searchPath)
{
    ImageEditorProgram program;
    const QFileInfo file(path);
    // A relative path, a missing file and anything that is not a regular file give None.
    if (!file.isAbsolute() || !file.isFile())
        return program;
    // A file with the desktop-entry extension (any case) is judged only as an entry. One that
    // cannot be read, is not an Application, is hidden or is not installed gives None, even if its
    // executable bit is set.
    if (path.endsWith(DesktopEntries::FileExtension, Qt::CaseInsensitive)) {
        const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
        if (entry && entry->type == Application && !entry->hidden && DesktopEntries::IsInstalled(*entry, searchPath)) {
            program.kind = Kind::DesktopEntry;
            program.entry = *entry;
        }
        return program;
    }
    if (file.isExecutable())
        program.kind = Kind::Executable;
    return program;
}

std::optional<QString> ImageEditorHintOf(const QString& programPath, const QString& searchPath)
{
    // The path is checked before classification, so a hint always holds the path exactly as it
    // will be stored.
    if (!KeepsAsItIs(programPath))
        return std::nullopt;
    const ImageEditorProgram program = ImageEditorProgram::of(programPath, searchPath);
    QString name;
    switch (program.kind) {
    case ImageEditorProgram::Kind::None:
        return std::nullopt;
    case ImageEditorProgram::Kind::DesktopEntry:
        name = CleanName(program.entry.name);
        // An entry whose Name cleans to nothing is named after its executable, as a bare
        // executable would be.
        if (name.isEmpty())
            name = CleanName(ImageEditorDisplayName(DesktopEntries::ExecutablePath(program.entry, searchPath)));
        break;
    case ImageEditorProgram::Kind::Executable:
        name = CleanName(ImageEditorDisplayName(programPath));
        break;
    }
    // For example, "gimp|/usr/bin/gimp".
    return name + u'|' + programPath;
}

QString StoredImageEditorHint(const QString& value, const QString& searchPath)
{
    // Any "|" marks a stored hint, which is kept without checking its program.
    if (value.contains(u'|'))
        return value;
    return ImageEditorHintOf(value, searchPath).value_or(QString());
}

QString ImageEditorToolTip(const QString& hint)
{
    // A hint without "|" gives the whole string.
    return hint.section(u'|', 0, 0);
}

std::optional<Qt::DropAction> ImageEditorDropAction(Qt::DropActions offered)
{
    // A link is preferred over a copy.
    if (offered.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    if (offered.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    return std::nullopt;
}

void WriteImageEditorsSection(platform::IniDocument& settings, const QStringList& hints)
{
    // The section is erased first, so keys left over from a longer old list do not survive. The
    // keys then run "0", "1", ... in the order of the hints.
    settings.eraseSection(ImageEditors::Section);
    settings.setInteger(ImageEditors::Section, ImageEditors::CountKey, int(hints.size()));
    for (qsizetype index = 0; index < hints.size(); ++index)
        settings.setValue(ImageEditors::Section, QString::number(index), hints[index]);
}

QString SaveImageEditorsSection(const QString& settingsFile, const QStringList& hints)
{
    platform::IniFile file(settingsFile);
    file.update([&hints](platform::IniDocument& settings) { WriteImageEditorsSection(settings, hints); });
    return file.failureReason();
}

QRgb ImageEditorGrey(QRgb colour)
{
    // Integer arithmetic: white gives (765 / 3) / 2 + 96 = 223, black gives 96.
    const int grey = (qRed(colour) + qGreen(colour) + qBlue(colour)) / 3 / 2 + 96;
    return qRgb(grey, grey, grey);
}

QImage GreyImageEditorIcon(const QImage& icon)
{
    if (icon.isNull())
        return {};
    // The canvas is filled with the key colour and the icon drawn over it, so its transparent
    // parts take the key colour. These turn into the key's grey, qRgb(120, 120, 120), which the
    // loop below makes transparent again.
    QImage grey(icon.size(), QImage::Format_ARGB32);
    grey.fill(ImageEditorIconKey);
    {
        QPainter painter(&grey);
        painter.drawImage(0, 0, icon);
    }
    const QRgb transparent = ImageEditorGrey(ImageEditorIconKey);
    for (int y = 0; y < grey.height(); ++y) {
        // Reading scan lines as QRgb is valid because Format_ARGB32 stores one 32-bit value per
        // pixel.
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = ImageEditorGrey(line[x]);
            line[x] = pixel == transparent ? qRgba(0, 0, 0, 0) : pixel;
        }
    }
    return grey;
}
