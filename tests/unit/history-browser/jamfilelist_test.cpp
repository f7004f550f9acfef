/*
 * Drives TJamFileList through a small item model and real mouse and header events, checking which
 * signals it raises and when. listOf builds a three-column model whose first cells carry a path
 * under PathRole, and each test hands such a model to a list. Where geometry matters the list is
 * shown, and the tests wait on the event loop so deferred signals can arrive.
 */
#include "history-browser/jamfilelist.h"

#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Each first cell stores its path under PathRole with a trailing blank, which selectedPaths
// returns unchanged.
QStandardItemModel* listOf(int rows, QObject* parent)
{
    auto* model = new QStandardItemModel(0, 3, parent);
    model->setHorizontalHeaderLabels({"Name", "Size", "Modified"});
    for (int row = 0; row < rows; ++row) {
        auto* item = new QStandardItem(QStringLiteral("clip %1").arg(row));
        item->setData(QStringLiteral("/clips/clip %1 ").arg(row), TJamFileList::PathRole);
        model->appendRow({item, new QStandardItem, new QStandardItem});
    }
    return model;
}

TEST(ItemDeleted, ComesOncePerRowAfterTheRemovalHasEnded)
{
    TJamFileList list;
    QStandardItemModel* model = listOf(20, &list);
    list.setModel(model);
    QList<int> countsSeen;
    QObject::connect(&list, &TJamFileList::OnItemDeleted, [&](TJamFileList* sender) {
        countsSeen.append(sender->model()->rowCount());
    });

    // OnItemDeleted is not raised inside removeRows. Once the event loop runs, it comes once per
    // removed row, and the sender's model already reports its new count: 20 minus 2 gives 18,
    // twice.
    model->removeRows(0, 2);
    EXPECT_TRUE(countsSeen.isEmpty());
    QTest::qWait(20);
    EXPECT_EQ(countsSeen, (QList<int>{18, 18}));

    countsSeen.clear();
    // Clearing the 18 remaining rows gives 18 notices, each seeing 0 rows.
    model->clear();
    QTest::qWait(20);
    EXPECT_EQ(countsSeen, QList<int>(18, 0));

    // A model that is no longer the list's raises nothing.
    QStandardItemModel* other = listOf(3, &list);
    list.setModel(other);
    countsSeen.clear();
    model->appendRow(new QStandardItem("x"));
    model->removeRows(0, 1);
    QTest::qWait(20);
    EXPECT_TRUE(countsSeen.isEmpty());
}

TEST(RightPress, IsReportedAndNeverHandledByTheList)
{
    TJamFileList list;
    list.setModel(listOf(3, &list));
    list.resize(300, 200);
    list.show();
    list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy spy(&list, &TJamFileList::HXRightMouseClick);
    const QPoint onSecondRow = list.visualRect(list.model()->index(1, 0)).center();
    // Row 1 is pressed while row 0 is selected.
    QTest::mousePress(list.viewport(), Qt::RightButton, {}, onSecondRow);
    ASSERT_EQ(spy.count(), 1);
    // The signal's second argument carries the press point in viewport coordinates.
    EXPECT_EQ(spy.at(0).at(1).toPoint(), onSecondRow);
    // The selection is the handler's to change.
    EXPECT_EQ(list.selectedPaths(), QStringList{"/clips/clip 0 "});
}

TEST(ColumnHeader, TheTextClipListHasNoColumnMenu)
{
    // Both object names are tried; only JamFileListImageClips opens a menu, and that menu must
    // hold three actions.
    for (const char* name : {"JamFileListTextClips", "JamFileListImageClips"}) {
        TJamFileList list;
        list.setObjectName(name);
        list.setModel(listOf(1, &list));
        list.resize(300, 200);
        list.show();
        bool menuShown = false;
        // A timer looks for the active popup and closes it, so the test goes on whether or not a
        // menu appears.
        QTimer::singleShot(50, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuShown = menu->actions().size() == 3;
                menu->close();
            }
        });
        emit list.header()->customContextMenuRequested(QPoint(5, 5));
        QTest::qWait(100);
        EXPECT_EQ(menuShown, QByteArray(name) == "JamFileListImageClips") << name;
    }
}

TEST(ColumnResize, IsReportedFromTheDragOfADivider)
{
    TJamFileList list;
    list.setModel(listOf(1, &list));
    list.resize(400, 200);
    list.header()->resizeSection(0, 100);
    list.show();
    QList<std::tuple<QString, int, int>> events;
    const auto record = [&](const char* what) {
        return [&events, what](TJamFileList*, int column, int width) { events.append({what, column, width}); };
    };
    QObject::connect(&list, &TJamFileList::OnBeginColumnResize, record("begin"));
    QObject::connect(&list, &TJamFileList::OnColumnResize, record("resize"));
    QObject::connect(&list, &TJamFileList::OnEndColumnResize, record("end"));

    QWidget* header = list.header()->viewport();
    // The last pixel of column 0 lies on its divider, since the section starts 100 pixels earlier.
    const int divider = list.header()->sectionViewportPosition(0) + 100 - 1;
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(divider, 5));
    QTest::mouseMove(header, QPoint(divider + 20, 5));
    QTest::mouseMove(header, QPoint(divider + 40, 5));
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(divider + 40, 5));
    ASSERT_GE(events.size(), 3);
    // Begin reports the width before the drag and end the width after it.
    EXPECT_EQ(events.first(), std::make_tuple(QString("begin"), 0, 100));
    EXPECT_EQ(std::get<0>(events[1]), "resize");
    EXPECT_EQ(events.last(), std::make_tuple(QString("end"), 0, list.header()->sectionSize(0)));
    EXPECT_GT(list.header()->sectionSize(0), 100);
}

}  // namespace
