#pragma once

#include "history-browser/clipsearch.h"

#include <QObject>

class QLineEdit;
class QToolButton;
class TJamFileList;
class TextClipEditor;

// The search inside text clips of the page "Text Clips": the search box and its two
// buttons above the list. Where a search goes on is the list's selection; whether
// "Find next" may be used is that button's enabled state. The clip files are read on
// a worker, so the window stays alive while a search runs through the history.
class TextClipSearch : public QObject {
    Q_OBJECT
public:
    TextClipSearch(TJamFileList& list, QLineEdit& searchBox, QToolButton& searchButton, QToolButton& findNextButton,
                   TextClipEditor& editor, QObject* parent = nullptr);

    void SearchInsideTextClips(bool next);
    void FindNextInsideTextClips();
    // A new listing of the text folder has begun: a running search, which read the
    // rows of the old list, is dropped.
    void CancelSearch();
    // The end of each listing of the text folder: the box emptied, both buttons off.
    void ResetSearch();
    bool IsSearching() const { return searcher_.isRunning(); }

signals:
    // A search ended; -1: no clip matched.
    void searchFinished(int resultIndex);

private:
    void edtSearchInClipsChange();
    void ShowResult(const QString& resultPath);
    QList<ClipSearch::Row> Rows() const;
    int SelectedRow() const;

    TJamFileList& list_;
    QLineEdit& edtSearchInClips_;
    QToolButton& btnSearchInsideTextClips_;
    QToolButton& btnContinueSearchInsideTextClips_;
    TextClipEditor& editor_;
    ClipSearch::Searcher searcher_;
    QString term_;
};
