/*
 * Builds the classic folder chooser. folderLines turns a folder into list lines: its ancestors
 * from the root down, marked open, then its subfolders one level deeper. DirectoryList shows these
 * lines, with IndentDelegate indenting each by the depth stored in its item, and it lists them
 * again whenever a line is opened. Each setFolder emits folderChanged, and the window passes that
 * folder to DriveBox::followFolder. The box then selects the matching root and remembers the
 * folder for that root, so picking the root again emits folderChosen with that folder. Paths
 * compare case-insensitively only on Windows.
 */
#include "app/folder_chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

#include "front_end/form.h"
#include "front_end/shortened_folder.h"

namespace tht::app {
namespace {

// Item data roles: the line's path is stored under UserRole, and the delegate reads the depth from
// the next role.
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole;

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// The folder is made absolute against the current directory, then cleaned: "." and ".." are
// resolved, doubled and trailing separators are dropped, and '/' is used. For example, "a/../b/"
// from "/home/u" becomes "/home/u/b".
QString absoluteClean(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

// Indents each line by its depth, as the classic list draws its tree.
class IndentDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Moves the left edge right by depth × kIndent, so a depth-2 line starts its icon 20 px in.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + index.data(kDepthRole).toInt() * DirectoryList::kIndent);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    // Widens the hint by the same indent so that deep lines are not clipped. The height is always
    // kLineHeight, whatever the font, which matches the uniform item sizes the list assumes.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QSize hint = QStyledItemDelegate::sizeHint(option, index);
        return {hint.width() + index.data(kDepthRole).toInt() * DirectoryList::kIndent, DirectoryList::kLineHeight};
    }
};

// A path equal to the root counts as under it. Otherwise the root plus a separator must be a
// prefix, so "/home/ann2" is not under "/home/ann". A root such as "/" already ends in '/', so
// every absolute path is under it.
bool isUnder(const QString& folder, const QString& root) {
    if (folder.compare(root, kPathCase) == 0) return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return folder.startsWith(prefix, kPathCase);
}

}  // namespace

QList<FolderLine> folderLines(const QString& folder) {
    const QString current = absoluteClean(folder);
    QStringList chain{current};
    // QFileInfo::path() of "/" is "/" itself, which ends the walk. "/home/ann/docs" gives the
    // chain "/", "/home", "/home/ann", "/home/ann/docs", with depths 0 to 3.
    for (QString parent = QFileInfo(current).path(); parent != chain.front(); parent = QFileInfo(parent).path())
        chain.prepend(parent);

    QList<FolderLine> lines;
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString& path = chain[depth];
        const QString label = depth == 0 ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        lines.append({path, label, depth, true});
    }
    const QDir dir(current);
    // A folder that cannot be read yields no entries, so only the chain is listed. Names are
    // sorted ignoring case.
    const QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children)
        lines.append({QDir::cleanPath(dir.filePath(child)), child, static_cast<int>(chain.size()), false});
    return lines;
}

// Adapts the UTF-32 shortener to Qt. Each candidate text is measured in pixels with the given font
// metrics, and the platform's native separator marks the folders.
QString shortenFolder(const QString& nativeFolder, const QFontMetrics& metrics, int maxWidth) {
    const auto width = [&](const std::u32string& text) {
        return metrics.horizontalAdvance(QString::fromStdU32String(text));
    };
    return QString::fromStdU32String(tht::shortenFolder(nativeFolder.toStdU32String(),
                                                        static_cast<char32_t>(QDir::separator().unicode()), width,
                                                        maxWidth));
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    QPalette chosen = palette();
    // Both the active and the inactive group get the colour, so the selected line looks the same
    // when the list lacks focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        chosen.setColor(group, QPalette::Highlight,
                        QColor(form::kChooserHighlight.red, form::kChooserHighlight.green, form::kChooserHighlight.blue));
        chosen.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(chosen);
    // A double-click opens a folder whatever the desktop says about single-click activation.
    connect(this, &QListWidget::itemDoubleClicked, this, &DirectoryList::openLine);
}

// Every item is rebuilt, and folderChanged is emitted on every call, even when the folder is the
// same.
void DirectoryList::setFolder(const QString& folder) {
    folder_ = absoluteClean(folder);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    clear();
    int currentRow = 0;
    for (const FolderLine& line : folderLines(folder_)) {
        auto* item = new QListWidgetItem(line.open ? openIcon : closedIcon, line.label, this);
        item->setData(kPathRole, line.path);
        item->setData(kDepthRole, line.depth);
        item->setToolTip(QDir::toNativeSeparators(line.path));
        // The open lines come first, and the last of them is the current folder, so the current
        // row ends on the folder itself.
        if (line.open) currentRow = count() - 1;
    }
    setCurrentRow(currentRow);
    scrollToItem(item(currentRow));
    setAccessibleDescription(QDir::toNativeSeparators(folder_));
    emit folderChanged(folder_);
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    // Return or Enter opens the current line instead of the base handling; with no current item
    // the key goes to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        openLine(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Repaints the viewport so that paintEvent adds or removes the focus frame.
    viewport()->update();
    const Qt::FocusReason why = event->reason();
    // The tip appears only when the focus came by Tab, Backtab or a shortcut, not by a mouse
    // click. It is shown at the list's lower-left corner.
    if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason)
        QToolTip::showText(mapToGlobal(QPoint(0, height())), QDir::toNativeSeparators(folder_), this);
}

void DirectoryList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
    QToolTip::hideText();
}

void DirectoryList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so that the two-pixel pen, centred on the outline, stays inside the
    // viewport.
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

void DirectoryList::openLine(QListWidgetItem* line) {
    if (line) setFolder(line->data(kPathRole).toString());
}

QList<Root> availableRoots() {
    QList<Root> roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Invalid and not-ready volumes are skipped.
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString path = absoluteClean(volume.rootPath());
        if (!QFileInfo(path).isDir()) continue;  // files bind-mounted into a container
#ifndef Q_OS_WIN
        // The kernel's and the package manager's own mounts hold no school files.
        static const QStringList system = {"/proc", "/sys", "/dev", "/run", "/snap", "/boot"};
        // /run/media lies under /run, which is a system folder, so removable media there must be
        // let through before the system check.
        const bool removable = isUnder(path, "/run/media");
        if (!removable && std::any_of(system.begin(), system.end(), [&](const QString& s) { return isUnder(path, s); }))
            continue;
#endif
        roots.append({path, QDir::toNativeSeparators(path), false});
    }
#ifndef Q_OS_WIN
    const QString home = absoluteClean(QDir::homePath());
    // Home is added only when no volume root is exactly that folder. A home that lies under "/"
    // still gets its own entry.
    if (std::none_of(roots.begin(), roots.end(), [&](const Root& r) { return r.path == home; }))
        roots.append({home, QDir::toNativeSeparators(home), true});
#endif
    std::sort(roots.begin(), roots.end(),
              [](const Root& a, const Root& b) { return a.path.compare(b.path, kPathCase) < 0; });
    return roots;
}

// The longest matching root wins. For "/home/ann", both "/" and "/home" match, and "/home" is
// chosen. The result is -1 when no root matches or the list is empty.
int rootIndexFor(const QList<Root>& roots, const QString& folder) {
    const QString path = absoluteClean(folder);
    int best = -1;
    for (int i = 0; i < roots.size(); ++i)
        if (isUnder(path, roots[i].path) && (best < 0 || roots[i].path.size() > roots[best].path.size())) best = i;
    return best;
}

DriveBox::DriveBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(16, 16));
    // activated is emitted only for the user's choices, so the programmatic setCurrentIndex in
    // followFolder never reaches choose.
    connect(this, &QComboBox::activated, this, &DriveBox::choose);
}

void DriveBox::setRoots(const QList<Root>& roots) {
    // Remembered folders are kept across calls, and the blocker stops index signals while the box
    // is refilled.
    const QSignalBlocker quiet(this);
    roots_ = roots;
    clear();
    for (const Root& root : roots_)
        addItem(style()->standardIcon(root.home ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon), root.label);
}

void DriveBox::followFolder(const QString& folder) {
    const int index = rootIndexFor(roots_, folder);
    const QSignalBlocker quiet(this);
    // An index of -1 leaves the box with no selection when no root holds the folder.
    setCurrentIndex(index);
    if (index >= 0) currentFolderOfRoot_[roots_[index].path] = absoluteClean(folder);
}

void DriveBox::choose(int index) {
    if (index < 0 || index >= roots_.size()) return;
    const QString root = roots_[index].path;
    // With no remembered folder, the root itself is used. folderChosen goes to
    // DirectoryList::setFolder in the main window.
    QString folder = currentFolderOfRoot_.value(root, root);
    if (!QFileInfo(folder).isDir()) folder = root;  // the remembered folder has gone since
    emit folderChosen(folder);
}

}  // namespace tht::app
