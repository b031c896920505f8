/*
 * Asks the dialog's controls for their enabled and checked states, in the order of the struct's
 * fields, for tests to compare at once.
 */
#include "tests/app/testable_dialog.h"

#include "resources/resource_ids.h"

ControlStates ReadControlStates(const CDialog& dialog) {
    return {dialog.GetDlgItem(IDC_CPU)->IsWindowEnabled(),
            dialog.GetDlgItem(IDC_GPU)->IsWindowEnabled(),
            dialog.GetDlgItem(IDC_CPU)->GetCheck() == BST_CHECKED,
            dialog.GetDlgItem(IDC_GPU)->GetCheck() == BST_CHECKED,
            dialog.GetDlgItem(IDC_CARTOON)->GetCheck() == BST_CHECKED};
}
