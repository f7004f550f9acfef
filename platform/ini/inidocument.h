#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The text of a settings file with the semantics of the Windows profile functions:
// sections and keys are matched without regard to case, the first of duplicate
// sections or keys wins, values are trimmed (and lose one pair of enclosing quotes),
// the file keeps its order, its comments and its other lines, a new key goes to the
// end of its section and a new section to the end of the file. Each line is decoded
// on its own (UTF-8, else Windows-1252) and a line that was not changed is written
// back with the very bytes it was read with, so that one line in another encoding
// cannot alter the others.
class IniDocument {
public:
    static IniDocument parse(const QByteArray& bytes);
    QByteArray serialize() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A missing key or a value that is no whole number gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Any number other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void setValue(const QString& section, const QString& key, const QString& value);
    void setInteger(const QString& section, const QString& key, int value);
    void setBool(const QString& section, const QString& key, bool value);
    void removeKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool hasSection(const QString& section) const;

private:
    struct Line {
        enum class Kind { Other, Section, Key };
        Kind kind = Kind::Other;
        QByteArray bytes;  // the line as it stands in the file, without its line end
        QString name;      // section name or key
        QString value;     // value of a key line
    };

    static Line parseLine(const QByteArray& bytes);
    static Line newLine(const QString& text);
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;

    QList<Line> lines_;
    bool crlf_ = false;
    bool byteOrderMark_ = false;
};

// Parses a whole decimal number as the system's settings readers do: optional sign,
// digits, also "$1F" or "0x1F" hexadecimal; surrounding blanks allowed.
std::optional<int> parseProfileInteger(const QString& text);

}  // namespace platform
