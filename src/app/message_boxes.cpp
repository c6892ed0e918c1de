/*
 * Real modal runners: each call blocks in exec; dialogs report acceptance.
 */
#include "app/message_boxes.h"

#include <QMessageBox>

namespace tht::app {

void ModalBoxRunner::run(QMessageBox& box) { box.exec(); }

bool ModalBoxRunner::runDialog(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

}  // namespace tht::app
