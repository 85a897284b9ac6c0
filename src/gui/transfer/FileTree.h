// The PC's folders (and files) as the copy wizards show them, "ShellTreeView1". Its file
// model exists only while the tree is on screen: a hidden wizard watches no folder and
// gathers no file information, so changes in the working folder cost nothing while it
// is closed. The icons are two fixed pictures, never looked up in a desktop theme.
//
//   auto* tree = new FileTree(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, page);
//   tree->setCurrentPath(QDir::currentPath());   // selected, expanded and scrolled to
//   connect(tree, &FileTree::pathChosen, ...);   // a click, an arrow key or Return
#pragma once

#include <QDir>
#include <QString>
#include <QTreeView>
#include <memory>

class QFileSystemModel;

namespace ctl {

class FileIcons;

class FileTree final : public QTreeView {
    Q_OBJECT
public:
    FileTree(QDir::Filters filter, QWidget* parent = nullptr);
    ~FileTree() override;

    // Makes `path` the current node; while the tree is shown it is selected, its folder
    // expanded and brought into view once it is loaded. Does not emit pathChosen.
    void setCurrentPath(const QString& path);
    // The current node's path, also while the tree is hidden (the last one shown).
    QString currentPath() const;
    // The model while the tree is shown, otherwise null.
    QFileSystemModel* fileModel() const { return model_; }

signals:
    // The user chose a node: a click, a move with the keyboard, or Return.
    void pathChosen(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void attachModel();
    void detachModel();
    void selectCurrentPath();
    void bringCurrentIntoView();

    QDir::Filters filter_;
    QString path_;
    QFileSystemModel* model_ = nullptr;
    std::unique_ptr<FileIcons> icons_;
    bool following_ = false; // keep the current node in view while folders load, until the user acts
};

} // namespace ctl
