/*
 * Keeps an optional runner in a function-local static; RunModal calls it when set, otherwise
 * QDialog::exec.
 */
#include "widgets/RunModal.h"

#include <QDialog>

namespace tarvo {

namespace {
ModalRunner& Runner()
{
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

}  // namespace tarvo
