// The image clip list: listing the folder on a worker, the items, their order, the
// creator filter, the thumbnails' size, the list's keys and the clips that arrive
// later.
#include "history-browser/pictureclipspage.h"

#include "history-browser/boldtabbar.h"
#include "history-browser/browseroptions.h"
#include "history-browser/orbekmain.h"
#include "history-browser/pictureclipmodel.h"
#include "history-browser/picturethumbnails.h"
#include "common/clipfiles.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ini/inifile.h"
#include "platform/watch/folderwatcher.h"
#include "widgets/picturecontrol.h"
#include "widgets/qdbselframe.h"

#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>
#include <QElapsedTimer>
#include <QToolButton>

namespace {

// Settings key written once StartPelkOnce has started the graphics helper, so the helper is not
// started that way again.
const QString PelkAutoStart = QStringLiteral("PelkAutoStart");

// Rows reach the list in batches of about this many milliseconds of listing.
constexpr int batchMs = 50;
// How far the list scrolls up when a later clip arrives while no preview is shown.
constexpr int scrollUpPixels = 1000;

// Text colours of the sort buttons: the active button's and the other's.
const QColor activeSortColour(30, 57, 91);
const QColor sortColour(102, 102, 102);

// The pictures of the toolbar's buttons: 0 and 1 the date, 2 and 3 the size (the
// second of each pair for the ascending order), 4 no filter, 5 a creator filter.
QIcon ToolbarImage(int index, std::optional<Qt::ArrowType> arrow)
{
    // The image is 20 by 16 pixels, with the picture on the left 14 and the sort arrow on the
    // right.
    QPixmap picture(20, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Odd indexes are the ascending pictures, which get a green fill.
    const bool ascending = index % 2 == 1;
    painter.setPen(QColor(30, 57, 91));
    if (index < 2) {
        painter.setBrush(ascending ? QColor(200, 230, 200) : QColor(255, 255, 255));
        painter.drawRect(1, 2, 12, 12);
        painter.fillRect(1, 2, 12, 3, QColor(190, 40, 40));
    } else if (index < 4) {
        painter.setBrush(ascending ? QColor(200, 230, 200) : QColor(255, 255, 255));
        for (int bar = 0; bar < 3; ++bar)
            painter.drawRect(1 + 4 * bar, 13 - 4 * (bar + 1), 3, 4 * (bar + 1));
    } else {
        // A funnel: blue without a filter, orange with a creator filter.
        painter.setBrush(index == 4 ? QColor(200, 220, 250) : QColor(250, 200, 60));
        painter.drawPolygon(QPolygon({QPoint(1, 2), QPoint(13, 2), QPoint(8, 8), QPoint(8, 14), QPoint(6, 14),
                                      QPoint(6, 8)}));
    }
    if (arrow) {
        painter.setBrush(QColor(30, 57, 91));
        const bool down = *arrow == Qt::DownArrow;
        painter.drawPolygon(down ? QPolygon({QPoint(14, 6), QPoint(20, 6), QPoint(17, 11)})
                                 : QPolygon({QPoint(14, 11), QPoint(20, 11), QPoint(17, 6)}));
    }
    painter.end();
    return QIcon(picture);
}

void SetButtonLook(QToolButton* button, const QString& caption, int image, bool active, bool descending)
{
    button->setText(caption);
    // Only the active button shows the direction arrow, and it is bold in the darker colour.
    button->setIcon(ToolbarImage(image, active ? std::optional(descending ? Qt::DownArrow : Qt::UpArrow)
                                               : std::nullopt));
    QFont font = button->font();
    font.setBold(active);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, active ? activeSortColour : sortColour);
    button->setPalette(palette);
}

}  // namespace

void PictureClipsPage::DoListImageClips()
{
    // A new listing restarts several things. The creator list starts over, and folder changes are
    // queued until this listing ends. Changes queued for the old listing are dropped because the
    // new one reads the folder again, and the old worker is told to stop.
    S->ImageCreators.clear();
    S->ImageClipsListed = false;
    changesWhileListing_.clear();
    if (listingStopped_)
        *listingStopped_ = true;
    ImageClips->Clear();

    // Each listing has its own stop flag, shared with its worker and with every result it posts,
    // so a superseded listing's results are dropped on arrival.
    auto stopped = std::make_shared<std::atomic_bool>(false);
    listingStopped_ = stopped;
    // Folder and filter are copied for the worker, which keeps them even if the page changes its
    // own.
    const QString folder = S->ImageClipFolder;
    const QString creator = creatorFilter_;
    workers_.start([this, stopped, folder, creator] {
        QDir directory(folder, QString(), QDir::Unsorted, QDir::Files | QDir::System);
        directory.setNameFilters(ClipFiles::ImageClipMasks);
        QList<PictureClipRow> batch;
        int found = 0;
        QElapsedTimer sinceBatch;
        sinceBatch.start();
        // Runs the batch on the page's thread, moving it out so the worker starts a new one; found
        // is the running total for the progress bar.
        const auto deliver = [&] {
            QMetaObject::invokeMethod(this, [this, stopped, rows = std::exchange(batch, {}), found] {
                if (*stopped)
                    return;
                JamFileListImageClipsAddItem(rows);
                JamFileListImageClipsSearchProgress(found);
            });
        };
        for (const QFileInfo& file : directory.entryInfoList()) {
            if (*stopped)
                return;
            // The filter is applied while listing, so a change of filter needs a new listing.
            if (!CreatorMatches(file.fileName(), creator))
                continue;
            batch.append(ReadPictureClipRow(file));
            ++found;
            // A batch goes out once 50 ms have passed since the last one, whatever its size.
            if (sinceBatch.elapsed() >= batchMs) {
                deliver();
                sinceBatch.restart();
            }
        }
        // The last batch, possibly empty, also brings the final count. The end is posted after it,
        // so it is handled after the last rows.
        deliver();
        QMetaObject::invokeMethod(this, [this, stopped] {
            if (!*stopped)
                JamFileListImageClipsEndSearch();
        });
    });
}

void PictureClipsPage::JamFileListImageClipsAddItem(const QList<PictureClipRow>& rows)
{
    if (rows.isEmpty())
        return;
    // Creators are gathered only without a filter; with one, the menu built earlier stays as it
    // is.
    if (creatorFilter_.isEmpty()) {
        for (const PictureClipRow& row : rows)
            AddCreator(S->ImageCreators, PictureClipCreator(row));
    }
    // During the listing, rows are appended as they come and sorted once at the end; afterwards
    // each row is a newly arrived clip.
    if (!S->ImageClipsListed) {
        ImageClips->AddRows(rows);
        return;
    }
    for (const PictureClipRow& row : rows)
        AddLaterClip(row);
}

// A clip that arrived after the listing: on top, selected, with the page in front.
void PictureClipsPage::AddLaterClip(const PictureClipRow& row)
{
    ImageClips->AddRows({row});
    // Newest first by date: the direction is set first, and a column change then keeps it.
    // SetSortColumn is skipped when the column is already Date, since there it would flip the
    // direction.
    ImageClips->SetReverseSortOrder(true);
    if (ImageClips->SortColumn() != PictureSort::Date)
        ImageClips->SetSortColumn(PictureSort::Date);
    // When PurgeImageClips is set and returns true, pending events run before and after the
    // selection, and the purge timer starts at the end.
    const bool purged = PurgeImageClips && PurgeImageClips();
    if (purged)
        QCoreApplication::processEvents();
    UpdateImageClipsCaption();
    form_->ActivateClipPage(this);
    if (!PreviewShown()) {
        QScrollBar* const bar = JamFileListImageClips->verticalScrollBar();
        bar->setValue(bar->value() - scrollUpPixels);
    }
    // After the sort, row 0 is the newest clip. It becomes the only selection, and it is made
    // current without changing the selection again.
    if (ImageClips->rowCount() > 0) {
        const QModelIndex newest = ImageClips->index(0);
        JamFileListImageClips->selectionModel()->select(newest, QItemSelectionModel::ClearAndSelect);
        JamFileListImageClips->selectionModel()->setCurrentIndex(newest, QItemSelectionModel::NoUpdate);
    }
    if (purged) {
        QCoreApplication::processEvents();
        if (StartPurgeTimer)
            StartPurgeTimer();
    }
    if (creatorFilter_.isEmpty())
        DoBuildCreatorMenu();
}

void PictureClipsPage::JamFileListImageClipsSearchProgress(int filesFound)
{
    QProgressBar* const bar = form_->JvSpecialProgressImageClips;
    // Clamped to the bar's maximum.
    bar->setValue(qMin(filesFound, bar->maximum()));
    if (creatorFilter_.isEmpty())
        bar->setFormat(QString::number(filesFound) + QStringLiteral(" Image-Clips"));
}

void PictureClipsPage::JamFileListImageClipsEndSearch()
{
    // The same newest-first ordering as for a later clip.
    ImageClips->SetReverseSortOrder(true);
    if (ImageClips->SortColumn() != PictureSort::Date)
        ImageClips->SetSortColumn(PictureSort::Date);
    UpdateImageClipsCaption();
    form_->SetImageListComplete();
    // Set before the queued changes are followed; while it is still false they would only be
    // queued again.
    S->ImageClipsListed = true;
    if (creatorFilter_.isEmpty())
        DoBuildCreatorMenu();
    StartPelkOnce();
    if (const QList<platform::FolderChange> changes = std::exchange(changesWhileListing_, {}); !changes.isEmpty())
        FollowImageClipFolder(changes);
    form_->TellUnlistedClips(S->ImageClipFolder, {ClipFiles::ImageExtension});
}

void PictureClipsPage::FollowImageClipFolder(const QList<platform::FolderChange>& changes)
{
    if (!S->ImageClipsListed) {
        changesWhileListing_ += changes;
        return;
    }
    // The system lost track of the folder: it is listed anew.
    if (changes.isEmpty()) {
        DoListImageClips();
        return;
    }
    QStringList arrived;
    for (const platform::FolderChange& change : changes) {
        // Folder paths end with "/", so the name is appended as it is.
        const QString path = S->ImageClipFolder + change.name;
        const bool gone =
            change.kind == platform::FolderChange::Kind::Deleted || change.kind == platform::FolderChange::Kind::MovedOut;
        // Only a path's last change counts: an arrival followed by a deletion drops it, and a
        // deletion followed by an arrival reads it.
        arrived.removeAll(path);
        if (gone)
            ImageClips->RemovePath(path);
        else if (CreatorMatches(change.name, creatorFilter_))
            arrived.append(path);
    }
    QList<PictureClipRow> rows;
    for (const QString& path : arrived) {
        const QFileInfo file(path);
        // Skips files gone again before they could be read.
        if (!file.exists())
            continue;
        // A path already listed is read again and replaced in its row. Only new paths go through
        // JamFileListImageClipsAddItem, where each is shown as a later clip.
        if (ImageClips->RowOfPath(path) >= 0)
            ImageClips->AddRows({ReadPictureClipRow(file)});
        else
            rows.append(ReadPictureClipRow(file));
    }
    JamFileListImageClipsAddItem(rows);
}

void PictureClipsPage::UpdateImageClipsCaption()
{
    form_->UpdateImageClipsCaption();
}

void PictureClipsPage::DoBuildCreatorMenu()
{
    const QList<QAction*> items = advpmnImageClipsCreators->actions();
    // Every item but the first is deleted, then one item per creator is added in sorted order.
    for (qsizetype index = items.size() - 1; index >= 1; --index)
        delete items.at(index);
    for (const QString& creator : std::as_const(S->ImageCreators)) {
        QAction* item = advpmnImageClipsCreators->addAction(creator);
        // The status tip holds the creator's name, which CreatorMenuItemClick reads back.
        item->setStatusTip(creator);
        item->setToolTip(creator);
    }
}

void PictureClipsPage::SetSortButtonLooks(bool descending, PictureSort column)
{
    const bool byDate = column == PictureSort::Date;
    const QString padding(7, u' ');
    // Picture 0 or 2 means descending and 1 or 3 ascending; the active button is bold and shows
    // the arrow.
    SetButtonLook(btnSortImageClipsByDate, QStringLiteral("Sort by Date") + (byDate ? QString() : padding),
                  descending ? 0 : 1, byDate, descending);
    SetButtonLook(btnSortImageClipsBySize, QStringLiteral("Sort by Size") + (byDate ? padding : QString()),
                  descending ? 2 : 3, !byDate, descending);
}

void PictureClipsPage::btnSortImageClipsByDateClick()
{
    // Clicking the active column reverses the direction, and the buttons then show the new
    // direction.
    ImageClips->SetSortColumn(PictureSort::Date);
    SetSortButtonLooks(ImageClips->ReverseSortOrder(), PictureSort::Date);
    LastImageSortButton = btnSortImageClipsByDate;
}

void PictureClipsPage::btnSortImageClipsBySizeClick()
{
    ImageClips->SetSortColumn(PictureSort::Size);
    SetSortButtonLooks(ImageClips->ReverseSortOrder(), PictureSort::Size);
    LastImageSortButton = btnSortImageClipsBySize;
}

void PictureClipsPage::btnFilterImagsClipsByCreatorClick()
{
    const QRect place = btnFilterImagsClipsByCreator->rect();
    // Opens the creator menu one pixel below the button's bottom-left corner.
    advpmnImageClipsCreators->popup(btnFilterImagsClipsByCreator->mapToGlobal(place.bottomLeft() + QPoint(0, 1)));
}

void PictureClipsPage::mNoneClick()
{
    SetCreatorFilter(QString(), QStringLiteral("Filter by Creator: None"), 4);
}

void PictureClipsPage::CreatorMenuItemClick(QAction* item)
{
    const QString creator = item->statusTip();
    SetCreatorFilter(creator, QStringLiteral("Filter by Creator: ") + creator, 5);
}

void PictureClipsPage::SetFilterButtonLook(const QString& caption, int image)
{
    btnFilterImagsClipsByCreator->setText(caption);
    btnFilterImagsClipsByCreator->setIcon(ToolbarImage(image, std::nullopt));
}

void PictureClipsPage::SetCreatorFilter(const QString& creator, const QString& caption, int image)
{
    // Any change of filter relists the whole folder, since the worker applies the filter.
    SetFilterButtonLook(caption, image);
    creatorFilter_ = creator;
    form_->ResetImageProgress();
    DoListImageClips();
}

void PictureClipsPage::atbThumbnailSizeChange(int position)
{
    // Position 0 gives 56 pixels and each step adds 20, so position 2 gives 96. The grid cell adds
    // 24 pixels of width, and room for two lines of caption plus 12.
    const int side = 56 + 20 * position;
    Thumbnails->SetBox(QSize(side, side));
    JamFileListImageClips->setIconSize(QSize(side, side));
    const int lineHeight = JamFileListImageClips->fontMetrics().height();
    JamFileListImageClips->setGridSize(QSize(side + 24, side + 2 * lineHeight + 12));
}

void PictureClipsPage::JamFileListImageClipsKeyUp(int key)
{
    // Acts on the release of the key.
    switch (key) {
    case Qt::Key_Delete:
        if (DeleteSelectedImageClips)
            DeleteSelectedImageClips();
        break;
    case Qt::Key_Space:
        // Space goes to the next clip, Backspace to the one before.
        StepSelection(1);
        break;
    case Qt::Key_Backspace:
        StepSelection(-1);
        break;
    case Qt::Key_F5:
        // Only while no preview shows; the callback passed hides the main window into the tray.
        if (!PreviewShown())
            DoCopyImageClipToClipboard([this] { form_->HideMainWindowIntoTray(); });
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Opening needs exactly one selected clip and an external opener.
        if (SelectedCount() == 1 && OpenClipInExternalProgram)
            OpenClipInExternalProgram(SelectedPath(), QString());
        break;
    default:
        break;
    }
}

void PictureClipsPage::StepSelection(int step)
{
    // Steps only from a single selection. Past either end it beeps, as on row 0 with step -1.
    if (SelectedCount() != 1)
        return;
    const int row = JamFileListImageClips->selectionModel()->selectedRows().first().row() + step;
    if (row < 0 || row >= ImageClips->rowCount()) {
        platform::beep();
        return;
    }
    const QModelIndex next = ImageClips->index(row);
    JamFileListImageClips->selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    JamFileListImageClips->scrollTo(next);
    // An open preview follows to the new clip.
    if (PreviewShown())
        DoShowZoomPreview(SelectedPath());
}

void PictureClipsPage::StartPelkOnce()
{
    // Acts only when the list holds exactly one clip. The settings flag is written only after the
    // helper has been started here, so a helper that was already running leaves it unset.
    if (ImageClips->rowCount() != 1)
        return;
    platform::IniFile settings(S->SettingsFile);
    if (settings.readBool(BrowserKeys::OptionsSection, PelkAutoStart, false) || GraphicsHelperRunning())
        return;
    StartGraphicsHelperProgram();
    settings.writeBool(BrowserKeys::OptionsSection, PelkAutoStart, true);
}

int PictureClipsPage::SelectedCount() const
{
    // 0 while the view has no selection model yet.
    return JamFileListImageClips->selectionModel() ? int(JamFileListImageClips->selectionModel()->selectedRows().size())
                                                   : 0;
}

QString PictureClipsPage::SelectedPath() const
{
    const QStringList paths = JamFileListImageClips->selectedPaths();
    return paths.isEmpty() ? QString() : paths.first();
}
