#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The send-to targets as "SendTo.ini" keeps them: one section a target, named by its
// menu caption, with the key SendToType (the panel it was saved from) and one key a
// further field of that panel, named by the field's caption.

enum class SendToFieldKind { Text, Choice, Password, Boolean, Number };

struct SendToField {
    QString key;
    SendToFieldKind kind;
    bool shown;
    QString initialValue;  // as written: Booleans "1"/"0"
    QString help;
    QStringList choices;
};

struct SendToPanel {
    QString caption;       // "Mail" or "File": the type written
    QString captionField;  // the caption field's own caption (no key)
    QList<SendToField> fields;
};

inline const QString SendToTypeKey = QStringLiteral("SendToType");
inline const QString CaptionHelp =
    QStringLiteral("The Menu Item Caption is always required, as this text will be shown on the menu item.");

// The two panels, Mail first.
const QList<SendToPanel>& SendToPanels();

// A target's values: one text a field of its panel, Booleans "1"/"0", the number as
// decimal text.
using SendToValues = QStringList;

// The values after "Clear": texts empty, Booleans false, the number 0.
SendToValues ClearedValues(const SendToPanel& panel);
SendToValues InitialValues(const SendToPanel& panel);

// The sections of the file in file order; none when it does not exist.
QStringList LoadSendToItems(const QString& sendToFile);

// -1: no target has the caption; 1: the selected one has it; 0: another one has it.
// Captions compare without regard to case.
int FindSendToCaption(const QStringList& items, int selected, const QString& caption);

// Why a caption cannot be saved, as the user is told; empty when it can.
QString SendToCaptionProblem(const QStringList& items, int selected, const QString& caption, bool create);

// Writes the target under its trimmed caption: SendToType, then every field of the
// panel. Saving a renamed target erases its old section first. Returns the message
// that refused it, or empty text when it was written.
QString SaveSendToItem(const QString& sendToFile, const SendToPanel& panel, const QString& caption,
                       const SendToValues& values, bool create, const QStringList& items, int selected);

// The panel a section's type names (without regard to case; the open panel when it
// names none) and that panel's values read from the section; panel -1 when the
// section has no type.
struct SendToItem {
    int panel = -1;
    QString type;
    SendToValues values;
};
SendToItem ReadSendToItem(const QString& sendToFile, const QString& section, int openPanel);
