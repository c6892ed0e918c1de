#pragma once
// The kept sets listed for the user to bring one back: a real list that the
// keyboard and a screen reader work (named by its label, reached by its
// underlined letter), what the chosen set holds below it, and Restaurar or
// Cancelar. The newest set is chosen when it opens.
#include <QDialog>

#include <cstddef>
#include <optional>
#include <vector>

#include "front_end/kept_set_list.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tht::app {

class RestoreDialog final : public QDialog {
    Q_OBJECT
public:
    RestoreDialog(const std::string& intro, const std::vector<KeptSetEntry>& sets, QWidget* parent);

    QListWidget* list() const { return list_; }
    QLabel* details() const { return details_; }
    QPushButton* restoreButton() const { return restore_; }
    // The set chosen, while one is.
    std::optional<std::size_t> chosen() const;

private:
    void showDetails();

    const std::vector<KeptSetEntry>& sets_;
    QListWidget* list_;
    QLabel* details_;
    QPushButton* restore_;
};

}  // namespace tht::app
