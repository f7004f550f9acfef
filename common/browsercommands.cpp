/*
 * Builds the command texts the clipboard manager sends to the history browser. Each command word
 * is looked up in a fixed table of tags, wrapped in brackets, and followed by the word again.
 */
#include "common/browsercommands.h"

#include <QHash>

namespace BrowserCommands {

namespace {

QString tagOf(const QString& word)
{
    static const QHash<QString, QString> tags{
        {ShowHistoryBrowser, QStringLiteral("7c41e09b2f5d836a0e1c")},
        {ShowFilesTab, QStringLiteral("b93f0a6d4e2187c5f360")},
        {ShowTempFilesClip, QStringLiteral("2e8d6f1a9c03b47e5d92")},
    };
    // A word missing from the table gets an empty tag, so its key is the word followed by "[]".
    return tags.value(word);
}

}  // namespace

QString CommandKey(const QString& word)
{
    return word + u'[' + tagOf(word) + u']';
}

QString CommandText(const QString& word)
{
    return CommandKey(word) + word;
}

QString ShowTempFilesClipText(const QString& path)
{
    return CommandText(ShowTempFilesClip) + u'"' + path + u'"';
}

}  // namespace BrowserCommands
