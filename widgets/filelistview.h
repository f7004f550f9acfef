#pragma once

#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>

class QAbstractItemView;
class QKeyEvent;
class QListView;
class QStackedWidget;
class QVBoxLayout;
class FileListModel;
class QTreeView;

// A list of files and folders from anywhere, shown as a list, as icons (large,
// extra large, or as thumbnails of pictures) or as a report with details.
class FileListView : public QWidget {
    Q_OBJECT
public:
    enum class Style { List, Icon, Report };

    explicit FileListView(QWidget* parent = nullptr);
    ~FileListView() override;

    // What an item shows of its file, read from the disk; on any thread.
    struct FileFacts {
        QString path;
        QString name;
        QString sizeText;
        QString modifiedText;
        QString mimeName;  // by the file's name; empty for a folder
        bool isDir = false;
        bool exists = false;
    };
    static QList<FileFacts> ReadFileFacts(const QStringList& paths);

    void addFiles(const QStringList& paths);
    // Files whose facts were read beforehand, away from the window's thread.
    void addFiles(const QList<FileFacts>& files);
    QStringList paths() const;
    int count() const;
    QString path(int row) const;
    // Whether the item's file or folder was there when the item was added.
    bool exists(int row) const;
    void clear();
    // Removes the rows at once; rows that are not there are passed over.
    void removeRows(QList<int> rows);

    // Scroll bars where the items do not fit; without them (at first) only the
    // keyboard reaches the items beyond the edge.
    void setScrollBarsShown(bool shown);
    // A menu on the report's column header that shows and hides its columns.
    void setColumnChooser(bool on);

    // Several items can be selected (with Ctrl and Shift), as in a folder window.
    void setMultiSelection(bool on);
    // The selected rows in the order they were selected.
    QList<int> selectedRows() const;
    void selectRow(int row, bool keepSelection);
    void scrollToRow(int row);
    // The row of the item at a point of the list, -1 where there is none.
    int rowAt(const QPoint& position) const;

    void setItemForeground(int row, const QColor& colour);
    void setItemToolTip(int row, const QString& tip);
    // The right button's press goes to rightPressed alone; the list does nothing
    // with it itself.
    void setOwnRightPress(bool on) { ownRightPress_ = on; }
    // The view that shows the items now.
    QAbstractItemView* itemView() const;

    void setViewStyle(Style style);
    Style viewStyle() const { return style_; }
    void setExtraLargeIcons(bool on);
    bool extraLargeIcons() const { return extraLarge_; }
    void setThumbnails(bool on);
    bool thumbnails() const { return thumbnails_; }

    // The width of each column of the list style.
    void setFirstColumnWidth(int width);
    // Sizes every column of the report style to its contents.
    void fitColumnsToContents();
    void setContentMargin(int margin);

    // The width a caption takes in the list's font.
    int textWidth(const QString& text) const;
    // For the item of a row, in the list's own coordinates: where its label
    // starts, and its whole rectangle.
    int labelLeft(int row) const;
    QRect itemBounds(int row) const;
    QString caption(int row) const;

    // Width and height the items may use (the list without its margins).
    QSize itemArea() const;

signals:
    void pressed(Qt::MouseButton button);
    void rightPressed(const QPoint& position);
    void clicked();
    void keyPressed(QKeyEvent* event);
    void keyReleased(QKeyEvent* event);
    void selectionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyIconSize();
    void loadThumbnails();
    QWidget* currentView() const;

    FileListModel* model_;
    QListView* listView_;
    QTreeView* reportView_;
    QVBoxLayout* margins_;
    QStackedWidget* stack_;
    Style style_ = Style::Icon;
    bool extraLarge_ = false;
    bool thumbnails_ = false;
    bool ownRightPress_ = false;
    bool selectionBeforeReset_ = false;
    int columnWidth_ = 200;
    // Thumbnails still being read belong to this generation of the list's items;
    // the workers look at it to give up on an outdated list.
    std::shared_ptr<std::atomic_int> thumbnailGeneration_ = std::make_shared<std::atomic_int>(0);
};
