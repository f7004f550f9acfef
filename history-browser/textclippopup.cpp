#include "history-browser/textclippopup.h"

#include "common/clipfiles.h"
#include "common/clipfiletext.h"
#include "common/sendinputhelper.h"
#include "common/vostrelcommon.h"
#include "history-browser/textclipcontent.h"
#include "platform/codepage/codepage.h"
#include "platform/folders/folders.h"

#include <QFile>

namespace TextClipPopup {

namespace {

constexpr int HeaderLineCount = 4;
// Header lines are short; a longer start of a line is not kept for the marker test.
constexpr qsizetype HeaderLineLimit = 4096;
constexpr qsizetype ReadChunk = 64 * 1024;

QString RightTrimmed(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).unicode() <= 32)
        --end;
    return line.left(end);
}

QStringList RightTrimmedNonEmpty(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        const QString trimmed = RightTrimmed(line);
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept;
}

QString ClipCaption(int position, const QString& caption)
{
    // The access keys 1 to 9, then 0.
    const int number = (position + 1) % 10;
    return QLatin1Char('&') + QString::number(number) + QLatin1Char(' ') + caption;
}

// Counts the lines of a plain clip as they are split at CR LF, CR and LF (a line
// break at the very end starts no line), keeping the starts of the first four, and
// stops once it has seen enough lines to decide.
class LineCounter {
public:
    explicit LineCounter(int enough) : enough_(enough) {}

    bool Enough() const { return lines_ >= enough_; }

    void Add(const QByteArray& bytes)
    {
        for (const char byte : bytes) {
            if (Enough())
                return;
            if (byte == '\n' && afterCarriageReturn_) {
                afterCarriageReturn_ = false;
                continue;
            }
            afterCarriageReturn_ = byte == '\r';
            if (byte == '\r' || byte == '\n') {
                EndLine();
                continue;
            }
            open_ = true;
            if (lines_ < HeaderLineCount && current_.size() < HeaderLineLimit)
                current_.append(byte);
        }
    }

    // The number of lines that are no header lines.
    int BodyLines()
    {
        if (open_)
            EndLine();
        int headers = 0;
        for (const QByteArray& line : std::as_const(firstLines_)) {
            // The markers are ASCII: a byte-order mark or a line cut inside a
            // character does not hide them.
            if (ClipFiles::IsHeaderLine(QString::fromLatin1(line)))
                ++headers;
        }
        return lines_ - headers;
    }

private:
    void EndLine()
    {
        if (lines_ < HeaderLineCount)
            firstLines_.append(current_);
        current_.clear();
        open_ = false;
        ++lines_;
    }

    const int enough_;
    int lines_ = 0;
    bool open_ = false;
    bool afterCarriageReturn_ = false;
    QByteArray current_;
    QList<QByteArray> firstLines_;
};

bool PlainClipHasSeveralLines(const QString& path)
{
    QFile file;
    if (!platform::openRegularFile(file, path))
        return false;
    // With four header lines and two more, the answer is known.
    LineCounter counter(HeaderLineCount + 2);
    // The file's size is where it ends, also for a file that has no end of its own.
    const qint64 size = file.size();
    while (!counter.Enough()) {
        const QByteArray chunk = file.read(qMin(ReadChunk, size - file.pos()));
        if (chunk.isEmpty())
            break;
        counter.Add(chunk);
    }
    return counter.BodyLines() >= 2;
}

bool RichClipHasSeveralLines(const QString& path)
{
    const std::optional<QByteArray> content = platform::readRegularFile(path);
    return content && TextClipContent::RichClipText(*content).contains(QStringLiteral("\r\n"));
}

}  // namespace

QList<MenuItem> MenuItems(const QList<Clip>& clips, bool keystrokes, const QList<bool>& severalLines)
{
    QList<MenuItem> items;
    if (keystrokes) {
        items.append({MenuItem::Kind::Hint, QStringLiteral("HintItem"),
                      QStringLiteral("Right-Click to insert the clip as one single line"), HintTag, HintImage, false, {}});
    }
    for (int position = 0; position < qMin(int(clips.size()), MaxClipItems); ++position) {
        const Clip& clip = clips.at(position);
        int image = PlainClipImage;
        if (keystrokes)
            image = severalLines.value(position) ? SeveralLinesImage : PlainClipImage;
        else if (ClipFiles::IsRichTextClip(clip.path))
            image = RichClipImage;
        items.append({MenuItem::Kind::Clip, QStringLiteral("SendKeyMenuItem") + QString::number(position),
                      ClipCaption(position, clip.caption), position, image, true, clip.path});
    }
    items.append({MenuItem::Kind::Separator, {}, QStringLiteral("-"), 0, -1, true, {}});
    items.append({MenuItem::Kind::Cancel, {}, QStringLiteral("Cancel"), CancelTag, CancelImage, true, {}});
    return items;
}

bool HasSeveralLines(const QString& path)
{
    return ClipFiles::IsRichTextClip(path) ? RichClipHasSeveralLines(path) : PlainClipHasSeveralLines(path);
}

QList<bool> SeveralLines(const QList<Clip>& clips)
{
    QList<bool> answers;
    for (const Clip& clip : clips)
        answers.append(HasSeveralLines(clip.path));
    return answers;
}

QStringList TypedLines(const QString& path)
{
    QString reason;
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, &reason);
    if (!bytes)
        throw VostrelCommon::FileIoError::CannotOpen(path, reason);
    return ClipFiles::IsRichTextClip(path) ? TypedLinesOfRichClip(*bytes) : TypedLinesOfPlainClip(*bytes);
}

QStringList TypedLinesOfPlainClip(const QByteArray& fileBytes)
{
    QString text = platform::decodeAnsi(fileBytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return ClipFiles::WithoutHeaderLines(RightTrimmedNonEmpty(TextClipContent::SplitLines(text)));
}

QStringList TypedLinesOfRichClip(const QByteArray& fileBytes)
{
    return RightTrimmedNonEmpty(TextClipContent::SplitLines(TextClipContent::RichClipText(fileBytes)));
}

QStringList AsOneLine(const QStringList& lines)
{
    const QString line = RightTrimmed(lines.join(QLatin1Char(' ')));
    return line.isEmpty() ? QStringList() : QStringList{line};
}

void QueueLines(TSendInputHelper& helper, const QStringList& lines)
{
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const bool last = index + 1 == lines.size();
        helper.AddText(lines.at(index), !last);
        // Editors that indent a new line like the one before would add to the
        // next line's own leading blanks.
        if (!last)
            helper.AddVirtualKey(platform::VK_HOME, true, true);
    }
}

QList<TInputArray> KeystrokeSteps(const QStringList& lines, qsizetype stepRecords)
{
    TSendInputHelper keystrokes;
    QueueLines(keystrokes, lines);
    QList<TInputArray> steps;
    TInputArray step;
    int held = 0;
    for (const platform::InputRecord& record : std::as_const(keystrokes)) {
        step.append(record);
        held += record.flags & platform::InputRecord::KeyUp ? -1 : 1;
        if (held <= 0 && step.size() >= stepRecords) {
            steps.append(step);
            step.clear();
            held = 0;
        }
    }
    if (!step.isEmpty())
        steps.append(step);
    return steps;
}

}  // namespace TextClipPopup
