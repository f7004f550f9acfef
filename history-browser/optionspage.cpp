/*
 * Builds the Options page: it creates each control, names it after its member, sets its starting
 * value and range, and lays the controls out in two columns of group boxes and loose check boxes.
 * The constructor only creates and arranges: it connects no signals and neither reads nor writes
 * settings, so code that fills these controls or reacts to them works through the public member
 * pointers afterwards. The three maximum-count spin boxes come from one helper. That helper pairs
 * each spin box with a label and splits one hint string into a tooltip and a status tip.
 */
#include "history-browser/optionspage.h"

#include "history-browser/hotkeyedit.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range of every "Keep a maximum of" spin box; the defaults 100, 75 and 50 set in the
// constructor lie inside it, and QSpinBox clamps any value set outside it.
constexpr int maximumCountLow = 10;
constexpr int maximumCountHigh = 1000;

// Names the widget and hands it back, so creating, naming and storing a control fit in one
// expression; every name given equals the member that holds the control.
template <typename Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The hint of a maximum count and its label: the tooltip, then the long hint.
QString maximumHint(const QString& kind)
{
    // The string holds two hints divided by '|': the tooltip, with a line break, and then the
    // one-line status tip. %1 takes the kind as given and %2 takes the kind less its last
    // character, so "Text-Clips" gives "Text-Clips" and "Text-Clip". A kind that held '|' would
    // break the split in maximumCount.
    return QStringLiteral("Vostrel will keep only this number of %1\r\nAfter this number is reached, the oldest %2 "
                          "will be deleted|Vostrel will keep only this number of %1 - After this number is "
                          "reached, the oldest %2 will be deleted")
        .arg(kind, kind.chopped(1));
}

// Fills one row of the maximum grid, with the spin box in column 0 and its label in column 1; only
// the spin box is returned, and the label is kept by the layout alone.
QSpinBox* maximumCount(QGridLayout* grid, int row, const QString& kind, const char* name)
{
    auto* label = new QLabel(kind);
    auto* spin = named(new QSpinBox, name);
    spin->setRange(maximumCountLow, maximumCountHigh);
    const QString hint = maximumHint(kind);
    // The label and the spin box get the same hints, so pointing at either shows them;
    // section(u'|', 0, 0) takes the text before the first bar, section(u'|', 1) all text after it.
    for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(spin)}) {
        widget->setToolTip(hint.section(u'|', 0, 0));
        widget->setStatusTip(hint.section(u'|', 1));
    }
    grid->addWidget(spin, row, 0);
    grid->addWidget(label, row, 1);
    return spin;
}

}  // namespace

// Controls are created without a parent and are adopted when their group box's layout or this
// page's layout takes them, so the page ends up owning every control.
OptionsPage::OptionsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageOptions"));

    auto* maximums = new QGroupBox(QStringLiteral(" Keep a maximum of "));
    auto* maximumGrid = new QGridLayout(maximums);
    spedtMaxTextClips = maximumCount(maximumGrid, 0, QStringLiteral("Text-Clips"), "spedtMaxTextClips");
    spedtMaxImageClips = maximumCount(maximumGrid, 1, QStringLiteral("Image-Clips"), "spedtMaxImageClips");
    spedtMaxFileClips = maximumCount(maximumGrid, 2, QStringLiteral("File-Clips"), "spedtMaxFileClips");
    // Starting values, in force until something else writes into the spin boxes.
    spedtMaxTextClips->setValue(100);
    spedtMaxImageClips->setValue(75);
    spedtMaxFileClips->setValue(50);

    auto* hotkeys = new QGroupBox(QStringLiteral(" Global Hotkeys "));
    auto* hotkeyLayout = new QVBoxLayout(hotkeys);
    hotkeyLayout->addWidget(new QLabel(QStringLiteral("Show the History Browser window:")));
    hkGlobalHotkey = named(new THotKey, "hkGlobalHotkey");
    hotkeyLayout->addWidget(hkGlobalHotkey);
    hotkeyLayout->addWidget(new QLabel(QStringLiteral("Show the Text-Clips Popup Menu:")));
    hkSendKeys = named(new THotKey, "hkSendKeys");
    hotkeyLayout->addWidget(hkSendKeys);
    btnActivateHotkeys = named(new QPushButton(QStringLiteral("Activate Hotkeys Now")), "btnActivateHotkeys");
    hotkeyLayout->addWidget(btnActivateHotkeys);

    chkMinimizeWithEsc =
        named(new QCheckBox(QStringLiteral("Minimize History Browser with the ESC key")), "chkMinimizeWithEsc");
    chkMinimizeWithEsc->setChecked(true);
    chkHideTaskbarIcon =
        named(new QCheckBox(QStringLiteral("Hide Taskbar Icon when showing window")), "chkHideTaskbarIcon");
    chkHideTaskbarIcon->setChecked(true);
    chkCloseButtonAlwaysMinimizes = named(
        new QCheckBox(QStringLiteral(
            "Close button [x] always minimizes this window\r\n(Control-key overrides this and always closes)")),
        "chkCloseButtonAlwaysMinimizes");
    btnEditTextClipFont =
        named(new QPushButton(QStringLiteral("Customize Font for all ListViews...")), "btnEditTextClipFont");
    lblTextClipsListFontSample = named(new QLabel(QStringLiteral("ListView Font Sample")), "lblTextClipsListFontSample");

    auto* popup = new QGroupBox(QStringLiteral("Global Text Clips Popup Menu uses:"));
    auto* popupLayout = new QVBoxLayout(popup);
    rbGlobPupupKeyboard = named(new QRadioButton(QStringLiteral("Keyboard \"Magic\"")), "rbGlobPupupKeyboard");
    rbGlobPupupClipboard = named(new QRadioButton(QStringLiteral("Clipboard")), "rbGlobPupupClipboard");
    // Clipboard is the starting choice; both buttons share the popup group box, so checking one
    // unchecks the other.
    rbGlobPupupClipboard->setChecked(true);
    popupLayout->addWidget(rbGlobPupupKeyboard);
    popupLayout->addWidget(rbGlobPupupClipboard);

    auto* fonts = new QGroupBox(QStringLiteral("Text-Clips Editor Fontstyles"));
    auto* fontGrid = new QGridLayout(fonts);
    TextEditorProportionalFont = named(new QFontComboBox, "TextEditorProportionalFont");
    TextEditorProportionalFont->setFontFilters(QFontComboBox::ProportionalFonts);
    TextEditorMonospaceFont = named(new QFontComboBox, "TextEditorMonospaceFont");
    TextEditorMonospaceFont->setFontFilters(QFontComboBox::MonospacedFonts);
    // Index -1 leaves both selectors without a chosen font until one is set.
    for (QFontComboBox* selector : {TextEditorProportionalFont, TextEditorMonospaceFont})
        selector->setCurrentIndex(-1);
    fontGrid->addWidget(new QLabel(QStringLiteral("Proportional:")), 0, 0);
    fontGrid->addWidget(TextEditorProportionalFont, 0, 1);
    fontGrid->addWidget(new QLabel(QStringLiteral("MonoSpaced:")), 1, 0);
    fontGrid->addWidget(TextEditorMonospaceFont, 1, 1);

    auto* versionCheck = new QGroupBox(QStringLiteral("Automatically check for new version:"));
    auto* versionLayout = new QVBoxLayout(versionCheck);
    rbCheckProgramStart = named(new QRadioButton(QStringLiteral("At Vostrel program start")), "rbCheckProgramStart");
    rbCheckProgramStart->setChecked(true);
    rbCheckEveryXDays = named(new QRadioButton(QStringLiteral("Every")), "rbCheckEveryXDays");
    spCheckDays = named(new QSpinBox, "spCheckDays");
    // Days run from 1 to 99 and start at 2; the spin box and its label start disabled to match the
    // checked "At Vostrel program start", and the constructor does not tie their state to
    // rbCheckEveryXDays.
    spCheckDays->setRange(1, 99);
    spCheckDays->setValue(2);
    spCheckDays->setEnabled(false);
    lblDays = named(new QLabel(QStringLiteral("Days")), "lblDays");
    lblDays->setEnabled(false);
    auto* every = new QHBoxLayout;
    every->addWidget(rbCheckEveryXDays);
    every->addWidget(spCheckDays);
    every->addWidget(lblDays);
    every->addStretch();
    // The three update-check buttons exclude each other because they share the versionCheck group
    // box as parent; the nested row layout of rbCheckEveryXDays does not change that.
    rbCheckNever = named(new QRadioButton(QStringLiteral("Never")), "rbCheckNever");
    // The link points to "#"; with openExternalLinks left off, a click emits linkActivated instead
    // of opening anything.
    lblCheckNow = named(new QLabel(QStringLiteral("<a href=\"#\" style=\"color:blue\">Check now!</a>")), "lblCheckNow");
    versionLayout->addWidget(rbCheckProgramStart);
    versionLayout->addLayout(every);
    versionLayout->addWidget(rbCheckNever);
    versionLayout->addWidget(lblCheckNow);

    chkPropagateExternalChanges = named(new QCheckBox(QStringLiteral("Propagate changes from external editors")),
                                        "chkPropagateExternalChanges");
    chkPropagateExternalChanges->setChecked(true);

    auto* left = new QVBoxLayout;
    left->addWidget(maximums);
    left->addWidget(hotkeys);
    left->addWidget(chkMinimizeWithEsc);
    left->addWidget(chkHideTaskbarIcon);
    left->addWidget(chkCloseButtonAlwaysMinimizes);
    left->addWidget(btnEditTextClipFont);
    left->addWidget(lblTextClipsListFontSample);
    // The stretches at the foot of each column and at the right keep every box at its natural size
    // and push spare room down and to the right.
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(popup);
    right->addWidget(fonts);
    right->addWidget(versionCheck);
    right->addWidget(chkPropagateExternalChanges);
    right->addStretch();
    // Installing this layout on the page reparents the widgets of both columns to the page.
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);
    layout->addStretch();
}
