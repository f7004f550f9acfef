/*
 * Reads and edits INI text line by line while keeping each line's original bytes. parse splits the
 * text into Line entries, each decoded into a kind, name and value; the setters replace or insert
 * whole lines built by newLine; serialize joins the stored bytes again, so untouched lines come
 * back byte for byte. The byte order mark and line end style seen on reading are written again.
 * Names compare without regard to case, and lookups use the first section and first key of a name.
 */
#include "platform/ini/inidocument.h"

#include "platform/codepage/codepage.h"

namespace platform {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString withoutEnclosingQuotes(const QString& value)
{
    // Only a matching pair is removed: 'a' gives a, while "a' stays as it is.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A line break inside a value would split the line and corrupt the file.
QString singleLine(const QString& value)
{
    QString result = value;
    result.replace(u'\r', u' ').replace(u'\n', u' ');
    return result;
}

}  // namespace

std::optional<int> parseProfileInteger(const QString& text)
{
    QString number = text.trimmed();
    bool negative = false;
    if (number.startsWith(u'-') || number.startsWith(u'+')) {
        negative = number.startsWith(u'-');
        number.remove(0, 1);
    }
    int base = 10;
    if (number.startsWith(u'$')) {
        number.remove(0, 1);
        base = 16;
    } else if (number.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        number.remove(0, 2);
        base = 16;
    }
    // One sign is taken at most: "--5" and "+-5" leave a sign in front and are refused.
    if (number.isEmpty() || number.front() == u'+' || number.front() == u'-')
        return std::nullopt;
    bool ok = false;
    // Parsed as 64 bits so that numbers past the int range can be recognised instead of being cut.
    const qint64 magnitude = number.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qint64 value = negative ? -magnitude : magnitude;
    // Hexadecimal numbers may name the bit pattern of a negative 32-bit number.
    if (base == 16 && !negative && value > 0x7FFFFFFF && value <= 0xFFFFFFFF)
        return int(quint32(value));
    // "0xFFFFFFFF" became -1 above and "$80000000" INT_MIN; "-0xFFFFFFFF" and decimal 4294967295
    // land here and are refused.
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

IniDocument::Line IniDocument::parseLine(const QByteArray& bytes)
{
    Line line;
    line.bytes = bytes;
    const QString text = decodeAnsi(bytes);
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        line.kind = Line::Kind::Section;
        // "[Main" without its bracket still names Main; text after the bracket is ignored.
        line.name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
        return line;
    }
    const qsizetype equals = text.indexOf(u'=');
    // A line with '=' first or only blanks before it is no key: it keeps the default kind and is
    // only carried along.
    if (equals > 0 && !text.left(equals).trimmed().isEmpty()) {
        line.kind = Line::Kind::Key;
        line.name = text.left(equals).trimmed();
        line.value = withoutEnclosingQuotes(text.mid(equals + 1).trimmed());
    }
    return line;
}

// Lines written here are in the system's own encoding, UTF-8.
IniDocument::Line IniDocument::newLine(const QString& text)
{
    return parseLine(encodeAnsi(text));
}

IniDocument IniDocument::parse(const QByteArray& bytes)
{
    IniDocument document;
    QByteArray content = bytes;
    if (content.startsWith("\xEF\xBB\xBF")) {
        document.byteOrderMark_ = true;
        content.remove(0, 3);
    }
    const qsizetype firstBreak = content.indexOf('\n');
    // Only the first line decides; every line is written back with this end.
    document.crlf_ = firstBreak > 0 && content.at(firstBreak - 1) == '\r';
    QList<QByteArray> rows = content.split('\n');
    // A file lacking a final line end gains one when serialised; empty input gives no lines.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();  // the final line end
    for (QByteArray& row : rows) {
        if (row.endsWith('\r'))
            row.chop(1);
        document.lines_.append(parseLine(row));
    }
    return document;
}

QByteArray IniDocument::serialize() const
{
    const QByteArray lineEnd = crlf_ ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray bytes = byteOrderMark_ ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    for (const Line& line : lines_)
        bytes += line.bytes + lineEnd;
    return bytes;
}

qsizetype IniDocument::findSection(const QString& section) const
{
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        // The first header of the name wins; lookups never reach a later duplicate.
        if (lines_[i].kind == Line::Kind::Section && sameName(lines_[i].name, section))
            return i;
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    // The result is the index of the next header, or lines_.size() for the last section.
    qsizetype i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Line::Kind::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findKey(qsizetype header, const QString& key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Kind::Key && sameName(lines_[i].name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    return lines_[line].value;
}

QString IniDocument::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int IniDocument::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto text = value(section, key);
    if (!text)
        return defaultValue;
    return parseProfileInteger(*text).value_or(defaultValue);
}

bool IniDocument::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Text that is no number gives the default; any nonzero integer, -1 or 0x10 alike, reads as
    // true.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString text = key + u'=' + singleLine(value);
    const qsizetype header = findSection(section);
    if (header < 0) {
        lines_.append(newLine(u'[' + section + u']'));
        lines_.append(newLine(text));
        return;
    }
    const qsizetype existing = findKey(header, key);
    if (existing >= 0) {
        // The key keeps its existing spelling; only its value changes, and newLine re-parses the
        // rebuilt line.
        lines_[existing] = newLine(lines_[existing].name + u'=' + singleLine(value));
        return;
    }
    // Goes above the section's trailing blank lines, never above header + 1: with [A], k=1, a
    // blank, [B], the end 3 moves to 2, so the key follows k=1 and the blank still precedes [B].
    qsizetype insertAt = sectionEnd(header);
    while (insertAt > header + 1 && lines_[insertAt - 1].bytes.trimmed().isEmpty())
        --insertAt;
    lines_.insert(insertAt, newLine(text));
}

void IniDocument::setInteger(const QString& section, const QString& key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniDocument::setBool(const QString& section, const QString& key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniDocument::removeKey(const QString& section, const QString& key)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return;
    const qsizetype line = findKey(header, key);
    // Only the first line of that key is removed.
    if (line >= 0)
        lines_.removeAt(line);
}

void IniDocument::eraseSection(const QString& section)
{
    // Repeats until no header of the name remains, so duplicate sections go too, each with its
    // lines.
    for (qsizetype header = findSection(section); header >= 0; header = findSection(section))
        lines_.remove(header, sectionEnd(header) - header);
}

QStringList IniDocument::sections() const
{
    QStringList names;
    for (const Line& line : lines_) {
        // The first spelling of a name is kept.
        if (line.kind == Line::Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QStringList IniDocument::keys(const QString& section) const
{
    QStringList names;
    const qsizetype header = findSection(section);
    if (header < 0)
        return names;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (lines_[i].kind == Line::Kind::Key && !names.contains(lines_[i].name, Qt::CaseInsensitive))
            names.append(lines_[i].name);
    }
    return names;
}

bool IniDocument::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

}  // namespace platform
