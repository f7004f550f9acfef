#pragma once

#include "common/desktopentry.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>

namespace platform {
class IniDocument;
}

// The image-editor toolbar of the Picture Clips page without its widgets: what a
// button stands for, how it is kept in the settings file, which drops it takes and
// how its program is started.
//
// A button's hint is its display name, "|" and its program; the program is a desktop
// entry (the user's menu item of the program) or an executable file.

// The name a program's button shows: the file name without its extension ("gimp" of
// "/usr/bin/gimp"), "IrfanView" for "i_view32". An ending with no letter in it is a
// version and stays ("gimp-2.10").
QString ImageEditorDisplayName(const QString& fileName);

// What a program path is, decided by the file itself: a program need not have any
// extension.
struct ImageEditorProgram {
    enum class Kind { None, DesktopEntry, Executable };
    Kind kind = Kind::None;
    DesktopEntry entry;  // of a desktop entry

    // A desktop entry (named ".desktop", as the desktop requires) of an application
    // that is installed and not deleted, else an executable regular file given by its
    // absolute path, else None.
    static ImageEditorProgram of(const QString& path, const QString& searchPath = {});
};

// The hint of a new button for a program file: a desktop entry shows its Name, an
// executable its display name. Nothing for any other file, and for a program whose
// path the settings file could not keep as it is (line breaks, blanks at its end).
std::optional<QString> ImageEditorHintOf(const QString& programPath, const QString& searchPath = {});

// The hint of a button made from a value of the settings file: a stored hint (it holds
// a "|") is kept as it is; a bare program path, as a user may write it there, gets
// its hint as a dropped one; anything else gives an empty hint.
QString StoredImageEditorHint(const QString& value, const QString& searchPath = {});

// The tooltip of a button (the hint's text before the first "|").
QString ImageEditorToolTip(const QString& hint);

// How a drag is taken on the toolbar: as a link, else as a copy, never as a move, so
// that the source never deletes what was dragged. Nothing when the source offers
// neither.
std::optional<Qt::DropAction> ImageEditorDropAction(Qt::DropActions offered);

// Replaces the section with the count and the hints in this order. The change is
// meant for one locked update of the file, so a reader sees the old section or the
// new one, never a part.
void WriteImageEditorsSection(platform::IniDocument& settings, const QStringList& hints);

// Rewrites the section of the settings file in one locked update; the system's
// reason when the file could not be written, else empty.
QString SaveImageEditorsSection(const QString& settingsFile, const QStringList& hints);

// The grey look of a disabled button's icon: the icon drawn on the key colour, each
// pixel replaced by its grey, and the key's grey made transparent.
QImage GreyImageEditorIcon(const QImage& icon);
// The grey of a colour: each channel ((r + g + b) / 3) / 2 + 96, from 96 to 223.
QRgb ImageEditorGrey(QRgb colour);
// The key colour of the grey icons.
inline constexpr QRgb ImageEditorIconKey = 0xFF7D1600;  // the system's colour value 0x167D

// The editor buttons on the toolbar: marked by their tag, 3 pixels below its top, 24
// pixels wide, 10 apart.
inline constexpr int ImageEditorButtonTag = 999;
inline constexpr int ImageEditorButtonTop = 3;
inline constexpr int ImageEditorButtonWidth = 24;
inline constexpr int ImageEditorButtonGap = 10;
inline constexpr int ImageEditorIconSize = 16;
