/*
 * Reads the history browser's options and panel widths from the settings document, using the same
 * defaults as the structs, and formats the stored time of the last version check. Most options
 * come from the section shared with the version check, the clip limits come from General, and the
 * widths come from HistoryBrowserSettings. BrowserLayout::read needs the window width, because two
 * of the widths default to half of it.
 */
#include "history-browser/browseroptions.h"

#include "platform/clock/dosdatetime.h"
#include "platform/ini/inidocument.h"

#include <QLocale>

QString BrowserKeys::TextClipsColumnWidthCol(int column)
{
    // For example, column 3 gives "TextClipsColumnWidthCol3".
    return QStringLiteral("TextClipsColumnWidthCol") + QString::number(column);
}

BrowserOptions BrowserOptions::read(const platform::IniDocument& settings, const QString& listFontName,
                                    int listFontSize)
{
    const QString& section = BrowserKeys::OptionsSection;
    BrowserOptions options;
    // The font name and size fall back to the values the caller passes in, not to fixed constants.
    options.TextClipsListFontName = settings.readString(section, BrowserKeys::TextClipsListFontName, listFontName);
    options.TextClipsListFontSize = settings.readInteger(section, BrowserKeys::TextClipsListFontSize, listFontSize);
    options.ImageClipsThumbnailSize = settings.readInteger(section, BrowserKeys::ImageClipsThumbnailSize, 2);
    options.HideTaskbarIcon = settings.readBool(section, BrowserKeys::HideTaskbarIcon, true);
    // Hotkeys are 16-bit values; a larger number keeps its low 16 bits.
    options.GlobalHotkeyShowHB = quint16(settings.readInteger(section, BrowserKeys::GlobalHotkeyShowHB, 0));
    options.GlobalHotkeyShowPopup = quint16(settings.readInteger(section, BrowserKeys::GlobalHotkeyShowPopup, 0));
    options.MiniMizeWithEsc = settings.readBool(section, BrowserKeys::MiniMizeWithEsc, true);
    options.CloseBtnMinimizes = settings.readBool(section, BrowserKeys::CloseBtnMinimizes, false);
    options.rbGlobPupupKeyboard = settings.readBool(section, BrowserKeys::rbGlobPupupKeyboard, false);
    options.rbGlobPupupClipboard = settings.readBool(section, BrowserKeys::rbGlobPupupClipboard, true);
    options.TextEditorZoom = settings.readInteger(section, BrowserKeys::TextEditorZoom, 0);
    options.CustomProportionalFont = settings.readString(section, BrowserKeys::CustomProportionalFont, QString());
    options.CustomMonospacedFont = settings.readString(section, BrowserKeys::CustomMonospacedFont, QString());
    options.TextEditorFontType = settings.readString(section, BrowserKeys::TextEditorFontType, BrowserKeys::Proportional);
    options.AutoCheckVersion = settings.readInteger(section, BrowserKeys::AutoCheckVersion, 1);
    options.AutoCheckVDays = settings.readInteger(section, BrowserKeys::AutoCheckVDays, 2);
    options.AutoCheckLastDate = settings.readInteger(section, BrowserKeys::AutoCheckLastDate, -1);
    options.PropExtChanges = settings.readBool(section, BrowserKeys::PropExtChanges, true);
    // The three clip limits are read from General, not from the options section.
    options.MaxTextClips = settings.readInteger(BrowserKeys::GeneralSection, BrowserKeys::MaxTextClips, 100);
    options.MaxImageClips = settings.readInteger(BrowserKeys::GeneralSection, BrowserKeys::MaxImageClips, 75);
    options.MaxFileClips = settings.readInteger(BrowserKeys::GeneralSection, BrowserKeys::MaxFileClips, 50);
    // The keys come in the order the document returns them. A section with one key or none leaves
    // ImageEditors empty.
    const QStringList editorKeys = settings.keys(BrowserKeys::ImageEditorsSection);
    for (qsizetype index = 1; index < editorKeys.size(); ++index)
        options.ImageEditors.append(settings.readString(BrowserKeys::ImageEditorsSection, editorKeys[index], QString()));
    return options;
}

BrowserLayout BrowserLayout::read(const platform::IniDocument& settings, int windowWidth)
{
    BrowserLayout layout;
    // Half the window width by integer division: both 900 and 901 give 450.
    layout.TextClipsWidth = settings.readInteger(BrowserKeys::SettingsSection, BrowserKeys::TextClipsWidth, windowWidth / 2);
    layout.TextClipsColumnWidthName = settings.readInteger(BrowserKeys::SettingsSection, BrowserKeys::TextClipsColumnWidthName, 371);
    for (int column = 2; column <= 5; ++column) {
        // -1 marks a missing key. Any negative stored value also leaves the optional empty, so
        // that column keeps its current width.
        const int width = settings.readInteger(BrowserKeys::SettingsSection, BrowserKeys::TextClipsColumnWidthCol(column), -1);
        if (width >= 0)
            layout.TextClipsColumnWidthCol[column - 2] = width;
    }
    layout.FileClipsWidth = settings.readInteger(BrowserKeys::SettingsSection, BrowserKeys::FileClipsWidth, windowWidth / 2);
    layout.FileClipsColumnWidthName = settings.readInteger(BrowserKeys::SettingsSection, BrowserKeys::FileClipsColumnWidthName, 180);
    return layout;
}

QString LastCheckedText(int autoCheckLastDate)
{
    // Both branches have the same optional type, so moment is empty either for -1 or when the
    // conversion fails.
    const auto moment = autoCheckLastDate == -1 ? std::nullopt : platform::localFromDosDateTime(autoCheckLastDate);
    if (!moment)
        return QStringLiteral("Never");
    // The default locale follows the user's settings: the short date format and the long time
    // format, joined by one blank.
    const QLocale locale;
    return locale.toString(moment->date(), QLocale::ShortFormat) + u' '
           + locale.toString(moment->time(), QLocale::LongFormat);
}
