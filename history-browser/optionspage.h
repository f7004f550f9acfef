#pragma once

#include <QWidget>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class THotKey;

// The page "Options": the browser's settings that the user changes, as the page's
// controls hold them.
class OptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit OptionsPage(QWidget* parent = nullptr);

    // " Keep a maximum of "
    QSpinBox* spedtMaxTextClips = nullptr;
    QSpinBox* spedtMaxImageClips = nullptr;
    QSpinBox* spedtMaxFileClips = nullptr;
    // " Global Hotkeys "
    THotKey* hkGlobalHotkey = nullptr;
    THotKey* hkSendKeys = nullptr;
    QPushButton* btnActivateHotkeys = nullptr;

    QCheckBox* chkMinimizeWithEsc = nullptr;
    QCheckBox* chkHideTaskbarIcon = nullptr;
    QCheckBox* chkCloseButtonAlwaysMinimizes = nullptr;
    QPushButton* btnEditTextClipFont = nullptr;
    QLabel* lblTextClipsListFontSample = nullptr;

    // "Global Text Clips Popup Menu uses:"
    QRadioButton* rbGlobPupupKeyboard = nullptr;
    QRadioButton* rbGlobPupupClipboard = nullptr;

    // "Text-Clips Editor Fontstyles"
    QFontComboBox* TextEditorProportionalFont = nullptr;
    QFontComboBox* TextEditorMonospaceFont = nullptr;

    // "Automatically check for new version:"
    QRadioButton* rbCheckProgramStart = nullptr;
    QRadioButton* rbCheckEveryXDays = nullptr;
    QRadioButton* rbCheckNever = nullptr;
    QSpinBox* spCheckDays = nullptr;
    QLabel* lblDays = nullptr;
    QLabel* lblCheckNow = nullptr;

    QCheckBox* chkPropagateExternalChanges = nullptr;
};
