// The send-to submenu and its actions: mail the clip on view, or save it into a folder.
#include "clipboard-manager/vostrelmain.h"

#include "clipboard-manager/icons.h"
#include "widgets/picturecontrol.h"
#include "clipboard-manager/queryclipfilename.h"
#include "clipboard-manager/sendtoactions.h"
#include "clipboard-manager/sendtoform.h"
#include "clipboard-manager/sendtoitems.h"
#include "common/clipfiles.h"
#include "platform/dialogs/dialogs.h"
#include "platform/folders/folders.h"
#include "platform/gif/gifwriter.h"
#include "platform/ini/inifile.h"
#include "platform/mail/mail.h"
#include "richtext/documenttext.h"
#include "richtext/richviewedit.h"
#include "richtext/rtfwriter.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {

// Asked by MayWrite before a save into an existing file, since the save dialogs here are opened
// without their own overwrite question.
const QString OverwriteQuestion = QStringLiteral("This Clip File already exists.\r\nDo you want to overwrite it?");

// True when the file may be written: it is new, or the user agreed to replace it.
bool MayWrite(const QString& path)
{
    return !QFileInfo::exists(path)
           || platform::showMessage(platform::DialogKind::Confirmation, OverwriteQuestion,
                                    {platform::DialogButton::Yes, platform::DialogButton::Cancel})
                  == platform::DialogButton::Yes;
}

// The message is taken by value, so the worker callbacks below can hand over their own copies.
void ComposeMail(platform::MailMessage mail, const QString& clipText)
{
    // A mail with no clip text still gets a fixed body line.
    mail.body = clipText.isEmpty() ? QStringLiteral("Sent from Vostrel ;-)") : clipText;
    // Without a desktop mail program that sends by itself, "Send directly" opens the
    // composition window like any other mail.
    platform::reportErrors([&] {
        // A false result and any error the call raises are both shown to the user.
        if (!platform::mailService().compose(mail))
            platform::showError(QStringLiteral("The mail program could not be started."));
    });
}

// The folder with a trailing "/", made with its parents; empty when it cannot be.
QString MadeFolder(const QString& folder)
{
    // The trailing slash lets callers append a file name straight on.
    const QString withSlash = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!QDir().mkpath(withSlash)) {
        platform::showError(QStringLiteral("The target directory could not be created."));
        return {};
    }
    return withSlash;
}

// The name a save dialog returned, and the format it asks for: from a listed
// extension (cut off the name), else from a changed filter.
struct ChosenName {
    QString name;
    QString format;
};

std::optional<ChosenName> AskForName(QWidget* parent, const QString& title, const QString& filter,
                                     const QString& folder, const QString& fileName, const QString& format)
{
    // The Qt dialog gets only the descriptions joined by ";;", while the pipe-separated filter
    // keeps the patterns for the look-ups below.
    const QString qtFilter = QtFileDialogFilter(filter);
    const QStringList descriptions = qtFilter.split(QStringLiteral(";;"));
    // Filter indexes count from 1 and the description list from 0: format RTF in "Text|*.txt|Rich
    // Text|*.rtf" gives index 2 and so the description "Rich Text".
    const int initialIndex = FilterIndexOfFormat(filter, format);
    QString selectedFilter = descriptions.value(initialIndex - 1);
    // Kept to tell afterwards whether the user picked another filter.
    const QString initialFilter = selectedFilter;
    const QString path = QFileDialog::getSaveFileName(parent, title,
                                                      folder + ProposedSaveName(filter, fileName, format), qtFilter,
                                                      &selectedFilter, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return std::nullopt;
    ChosenName chosen{path, format};
    const QString listed = FormatOfChosenExtension(filter, path);
    // A typed extension that the filter lists wins over the filter: "/x/notes.rtf" gives format
    // RTF and the name "/x/notes", since the writer adds the extension again.
    if (!listed.isEmpty()) {
        chosen.format = listed;
        chosen.name = path.left(path.size() - QFileInfo(path).suffix().size() - 1);
    } else if (selectedFilter != initialFilter) {
        // Otherwise a newly picked filter decides: its pattern "*.rtf" loses "*." and becomes RTF;
        // with neither, the format passed in stays.
        chosen.format = FormatOfFilterIndex(filter, int(descriptions.indexOf(selectedFilter)) + 1).mid(2).toUpper();
    }
    return chosen;
}

}  // namespace

void TformMain::mConfigureSendtoClick()
{
    // The items are reloaded so the configuration dialog shows the file as it is now, and the menu
    // is rebuilt after the dialog closes so it shows the edits.
    formSendTo->LoadSendToItems();
    ShowModalFromNormalWindow(formSendTo);
    BuildSendToMenu();
}

void TformMain::BuildSendToMenu()
{
    // Without the send-to file the menu is left as it is.
    if (!QFileInfo::exists(S.SendToFile))
        return;
    const QList<QAction*> entries = mSendthisClipto->actions();
    // The first two actions of the submenu stay; only the entries of the earlier build are
    // removed.
    for (qsizetype i = 2; i < entries.size(); ++i) {
        mSendthisClipto->removeAction(entries[i]);
        // Deleted later, once control is back in the event loop.
        entries[i]->deleteLater();
    }
    const platform::IniDocument targets = platform::IniFile(S.SendToFile).read();
    for (const QString& section : targets.sections()) {
        QAction* item = mSendthisClipto->addAction(section);
        // The status tip holds the section name, which SendToItemClick reads back to find the
        // target.
        item->setStatusTip(section);
        const QString type = targets.readString(section, SendToTypeKey, QString());
        if (type == QLatin1String("Mail"))
            item->setIcon(Icons::sendToIcon(0));
        else if (type == QLatin1String("File"))
            item->setIcon(Icons::sendToIcon(1));
        // An error thrown while sending is reported instead of leaving the slot.
        connect(item, &QAction::triggered, this, [this, item] { platform::reportErrors([&] { SendToItemClick(item); }); });
    }
}

void TformMain::SendToItemClick(QAction* item)
{
    const QString section = item->statusTip();
    // The type is read again from the file at each click, so a changed file is followed without
    // rebuilding the menu; an unknown type does nothing.
    const QString type = platform::IniFile(S.SendToFile).readString(section, SendToTypeKey, QString());
    if (type.isEmpty())
        platform::showError(QStringLiteral("Error: Send-To Type not defined."));
    else if (type == QLatin1String("Mail"))
        SendByMail(section);
    else if (type == QLatin1String("File"))
        SaveIntoFolder(section);
}

void TformMain::SendByMail(const QString& section)
{
    const platform::IniDocument target = platform::IniFile(S.SendToFile).read();
    const auto text = [&](const char* key) { return target.readString(section, QString::fromLatin1(key), QString()); };
    // With confirmation set, any answer but Yes ends the send.
    if (target.readBool(section, QStringLiteral("Ask for Confirmation"), false)
        && platform::showMessage(platform::DialogKind::Confirmation,
                                 QStringLiteral("Are you sure to send this clip to ") + section + u'?',
                                 {platform::DialogButton::Yes, platform::DialogButton::Abort})
               != platform::DialogButton::Yes)
        return;
    platform::MailMessage mail;
    mail.subject = text("Subject");
    mail.recipient = MailAddressText(text("Recipient Name"), text("Recipient Email"));
    mail.copyRecipient = MailAddressText(text("CC Name"), text("CC Email"));
    mail.blindCopyRecipient = MailAddressText(text("BCC Name"), text("BCC Email"));
    // Clip type 0 here is a picture, 1 a file list and 2 text, as the cases below read them.
    switch (S.ClipType) {
    case 0: {
        // A private folder of ours: a fixed name in a shared one could be a link
        // planted by someone else.
        const QString folder = platform::privateTempFolder();
        // Without the private folder the mail still goes out, with no attachment.
        if (folder.isEmpty())
            break;
        // Encoding a big picture takes long: the mail is composed once it is done.
        const QString picture = folder + QStringLiteral("Vostrel.png");
        SendToWorker.run<bool>(
            this,
            [picture, image = imgImage->picture()] {
                // An old file from an earlier send is removed first, so the existence check tells
                // of this save alone.
                QFile::remove(picture);
                return image.save(picture, "PNG") && QFileInfo::exists(picture);
            },
            [mail, picture](bool saved) mutable {
                // A failed save still opens the mail, without the picture.
                if (saved)
                    mail.attachments.append(picture);
                ComposeMail(mail, {});
            });
        return;
    }
    case 1:
        // Only regular files go along; folders in the list are skipped.
        for (const QString& path : ShownFilePaths()) {
            if (QFileInfo(path).isFile())
                mail.attachments.append(path);
        }
        break;
    case 2: {
        const QString text = richtext::documentText(RichViewEdit->richDocument().items);
        // Short text becomes the body at once, with no worker job.
        if (platform::fitsMailBody(text)) {
            ComposeMail(mail, text);
            return;
        }
        // Too long for the mail program's command line: the text goes along as a file.
        const QString folder = platform::privateTempFolder();
        const QString file = folder + QStringLiteral("Vostrel.txt");
        SendToWorker.run<bool>(
            this, [folder, file, text] { return !folder.isEmpty() && platform::writeWholeFile(file, text.toUtf8()); },
            [mail, file](bool written) mutable {
                // On failure no mail is opened at all.
                if (!written) {
                    platform::showError(QStringLiteral("The text of the clip could not be attached to the mail."));
                    return;
                }
                mail.attachments.append(file);
                ComposeMail(mail, {});
            });
        return;
    }
    default:
        break;
    }
    // The file list and every unhandled clip type come here; with no text given, the body is the
    // fixed line.
    ComposeMail(mail, {});
}

void TformMain::SaveIntoFolder(const QString& section)
{
    const platform::IniDocument target = platform::IniFile(S.SendToFile).read();
    // The directory defaults to the data folder, with a leading ~ turned into the home folder;
    // only a blank entry asks the user.
    QString folder = ExpandHomeFolder(
        target.readString(section, QStringLiteral("Target Directory"), S.DataFolder).trimmed(), QDir::homePath());
    if (folder.isEmpty()) {
        folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Select folder"), platform::documentsFolder());
        if (folder.isEmpty())
            return;
    }
    // The folder is made with its parents and gains the trailing slash that the names built below
    // rely on.
    folder = MadeFolder(folder);
    if (folder.isEmpty())
        return;
    // The stamp starts with a space so it stands apart from the base name.
    const QString stamp = target.readBool(section, QStringLiteral("Save with Time-Stamp"), false)
                              ? u' ' + TimeStampText(QDateTime::currentDateTime())
                              : QString();
    const bool requestName = target.readBool(section, QStringLiteral("Request Target Name"), false);
    switch (S.ClipType) {
    case 1:
        SaveFilesIntoFolder(folder, stamp, requestName);
        break;
    case 2:
        SaveTextIntoFolder(folder, stamp, target.readString(section, QStringLiteral("Text File Format"), QStringLiteral("Automatic")),
                           target.readInteger(section, QStringLiteral("Append first chars"), 0), requestName);
        break;
    case 0:
        SavePictureIntoFolder(folder, stamp, target.readString(section, QStringLiteral("Picture File Format"), QStringLiteral("PNG")),
                              requestName);
        break;
    default:
        break;
    }
}

void TformMain::SaveFilesIntoFolder(const QString& folder, const QString& stamp, bool requestName)
{
    // The files go into a new sub-folder named Vostrel plus the stamp, or as the dialog names it.
    QString subFolder = folder + QStringLiteral("Vostrel") + stamp;
    if (requestName) {
        formClipFileName->setTargetDirectory(folder);
        formClipFileName->setFolderName(QStringLiteral("Vostrel") + stamp);
        if (formClipFileName->exec() != QDialog::Accepted)
            return;
        // The dialog accepts only a name that IsValidFolderName allows, so neither a slash nor
        // ".." can lead the copy out of the folder.
        subFolder = folder + formClipFileName->folderName();
    }
    subFolder = MadeFolder(subFolder);
    if (subFolder.isEmpty())
        return;
    // A folder tree may take long to copy: the window goes on meanwhile.
    SendToWorker.run<QStringList>(
        this, [paths = ShownFilePaths(), subFolder] { return CopyFileListInto(paths, subFolder); },
        [](const QStringList& failed) {
            // Only failures are reported; a complete copy stays silent.
            if (!failed.isEmpty())
                platform::showError(CopyFailureMessage(failed));
        });
}

template <typename Result>
void TformMain::SendBeside(std::function<Result()> work, std::function<void(Result)> done)
{
    // The cursor set here is unset in the callback only when the worker's unanswered() count is
    // zero.
    setCursor(Qt::BusyCursor);
    SendToWorker.run<Result>(this, std::move(work), [this, done = std::move(done)](Result result) {
        if (SendToWorker.unanswered() == 0)
            unsetCursor();
        done(std::move(result));
    });
}

// The text of a big clip, its format and its RTF take long to make: they are made
// beside the window from the document as it is now, and the questions come after.
void TformMain::SaveTextIntoFolder(const QString& folder, const QString& stamp, const QString& textFormat,
                                   int firstChars, bool requestName)
{
    // A copy of the document as it is now, so the worker reads it while the editor may change.
    const richtext::Document document = RichViewEdit->richDocument();
    std::optional<richtext::WrittenRtf> preparedRtf;
    // RTF written during preparation is reused only when the shown document is still the prepared
    // one.
    if (Prepared && Prepared->linkedRtf && IsPreparedDocument(document, Prepared->linkedDocument))
        preparedRtf = Prepared->linkedRtf;
    struct TextForms {
        QString plainText;
        QString format;
        QString suffix;
    };
    SendBeside<TextForms>(
        [document, textFormat, firstChars] {
            TextForms forms;
            forms.plainText = richtext::documentText(document.items);
            // Automatic picks the format from the styles and text; any other setting is taken as
            // written.
            forms.format = textFormat == QLatin1String("Automatic") ? DetectTextFormatOf(document.styles, forms.plainText)
                                                                    : textFormat;
            if (firstChars > 0) {
                const QString start = ClipFiles::FileNameFromText(forms.plainText, firstChars);
                // An empty start leaves the suffix off, so the name is just the base.
                if (!start.isEmpty())
                    forms.suffix = QStringLiteral(" (") + start + QStringLiteral("...)");
            }
            return forms;
        },
        [this, folder, stamp, requestName, document, preparedRtf](const TextForms& forms) {
            const QString baseName = folder + QStringLiteral("Vostrel") + stamp;
            QString name = baseName + forms.suffix;
            QString format = forms.format;
            if (requestName) {
                const auto chosen = AskForName(this, QStringLiteral("Save Text Clip as"), TextFileFilter, folder,
                                               QStringLiteral("Vostrel") + stamp + forms.suffix, format);
                // A cancelled dialog still saves, under the base name without the text suffix and
                // in the format found before.
                if (chosen) {
                    name = chosen->name;
                    format = chosen->format;
                } else {
                    name = baseName;
                }
            }
            // A format other than TXT or RTF writes nothing.
            if (format == QLatin1String("TXT")) {
                const QString path = name + QStringLiteral(".txt");
                if (MayWrite(path))
                    SaveFileBeside(path, [text = forms.plainText](const QString& file) {
                        // The text is saved as UTF-8.
                        return platform::writeWholeFile(file, text.toUtf8());
                    });
            } else if (format == QLatin1String("RTF")) {
                const QString path = name + QStringLiteral(".rtf");
                if (MayWrite(path))
                    SaveFileBeside(path, [document, preparedRtf](const QString& file) {
                        // Prepared RTF only gets the document's current info; otherwise the whole
                        // RTF is written here on the worker.
                        return platform::writeWholeFile(file, preparedRtf ? preparedRtf->with(document.info, false)
                                                            : richtext::writeRtf(document, false));
                    });
            }
        });
}

void TformMain::SavePictureIntoFolder(const QString& folder, const QString& stamp, const QString& pictureFormat,
                                      bool requestName)
{
    // A cancelled dialog keeps this default name and the configured format, and the picture is
    // still saved.
    QString name = folder + QStringLiteral("Vostrel") + stamp;
    QString format = pictureFormat;
    if (requestName) {
        if (const auto chosen = AskForName(this, QStringLiteral("Save Image Clip as"), PictureFileFilter, folder,
                                           QStringLiteral("Vostrel") + stamp, format)) {
            name = chosen->name;
            format = chosen->format;
        }
    }
    // The picture is captured by value in each writer, so the save does not follow later changes
    // to the view.
    const QImage picture = imgImage->picture();
    QString path;
    std::function<bool(const QString&)> write;
    if (format == QLatin1String("BMP")) {
        path = name + QStringLiteral(".bmp");
        write = [picture](const QString& file) { return picture.save(file, "BMP"); };
    } else if (format == QLatin1String("PNG")) {
        path = name + QStringLiteral(".png");
        write = [picture](const QString& file) { return picture.save(file, "PNG"); };
    } else if (format == QLatin1String("GIF")) {
        path = name + QStringLiteral(".gif");
        write = [picture](const QString& file) { return platform::writeGif(picture, file); };
    } else {
        // An unknown picture format saves nothing.
        return;
    }
    if (MayWrite(path))
        SaveFileBeside(path, std::move(write));
}

void TformMain::SaveFileBeside(const QString& path, std::function<bool(const QString& path)> write)
{
    // Encoding a big picture and writing a big file take long: the window goes on
    // meanwhile, and hears of a failure when it comes.
    SendBeside<bool>(
        [path, write = std::move(write)] { return write(path); },
        [path](bool written) {
            // Only a failure is reported, naming the path.
            if (!written)
                platform::showError(QStringLiteral("Cannot create file \"") + path + u'"');
        });
}
