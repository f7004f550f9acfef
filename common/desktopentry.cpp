#include "common/desktopentry.h"

#include "platform/codepage/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray DesktopEntryGroup = QByteArrayLiteral("[Desktop Entry]");
// Used when $PATH is not set, as the C library does for its own look-ups.
const QString DefaultSearchPath = QStringLiteral("/usr/local/bin:/usr/bin:/bin");

// The string escapes of a value. An unknown escape keeps its backslash, so that the
// Exec quoting rules still see "\"" and "\$".
QString UnescapeString(const QString& value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype index = 0; index < value.size(); ++index) {
        const QChar character = value.at(index);
        if (character != u'\\' || index + 1 == value.size()) {
            text.append(character);
            continue;
        }
        const QChar next = value.at(++index);
        switch (next.unicode()) {
        case u's':
            text.append(u' ');
            break;
        case u'n':
            text.append(u'\n');
            break;
        case u't':
            text.append(u'\t');
            break;
        case u'r':
            text.append(u'\r');
            break;
        case u'\\':
            text.append(u'\\');
            break;
        default:
            text.append(u'\\');
            text.append(next);
        }
    }
    return text;
}

bool ParseBoolean(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
}

QString EffectiveSearchPath(const QString& searchPath)
{
    if (!searchPath.isEmpty())
        return searchPath;
    const QString path = qEnvironmentVariable("PATH");
    return path.isEmpty() ? DefaultSearchPath : path;
}

bool IsExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool IsFileCode(QChar code)
{
    return code == u'f' || code == u'F' || code == u'u' || code == u'U';
}

// What one Exec word becomes for one start: several words for "%F", "%U" and "%i",
// none for a code that stands alone and expands to nothing.
QStringList ExpandWord(const QString& word, const DesktopEntry& entry, const QString& entryPath,
                       const QStringList& files)
{
    if (word == QLatin1String("%F") || word == QLatin1String("%U"))
        return files;
    if (word == QLatin1String("%i"))
        return entry.icon.isEmpty() ? QStringList() : QStringList{QStringLiteral("--icon"), entry.icon};

    QString text;
    bool onlyCodes = true;
    for (qsizetype index = 0; index < word.size(); ++index) {
        const QChar character = word.at(index);
        if (character != u'%') {
            text.append(character);
            onlyCodes = false;
            continue;
        }
        if (++index == word.size())
            break;
        const QChar code = word.at(index);
        if (code == u'%') {
            text.append(u'%');
            onlyCodes = false;
        } else if (IsFileCode(code)) {
            // Within a longer word a list cannot be split into words: the first file stands for it.
            if (!files.isEmpty())
                text.append(files.first());
        } else if (code == u'c') {
            text.append(entry.name);
        } else if (code == u'k') {
            text.append(entryPath);
        }
        // Deprecated codes (%d %D %n %N %v %m), "%i" inside a word and unknown codes vanish.
    }
    if (text.isEmpty() && onlyCodes)
        return {};
    return {text};
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::parse(const QByteArray& bytes)
{
    DesktopEntry entry;
    bool inGroup = false;
    bool groupSeen = false;
    QList<QByteArray> keysSeen;
    qsizetype start = 0;
    // A UTF-8 byte-order mark before the first group is no part of the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // Only the first "Desktop Entry" group counts; the groups after it
            // (actions and the like) are not read.
            if (groupSeen)
                break;
            inGroup = line == DesktopEntryGroup;
            groupSeen = inGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        // Localised keys ("Name[de]") and all other keys are passed over undecoded,
        // which keeps the reading of large entries fast.
        QString* text = nullptr;
        bool* flag = nullptr;
        if (key == "Type")
            text = &entry.type;
        else if (key == "Name")
            text = &entry.name;
        else if (key == "Exec")
            text = &entry.exec;
        else if (key == "TryExec")
            text = &entry.tryExec;
        else if (key == "Icon")
            text = &entry.icon;
        else if (key == "Hidden")
            flag = &entry.hidden;
        else if (key == "NoDisplay")
            flag = &entry.noDisplay;
        else
            continue;
        // Of a key given twice the first counts, as in the settings files.
        if (keysSeen.contains(key))
            continue;
        keysSeen.append(key);
        const QString value = UnescapeString(platform::decodeAnsi(line.mid(equals + 1).trimmed()));
        if (text)
            *text = value;
        else
            *flag = ParseBoolean(value);
    }
    if (!groupSeen)
        return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& path)
{
    // A pipe or device under an entry's name would block or never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > DesktopEntries::MaximumFileSize)
        return std::nullopt;
    // A file that grows while it is read is cut at the limit.
    const QByteArray bytes = file.read(DesktopEntries::MaximumFileSize + 1);
    if (bytes.size() > DesktopEntries::MaximumFileSize)
        return std::nullopt;
    return parse(bytes);
}

namespace DesktopEntries {

QStringList ApplicationFolders()
{
    const auto withApplications = [](const QString& folder) {
        return QDir::cleanPath(folder) + QStringLiteral("/applications/");
    };
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    folders.append(withApplications(dataHome));

    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    const QStringList dirs = dataDirs.split(u':', Qt::SkipEmptyParts);
    for (const QString& dir : dirs) {
        if (!QDir::isAbsolutePath(dir))
            continue;
        const QString folder = withApplications(dir);
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

QString DesktopFileId(const QString& applicationsFolder, const QString& entryPath)
{
    QString relative = QDir(applicationsFolder).relativeFilePath(entryPath);
    return relative.replace(u'/', u'-');
}

std::optional<QStringList> SplitExec(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype index = 0; index < exec.size(); ++index) {
        const QChar character = exec.at(index);
        if (quoted) {
            if (character == u'"') {
                quoted = false;
            } else if (character == u'\\' && index + 1 < exec.size()) {
                const QChar next = exec.at(index + 1);
                // Only these four are escaped inside quotes; any other backslash is itself.
                if (next == u'"' || next == u'`' || next == u'$' || next == u'\\') {
                    word.append(next);
                    ++index;
                } else {
                    word.append(character);
                }
            } else {
                word.append(character);
            }
            continue;
        }
        if (character == u' ' || character == u'\t' || character == u'\n' || character == u'\r') {
            if (inWord)
                words.append(std::exchange(word, {}));
            inWord = false;
            continue;
        }
        inWord = true;
        if (character == u'"') {
            quoted = true;
        } else if (character == u'\\' && index + 1 < exec.size()) {
            word.append(exec.at(++index));
        } else {
            word.append(character);
        }
    }
    if (quoted)
        return std::nullopt;
    if (inWord)
        words.append(word);
    return words;
}

QString FindExecutable(const QString& program, const QString& searchPath)
{
    if (program.isEmpty())
        return {};
    if (program.contains(u'/')) {
        if (!QDir::isAbsolutePath(program))
            return {};
        return IsExecutableFile(program) ? QDir::cleanPath(program) : QString();
    }
    const QStringList folders = EffectiveSearchPath(searchPath).split(u':', Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        // A relative folder in the search path would make the result depend on
        // wherever the program happens to run.
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QString candidate = QDir::cleanPath(folder + u'/' + program);
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

QString ExecutablePath(const DesktopEntry& entry, const QString& searchPath)
{
    const std::optional<QStringList> words = SplitExec(entry.exec);
    if (!words || words->isEmpty())
        return {};
    return FindExecutable(words->first(), searchPath);
}

QStringList ExecArguments(const DesktopEntry& entry)
{
    const std::optional<QStringList> words = SplitExec(entry.exec);
    if (!words || words->isEmpty())
        return {};
    return words->mid(1);
}

bool IsInstalled(const DesktopEntry& entry, const QString& searchPath)
{
    if (!entry.tryExec.isEmpty() && FindExecutable(entry.tryExec, searchPath).isEmpty())
        return false;
    return !ExecutablePath(entry, searchPath).isEmpty();
}

QList<LaunchCommand> LaunchCommands(const DesktopEntry& entry, const QString& entryPath, const QStringList& files,
                                    const QString& searchPath)
{
    const QString program = ExecutablePath(entry, searchPath);
    if (program.isEmpty())
        return {};
    QStringList words = ExecArguments(entry);

    bool listCode = false;
    bool singleCode = false;
    for (const QString& word : std::as_const(words)) {
        if (word == QLatin1String("%F") || word == QLatin1String("%U")) {
            listCode = true;
            continue;
        }
        for (qsizetype index = 0; index + 1 < word.size(); ++index) {
            if (word.at(index) != u'%')
                continue;
            if (IsFileCode(word.at(index + 1)))
                singleCode = true;
            ++index;  // "%%f" is a percent sign and an "f"
        }
    }
    if (!listCode && !singleCode && !files.isEmpty())
        words.append(QStringLiteral("%F"));

    const auto commandFor = [&](const QStringList& someFiles) {
        LaunchCommand command{program, {}};
        for (const QString& word : std::as_const(words))
            command.arguments += ExpandWord(word, entry, entryPath, someFiles);
        return command;
    };
    if (listCode || !singleCode || files.size() <= 1)
        return {commandFor(files)};
    QList<LaunchCommand> commands;
    for (const QString& file : files)
        commands.append(commandFor({file}));
    return commands;
}

}  // namespace DesktopEntries
