#pragma once

#include "pictures/PictureFile.h"

#include <QFuture>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace kit {
class Session;
}

class PictureModel;
class QAction;
class QListView;
class QMimeData;
class QProgressBar;
class QPushButton;

// A row of thumbnails with the pictures of a board, or of one of its log entries, written to the
// database at once like the repair log: "Add pictures…" (also files dropped on it and a picture
// pasted), "Remove picture", a caption edited in place, and a double click for the viewer.
class PictureStrip : public QWidget {
    Q_OBJECT
public:
    // Fills `host`, the place the form keeps for it; reads and writes the pictures of `session`.
    PictureStrip(QWidget& host, kit::Session& session);
    ~PictureStrip() override;

    // The pictures of board `pcbId` itself (entry 0) or of one of its entries; false when they
    // could not all be read (the session keeps the error). Nothing stored yet (board 0) gives
    // an empty strip that takes no pictures.
    bool Show(int64_t pcbId, int64_t entryId = 0);
    bool IsOwned() const { return pcbId_ != 0; }

    void AddFiles();
    // Reads, checks and thumbnails the pictures off the window's thread, storing each as it is
    // ready, in the order given; returns at once. What can't be used is told at the end.
    void Add(std::vector<PictureSource> sources);
    // The picture on the clipboard, or the files copied to it.
    void Paste();
    void RemoveCurrent();
    void OpenViewer(int row);
    // Waits for the pictures being added, stores them and tells what could not be used.
    void FinishAdding();
    bool IsAdding() const { return adding_; }
    // Since Show(): whether a picture was added or removed.
    bool HasChanged() const { return changed_; }

    // The pictures in a drop or on the clipboard: files when it names local files, else its image.
    static std::vector<PictureSource> SourcesOf(const QMimeData& data);

    QListView& View() const { return *view_; }
    PictureModel& Model() const { return *model_; }
    QPushButton& AddButton() const { return *addButton_; }
    QPushButton& RemoveButton() const { return *removeButton_; }
    QProgressBar& Progress() const { return *progress_; }

signals:
    void PicturesChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void UpdateButtons();
    void Start(std::vector<PictureSource> sources);
    void Launch();
    void ScheduleStore();
    void StoreReady();
    void Store(const PreparedPicture& picture);
    void EndAdding();
    bool WriteCaption(int64_t id, const QString& caption);

    kit::Session& session_;
    QListView* view_;
    PictureModel* model_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
    QProgressBar* progress_;
    QAction* removeAction_ = nullptr;
    static inline QString folder_; // where the last pictures came from, for the next dialog
    int64_t pcbId_ = 0;
    int64_t entryId_ = 0;
    bool changed_ = false;

    // The pictures being added, each read on a worker thread and stored in order as it is ready.
    // Only a few are read ahead of the one to store next, so that a slow file does not leave
    // all the others waiting in memory.
    bool adding_ = false;
    std::vector<PictureSource> batch_;
    std::vector<QFuture<PreparedPicture>> work_; // of the batch's first pictures, as launched
    size_t next_ = 0;
    bool storeScheduled_ = false;
    QStringList failures_;
    std::vector<PictureSource> waiting_; // added while others were still being read
};
