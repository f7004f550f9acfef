/*
 * Builds the HTML status line of a clip's source: the program in bold, then the document either as
 * plain bold text or, when an address is known, as a bold link with the link picture in front,
 * returning that address alongside.
 */
#include "history-browser/textclipsourceline.h"

#include "common/clipfiles.h"

TextClipSourceLine TextClipSourceLineOf(const QString& program, const QString& document, const QString& address,
                                        const QString& linkPicture)
{
    const QString programPart =
        QStringLiteral(" Source Program: <FONT color=\"#400040\"><B>") + program.toHtmlEscaped() + QStringLiteral("</B></FONT>");
    const QString trimmedAddress = address.trimmed();
    // A blank address and the UnknownAddress marker both give the unlinked form with an empty
    // address; for example, an address of only spaces trims to empty.
    if (trimmedAddress.isEmpty() || address == ClipFiles::UnknownAddress) {
        return {programPart + QStringLiteral("  |  Source Document: <FONT color=\"#000080\"><B>") + document.toHtmlEscaped()
                    + QStringLiteral("</B></FONT>"),
                QString()};
    }
    return {programPart + QStringLiteral("  |  Source Document: <IMG src=\"") + linkPicture.toHtmlEscaped()
                + QStringLiteral("\" align=\"top\"> <A href=\"") + address.toHtmlEscaped()
                + QStringLiteral("\"><B>") + document.toHtmlEscaped() + QStringLiteral("</B></A>"),
            address};
}
