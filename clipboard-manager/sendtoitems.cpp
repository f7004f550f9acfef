/*
 * Defines the two send-to panels and moves a target's values between the dialog and the INI file.
 * SendToPanels is the single table of fields: field order fixes each value's position in a
 * SendToValues list, and each field's key is also its key inside a section. SaveSendToItem checks
 * the caption through SendToCaptionProblem and FindSendToCaption, then writes SendToType and every
 * field as normalised by WrittenValue. ReadSendToItem reads a section back into the same
 * positions, with defaults for missing keys.
 */
#include "clipboard-manager/sendtoitems.h"

#include "platform/ini/inifile.h"

#include <QFileInfo>

namespace {

SendToField text(const char* key, bool shown = true, const char* help = "")
{
    return {QString::fromLatin1(key), SendToFieldKind::Text, shown, QString(), QString::fromLatin1(help), {}};
}

// The initial value is kept as "1" or "0", the same form ValuesOf produces and the file holds.
SendToField boolean(const char* key, bool shown, bool initial, const char* help = "")
{
    return {QString::fromLatin1(key), SendToFieldKind::Boolean, shown, initial ? QStringLiteral("1") : QStringLiteral("0"),
            QString::fromLatin1(help), {}};
}

// Passwords are kept unchanged so their spaces survive. Booleans become "0" unless the value is
// exactly "1". Numbers go through toInt, so "abc" or an empty entry is written as 0.
QString WrittenValue(const SendToField& field, const QString& value)
{
    switch (field.kind) {
    case SendToFieldKind::Text:
    case SendToFieldKind::Choice:
        return value.trimmed();
    case SendToFieldKind::Password:
        return value;
    case SendToFieldKind::Boolean:
        return value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case SendToFieldKind::Number:
        return QString::number(value.toInt());
    }
    return value;
}

}  // namespace

const QList<SendToPanel>& SendToPanels()
{
    // Built on first call and kept from then on. Values are matched to fields by position and to
    // the file by key, so renaming a key leaves that entry of existing sections unread, and
    // ReadSendToItem gives its default.
    static const QList<SendToPanel> panels{
        {QStringLiteral("Mail"), QStringLiteral("Menu-Item Caption *"),
         {text("Subject", true, "Subject is required if the mail should be sent directly."),
          text("Recipient Name"),
          text("Recipient Email", true, "Recipient Email is required if the mail should be sent directly."),
          text("Sender Name", false), text("Sender Email", false), text("CC Name"), text("CC Email"), text("BCC Name"),
          text("BCC Email"), boolean("Send as Attachment", false, false),
          boolean("Send directly", true, false,
                  "If checked and the necessary mail data are provided, the mail with the clip will be sent without any "
                  "other interaction by your default email client application. Otherwise the default email client's "
                  "composition window will be opened."),
          text("User Name", false),
          {QStringLiteral("Password"), SendToFieldKind::Password, false, QString(), QString(), {}},
          boolean("Ask for Confirmation", true, false, "Ask for a confirmation before sending the email.")}},
        {QStringLiteral("File"), QStringLiteral("Menu-Item Caption*"),
         {text("Target Directory", true,
               "Directory where the file will be saved. If it does not exist it will be created when executing the "
               "Send-To File action.\r\nIf left empty, the file/directory name will be requested at run-time.\r\n"
               "\"~/\" at the start stands for your home folder, e.g. \"~/Clips\"."),
          {QStringLiteral("Picture File Format"), SendToFieldKind::Choice, true, QStringLiteral("PNG"), QString(),
           {QStringLiteral("PNG"), QStringLiteral("BMP"), QStringLiteral("GIF")}},
          {QStringLiteral("Text File Format"), SendToFieldKind::Choice, true, QStringLiteral("Automatic"),
           QStringLiteral("TXT: Simple Plain text format\r\nRTF: Rich text format\r\nAutomatic: TXT or RTF according to "
                          "clip format"),
           {QStringLiteral("Automatic"), QStringLiteral("TXT"), QStringLiteral("RTF")}},
          boolean("Save with Time-Stamp", true, true,
                  "If checked, a time-stamp will be added to file-name of picture and text; clipboard-files will be "
                  "saved into a time-stamp folder."),
          {QStringLiteral("Append first chars"), SendToFieldKind::Number, true, QStringLiteral("0"),
           QStringLiteral("Append the first x characters of the text clip to the file name"), {}},
          boolean("Request Target Name", true, false,
                  "If True, you will be prompted about the Clip File name (for Text-Clips and Image-Clips) or the "
                  "Target Subfolder name (for File-Clips).")}},
    };
    return panels;
}

// Choice fields clear to empty text, which matches no entry, so the dialog shows no selection for
// them.
SendToValues ClearedValues(const SendToPanel& panel)
{
    SendToValues values;
    for (const SendToField& field : panel.fields) {
        const bool zero = field.kind == SendToFieldKind::Boolean || field.kind == SendToFieldKind::Number;
        values.append(zero ? QStringLiteral("0") : QString());
    }
    return values;
}

SendToValues InitialValues(const SendToPanel& panel)
{
    SendToValues values;
    for (const SendToField& field : panel.fields)
        values.append(field.initialValue);
    return values;
}

QStringList LoadSendToItems(const QString& sendToFile)
{
    // A missing file gives no targets without the file being opened.
    if (!QFileInfo::exists(sendToFile))
        return {};
    return platform::IniFile(sendToFile).sections();
}

// Only the first case-insensitive match decides. With items {"Mail", "Docs"}, caption "docs" gives
// 1 when selected is 1 and 0 when selected is 0, and "Notes" gives -1.
int FindSendToCaption(const QStringList& items, int selected, const QString& caption)
{
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].compare(caption, Qt::CaseInsensitive) == 0)
            return i == selected ? 1 : 0;
    }
    return -1;
}

// When saving, a selected target may keep its own caption, even with different case. When
// creating, any match is refused; SaveSendToItem passes -1 as selected then, so every match
// reports 0.
QString SendToCaptionProblem(const QStringList& items, int selected, const QString& caption, bool create)
{
    if (caption.isEmpty())
        return QStringLiteral("The Send-To Menu-Item caption must not be empty.");
    // A section name ends at "]" and a line at its break: such a caption would
    // damage the file.
    if (caption.contains(u']') || caption.contains(u'\n') || caption.contains(u'\r'))
        return QStringLiteral("The Send-To Menu-Item caption must not contain \"]\" or a line break.");
    const int found = FindSendToCaption(items, selected, caption);
    if (found == 0 || (create && found == 1))
        return QStringLiteral("This Menu-Item Caption already exists;\r\nyou must create a unique Menu-Item Caption.");
    return {};
}

QString SaveSendToItem(const QString& sendToFile, const SendToPanel& panel, const QString& caption,
                       const SendToValues& values, bool create, const QStringList& items, int selected)
{
    // The caption is trimmed before the check, so " Docs " is checked and written as "Docs" and
    // clashes with an existing "docs".
    const QString name = caption.trimmed();
    const QString problem = SendToCaptionProblem(items, create ? -1 : selected, name, create);
    if (!problem.isEmpty())
        return problem;
    // An out-of-range or -1 selection gives no old name, so nothing is erased.
    const QString oldName = selected >= 0 && selected < items.size() ? items[selected] : QString();
    platform::IniFile file(sendToFile, platform::WriteFailures::Told);
    // The old section is erased only when modifying and the name changed other than in case:
    // renaming "Docs" to "Papers" erases "Docs", but renaming it to "DOCS" does not.
    file.update([&](platform::IniDocument& ini) {
        if (!create && !oldName.isEmpty() && oldName.compare(name, Qt::CaseInsensitive) != 0)
            ini.eraseSection(oldName);
        ini.setValue(name, SendToTypeKey, panel.caption);
        // Entries missing from values come through value(i) as empty text, which WrittenValue
        // turns into "0" for Booleans and numbers.
        for (int i = 0; i < panel.fields.size(); ++i)
            ini.setValue(name, panel.fields[i].key, WrittenValue(panel.fields[i], values.value(i)));
    });
    return {};
}

SendToItem ReadSendToItem(const QString& sendToFile, const QString& section, int openPanel)
{
    SendToItem item;
    if (!QFileInfo::exists(sendToFile))
        return item;
    const platform::IniDocument ini = platform::IniFile(sendToFile).read();
    item.type = ini.readString(section, SendToTypeKey, QString());
    if (item.type.isEmpty())
        return item;
    const QList<SendToPanel>& panels = SendToPanels();
    // A type that names no panel falls back to openPanel, which must be a valid panel index
    // because it picks the fields below: type "Fax" with the File page open reads the File fields.
    item.panel = openPanel;
    for (int p = 0; p < panels.size(); ++p) {
        if (panels[p].caption.compare(item.type, Qt::CaseInsensitive) == 0) {
            item.panel = p;
            break;
        }
    }
    // Missing keys read as false, 0 or empty text. Booleans and numbers come back as "1"/"0" and
    // as decimal text, the forms SetValuesOf expects.
    for (const SendToField& field : panels[item.panel].fields) {
        switch (field.kind) {
        case SendToFieldKind::Boolean:
            item.values.append(ini.readBool(section, field.key, false) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case SendToFieldKind::Number:
            item.values.append(QString::number(ini.readInteger(section, field.key, 0)));
            break;
        default:
            item.values.append(ini.readString(section, field.key, QString()));
        }
    }
    return item;
}
