#pragma once

#include <QString>
#include <QStringList>

// The history browser's program state: the module variables of its main window,
// each defined once here.
struct OrbekState {
    // Folders and files, set at start; folders end with "/".
    QString ProgramFolder;
    QString DataFolder;
    QString HistoryFolder;
    QString TextClipFolder;
    QString ImageClipFolder;
    QString FileClipFolder;
    QString ScriptsFolder;
    QString SettingsFile;

    QString ProgramVersion;
    // The program's parameters joined by blanks, kept for the whole run.
    QString CommandLineText;
    // The design caption of the image-editor drop panel.
    QString ImageEditorsCaption;

    // The resolution of the clip editor's text styles in pixels per inch; 0: the
    // screen's.
    int TextEditorZoom = 0;

    bool StartupDone = false;
    bool FirstShowDone = false;
    bool SessionEnding = false;
    bool TerminateRequested = false;
    // A command from outside put a page in front: the start page chosen later leaves
    // it there.
    bool PageShownByCommand = false;

    // Each listing clears its flag when it starts and sets it when it has ended; the
    // start-up display gives way to the status bar once all three are set.
    bool TextListComplete = false;
    bool ImageListComplete = false;
    bool FileListComplete = false;

    // False while the text folder or the image folder is being listed: copying and
    // the handling of newly arrived clips wait for the end of the listing.
    bool TextListingDone = false;
    bool ImageClipsListed = false;

    // The window in front when the global pop-up menu was last asked for, kept until
    // a clip is inserted into it or the menu is cancelled (0: none); and whether the
    // clip goes in as one single line.
    quint32 PopupForegroundWindow = 0;
    bool PopupSingleLine = false;

    // The column the text list is sorted by after each listing: "Modified".
    int TextSortColumn = 4;
    // The programs that made the listed image clips, sorted, each once.
    QStringList ImageCreators;
};
