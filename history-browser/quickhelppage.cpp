/*
 * Builds the help page as four framed labels, each a heading with lines of keys and what they do,
 * stacked above a button. helpLabel turns each list of entries into rich text. The stretch added
 * last keeps all the widgets packed at the top.
 */
#include "history-browser/quickhelppage.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct HelpEntry {
    const char* keys;
    const char* explanation;
};

// A framed label: its heading in red, then one entry a line, the keys in bold and
// the explanation in italics.
QLabel* helpLabel(const char* name, const char* heading, std::initializer_list<HelpEntry> entries)
{
    // The heading and every entry are HTML-escaped before they are put into the markup, so
    // characters such as angle brackets or ampersands in the texts show as they are.
    QString html = QStringLiteral("<span style=\"color:red; font-size:12pt\">%1</span>")
                       .arg(QString::fromUtf8(heading).toHtmlEscaped());
    for (const HelpEntry& entry : entries) {
        html += QStringLiteral("<br><b>%1</b> <i>%2</i>")
                    .arg(QString::fromUtf8(entry.keys).toHtmlEscaped(),
                         QString::fromUtf8(entry.explanation).toHtmlEscaped());
    }
    auto* label = new QLabel(html);
    // The object name set here is the one passed in, and it matches the member the label is
    // assigned to.
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QuickHelpPage::QuickHelpPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageHelp"));
    lblAllClipsHelp = helpLabel(
        "lblAllClipsHelp", "All Clip Lists",
        {{"Ctrl-C", "Copy the selected Clip back to the clipboard (no new clip in the clip-list will be created)."},
         {"F5", "Copy the selected Clip back to the clipboard and minimize the Vostrel History Browser window (no "
                "new clip in the clip-list will be created)."},
         {"Return or Enter", "Open the selected Clip in the associated program for this Clip file-type."},
         {"Delete", "Delete the selected Clip."}});
    lblTextClipsHelp =
        helpLabel("lblTextClipsHelp", "Text-Clip List",
                  {{"Double-Click", "Edit the caption of the selected Text Clip and view its properties."}});
    lblImageClicksHelp = helpLabel(
        "lblImageClicksHelp", "Image-Clips",
        {{"Double-Click", "View Image Clip in Internal Image Viewer."},
         {"Ctrl-C", "Copy a selection frame back to the clipboard (will create a new Image Clip)."},
         {"Esc", "Close the Internal Image Viewer."}});
    lblFileClipsHelp = helpLabel(
        "lblFileClipsHelp", "File-Clip List",
        {{"Double-Click", "Open your File Manager and select the files contained in this File Clip, if all files "
                          "from this File Clip are from the same directory."},
         {"Files list on right side:",
          "Use the same commands as in Windows Explorer (Ctrl-C, Double-Click, right-click Context Menu, etc.)"}});
    btnShowHelp = new QPushButton(QStringLiteral("Show the Help Content"));
    btnShowHelp->setObjectName(QStringLiteral("btnShowHelp"));

    auto* layout = new QVBoxLayout(this);
    // The labels are added in the order listed, which is the top-to-bottom order on the page.
    for (QWidget* widget : {static_cast<QWidget*>(lblAllClipsHelp), static_cast<QWidget*>(lblTextClipsHelp),
                            static_cast<QWidget*>(lblImageClicksHelp), static_cast<QWidget*>(lblFileClipsHelp)})
        layout->addWidget(widget);
    // The button is aligned left, so it keeps its own width instead of stretching across the page.
    layout->addWidget(btnShowHelp, 0, Qt::AlignLeft);
    layout->addStretch();
}
