#pragma once

#include "common/imageeditors.h"
#include "common/versioncheck.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class IniDocument;
}

// The sections and keys of the history browser in the settings file.
namespace BrowserKeys {
// The browser's options share their section with the version check's schedule.
inline const QString& OptionsSection = VersionCheck::ScheduleSection;
inline const QString GeneralSection = QStringLiteral("General");
inline const QString SettingsSection = QStringLiteral("HistoryBrowserSettings");
// The image-editor toolbar's section, shared with the graphics helper.
inline const QString& ImageEditorsSection = ImageEditors::Section;

inline const QString TextClipsListFontName = QStringLiteral("TextClipsListFontName");
inline const QString TextClipsListFontSize = QStringLiteral("TextClipsListFontSize");
inline const QString ImageClipsThumbnailSize = QStringLiteral("ImageClipsThumbnailSize");
inline const QString HideTaskbarIcon = QStringLiteral("HideTaskbarIcon");
inline const QString GlobalHotkeyShowHB = QStringLiteral("GlobalHotkeyShowHB");
inline const QString GlobalHotkeyShowPopup = QStringLiteral("GlobalHotkeyShowPopup");
inline const QString MiniMizeWithEsc = QStringLiteral("MiniMizeWithEsc");
inline const QString CloseBtnMinimizes = QStringLiteral("CloseBtnMinimizes");
inline const QString rbGlobPupupKeyboard = QStringLiteral("rbGlobPupupKeyboard");
inline const QString rbGlobPupupClipboard = QStringLiteral("rbGlobPupupClipboard");
inline const QString TextEditorZoom = QStringLiteral("TextEditorZoom");
inline const QString CustomProportionalFont = QStringLiteral("CustomProportionalFont");
inline const QString CustomMonospacedFont = QStringLiteral("CustomMonospacedFont");
inline const QString TextEditorFontType = QStringLiteral("TextEditorFontType");
using VersionCheck::AutoCheckVersion;
using VersionCheck::AutoCheckVDays;
using VersionCheck::AutoCheckLastDate;
inline const QString PropExtChanges = QStringLiteral("PropExtChanges");
inline const QString PelkAutoStart = QStringLiteral("PelkAutoStart");

inline const QString MaxTextClips = QStringLiteral("MaxTextClips");
inline const QString MaxImageClips = QStringLiteral("MaxImageClips");
inline const QString MaxFileClips = QStringLiteral("MaxFileClips");

inline const QString TextClipsWidth = QStringLiteral("TextClipsWidth");
inline const QString TextClipsColumnWidthName = QStringLiteral("TextClipsColumnWidthName");
// Columns 2 to 5 of the text clip list: "TextClipsColumnWidthCol2" and onwards.
QString TextClipsColumnWidthCol(int column);
inline const QString FileClipsWidth = QStringLiteral("FileClipsWidth");
inline const QString FileClipsColumnWidthName = QStringLiteral("FileClipsColumnWidthName");

inline const QString Proportional = QStringLiteral("Proportional");
inline const QString Monospaced = QStringLiteral("Monospaced");
}  // namespace BrowserKeys

// The browser's options as the settings file holds them, each with its default.
struct BrowserOptions {
    QString TextClipsListFontName;  // default: the list's own font
    int TextClipsListFontSize = 0;
    int ImageClipsThumbnailSize = 2;
    bool HideTaskbarIcon = true;
    quint16 GlobalHotkeyShowHB = 0;
    quint16 GlobalHotkeyShowPopup = 0;
    bool MiniMizeWithEsc = true;
    bool CloseBtnMinimizes = false;
    bool rbGlobPupupKeyboard = false;
    bool rbGlobPupupClipboard = true;
    int TextEditorZoom = 0;
    QString CustomProportionalFont;
    QString CustomMonospacedFont;
    QString TextEditorFontType = BrowserKeys::Proportional;
    int AutoCheckVersion = 1;
    int AutoCheckVDays = 2;
    int AutoCheckLastDate = -1;
    bool PropExtChanges = true;
    int MaxTextClips = 100;
    int MaxImageClips = 75;
    int MaxFileClips = 50;
    // The values of the image-editor toolbar's buttons, in file order (the
    // section's first line, its count, is not one).
    QStringList ImageEditors;

    static BrowserOptions read(const platform::IniDocument& settings, const QString& listFontName,
                               int listFontSize);
};

// The panel and column widths the browser keeps, read once the window has its size.
struct BrowserLayout {
    int TextClipsWidth = 0;
    int TextClipsColumnWidthName = 371;
    // Columns 2 to 5; nothing leaves a column as it is.
    std::optional<int> TextClipsColumnWidthCol[4];
    int FileClipsWidth = 0;
    int FileClipsColumnWidthName = 180;

    static BrowserLayout read(const platform::IniDocument& settings, int windowWidth);
};

// The hint of "Check now!" for a stored moment of the last check: "Never" for -1 or
// a value that is no date and time.
QString LastCheckedText(int autoCheckLastDate);
