/*
 * Builds the restore dialog and keeps its details label and Restaurar button in step with the
 * list's current row. The constructor adds one list row per kept set, in the order given, so a row
 * number is also an index into sets_. chosen turns the current row into that index, and
 * showDetails, connected to row changes, shows that set's details and enables the button.
 */
#include "app/restore_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/qt_text.h"
#include "base/messages.h"

namespace tht::app {

RestoreDialog::RestoreDialog(const std::string& intro, const std::vector<KeptSetEntry>& sets, QWidget* parent)
    : QDialog(parent), sets_(sets) {
    namespace k = msg::kept;
    setObjectName(QStringLiteral("Restaurar"));
    setWindowTitle(text(k::kTitle));
    // A dialog is a window of its own and does not take the window's font by itself.
    if (parent) setFont(parent->font());

    auto* introLabel = new QLabel(text(intro), this);
    introLabel->setWordWrap(true);
    auto* listLabel = new QLabel(text(k::kListLabel), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("copias"));
    list_->setAccessibleName(text(k::kListName));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (const KeptSetEntry& set : sets) list_->addItem(text(set.line));
    listLabel->setBuddy(list_);  // Alt+C, and the list's label for a screen reader

    details_ = new QLabel(this);
    details_->setObjectName(QStringLiteral("detalle"));
    details_->setAccessibleName(text(k::kDetailsName));
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(text(k::kRestore), QDialogButtonBox::AcceptRole);
    restore_->setDefault(true);
    buttons->addButton(text(k::kCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before setCurrentRow(0) below, so that selecting the first row already fills the
    // details and sets the button.
    connect(list_, &QListWidget::currentRowChanged, this, &RestoreDialog::showDetails);
    // Double-click or Enter on a row accepts at once, the same as pressing Restaurar.
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(introLabel);
    layout->addWidget(listLabel);
    layout->addWidget(list_, 1);
    layout->addWidget(details_);
    layout->addWidget(buttons);
    // Heights are counted in text lines of the dialog's font, so with a larger font the list still
    // shows 7 lines and the details 6.
    const int line = fontMetrics().height();
    list_->setMinimumHeight(line * 7);
    details_->setMinimumHeight(line * 6);
    setMinimumWidth(620);

    list_->setCurrentRow(0);
    list_->setFocus();
}

std::optional<std::size_t> RestoreDialog::chosen() const {
    const int row = list_->currentRow();
    // Covers -1, the row with nothing current, and any row past the end of sets_.
    if (row < 0 || static_cast<std::size_t>(row) >= sets_.size()) return std::nullopt;
    return static_cast<std::size_t>(row);
}

void RestoreDialog::showDetails() {
    const auto set = chosen();
    details_->setText(set ? text(sets_[*set].details) : QString());
    // Restaurar can be pressed only while a set is chosen.
    restore_->setEnabled(set.has_value());
}

}  // namespace tht::app
