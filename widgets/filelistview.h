#pragma once

#include <QStringList>
#include <QWidget>

class QListView;
class QStackedWidget;
class QVBoxLayout;
class QStandardItemModel;
class QTreeView;

// A list of files and folders from anywhere, shown as a list, as icons (large,
// extra large, or as thumbnails of pictures) or as a report with details.
class FileListView : public QWidget {
    Q_OBJECT
public:
    enum class Style { List, Icon, Report };

    explicit FileListView(QWidget* parent = nullptr);
    ~FileListView() override;

    void addFiles(const QStringList& paths);
    QStringList paths() const;
    int count() const;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyIconSize();
    void loadThumbnails();
    QWidget* currentView() const;

    QStandardItemModel* model_;
    QListView* listView_;
    QTreeView* reportView_;
    QVBoxLayout* margins_;
    QStackedWidget* stack_;
    Style style_ = Style::Icon;
    bool extraLarge_ = false;
    bool thumbnails_ = false;
    int columnWidth_ = 200;
    int thumbnailGeneration_ = 0;
};
