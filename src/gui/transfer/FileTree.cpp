#include "gui/transfer/FileTree.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>

namespace ctl {

// A folder and a file picture from the program's resources. The model's information
// thread asks for them once per file: the default provider answers from the desktop
// theme and the MIME database, which costs thousands of file look-ups per change.
class FileIcons final : public QAbstractFileIconProvider {
public:
    FileIcons() : folder_(":/icons/folder.svg"), file_(":/icons/file.svg") {}
    QIcon icon(IconType type) const override { return type == File ? file_ : folder_; }
    QIcon icon(const QFileInfo& info) const override { return info.isDir() ? folder_ : file_; }
    // Never empty: a model made after an earlier one was closed stops listing folders
    // when the type is empty (the tree opened a second time showed no files). The type
    // column is hidden, so these words are never shown.
    QString type(const QFileInfo& info) const override {
        return info.isDir() ? QStringLiteral("folder") : QStringLiteral("file");
    }

private:
    const QIcon folder_;
    const QIcon file_;
};

FileTree::FileTree(QDir::Filters filter, QWidget* parent)
    : QTreeView(parent), filter_(filter), icons_(std::make_unique<FileIcons>()) {
    setObjectName("ShellTreeView1");
    setHeaderHidden(true);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (model_ && index.isValid()) emit pathChosen(model_->filePath(index));
    });
}

FileTree::~FileTree() { detachModel(); }

void FileTree::setCurrentPath(const QString& path) {
    path_ = path;
    if (model_) selectCurrentPath();
}

QString FileTree::currentPath() const {
    if (model_ && currentIndex().isValid()) return model_->filePath(currentIndex());
    return path_;
}

void FileTree::showEvent(QShowEvent* event) {
    attachModel();
    QTreeView::showEvent(event);
}

void FileTree::hideEvent(QHideEvent* event) {
    QTreeView::hideEvent(event);
    detachModel();
}

void FileTree::attachModel() {
    if (model_) return;
    model_ = new QFileSystemModel(this);
    model_->setIconProvider(icons_.get());
    model_->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    model_->setFilter(filter_);
    model_->setRootPath(QString()); // the computer: "/" or the drives
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
    // Folders load in the background and are sorted after: keep the current node in view.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { bringCurrentIntoView(); });
    connect(model_, &QFileSystemModel::layoutChanged, this, [this] { bringCurrentIntoView(); });
    selectCurrentPath();
}

void FileTree::detachModel() {
    if (!model_) return;
    path_ = currentPath();
    following_ = false;
    QFileSystemModel* model = model_;
    model_ = nullptr;
    setModel(nullptr);
    delete model;
}

void FileTree::selectCurrentPath() {
    const QModelIndex index = model_->index(path_);
    if (!index.isValid()) return;
    following_ = true;
    setCurrentIndex(index);
    // A folder opens; a file shows beside its siblings.
    expand(QFileInfo(path_).isDir() ? index : index.parent());
    bringCurrentIntoView();
}

void FileTree::bringCurrentIntoView() {
    if (following_ && currentIndex().isValid()) scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
}

void FileTree::keyPressEvent(QKeyEvent* event) {
    following_ = false;
    const QModelIndex before = currentIndex();
    QTreeView::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (model_ && now.isValid() && (now != before || enter)) emit pathChosen(model_->filePath(now));
}

void FileTree::mousePressEvent(QMouseEvent* event) {
    following_ = false;
    QTreeView::mousePressEvent(event);
}

void FileTree::wheelEvent(QWheelEvent* event) {
    following_ = false;
    QTreeView::wheelEvent(event);
}

} // namespace ctl
